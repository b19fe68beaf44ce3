#pragma once
// frmGetWindow: the window picker of "Capture Window". The user drags the small picture onto
// the window to capture; the picker then unloads itself. Dropping it on the picker itself
// selects nothing.
#include <QWidget>

#include "platform/Form.h"
#include "platform/TextLabel.h"

namespace quendra {
class WindowSelection;
}

class frmGetWindow : public quendra::Form {
    Q_OBJECT
public:
    frmGetWindow();

    quendra::TextLabel* lblText = nullptr;
    quendra::TextLabel* imgSelect = nullptr;
    WId SelectedWindow = 0;

    void onLoad() override;
    // The end of the drag (the window under the pointer, 0 for none).
    void windowSelectionFinished(WId window);

signals:
    // Sent before the picker unloads itself, with the chosen window (0 for none).
    void picked(WId window);

private:
    quendra::WindowSelection* m_Capture = nullptr;
};
