#pragma once
// frmProgress: the progress box of long operations of the image window (downloads, scans,
// loading many pages, editing operations) and of a decode the user waits for: a bar, a text and
// "&Annulla", which sets Cancelled and says cancelRequested(). Its close box is a cancel too: the
// box is unloaded as any window, having said cancelRequested() first when it was showing. A
// command that waits while it shows holds it by a FormHandle and takes a box that went as a
// cancel.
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

    void onUnload(bool& cancel) override;

signals:
    // "&Annulla", or the close box while the box shows: the work it reports on is to stop (a
    // scan stops at once, not only at its next step).
    void cancelRequested();

private:
    void requestCancel();
};
