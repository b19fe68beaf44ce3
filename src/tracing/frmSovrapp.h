#pragma once
// The superimposition form of two landmark tracings: the partner patient's ID and search entry.
#include <QLabel>
#include <QLineEdit>

#include "platform/Form.h"

class frmSovrapp : public quendra::Form {
    Q_OBJECT
public:
    frmSovrapp();

    QLineEdit* TextID = nullptr;
    QLabel* Label2 = nullptr;
};
