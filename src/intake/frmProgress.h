#pragma once
// frmProgress: the progress box of long operations of the image window (downloads, scans,
// loading many pages): a bar, a text and "&Annulla", which sets Cancelled.
#include <QPushButton>

#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmProgress : public quendra::Form {
    Q_OBJECT
public:
    frmProgress();

    QWidget* picProgress = nullptr;  // the outer bar
    QWidget* picInner = nullptr;     // the inner bar, as wide as the progress
    quendra::TextLabel* lblProgressText = nullptr;
    QPushButton* btnCancel = nullptr;
    bool Cancelled = false;

    // Sets the inner bar to percent (0..100) of the outer bar; 0 gives a bar of width 1.
    void setPercent(int percent);
};
