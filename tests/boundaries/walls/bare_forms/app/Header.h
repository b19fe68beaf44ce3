#pragma once
// A header of the program itself holding a label of Qt's own as a member.
struct Probe {
    QLabel* caption = nullptr;
};
