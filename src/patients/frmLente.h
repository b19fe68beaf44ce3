#pragma once
// The screen magnifier: a small tool window above every other window that shows, enlarged, the
// part of the screen around the mouse pointer. It never takes the focus from the window being
// clicked, and it refreshes only while it is on screen.
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include "platform/Form.h"
#include "platform/PictureBox.h"

class frmLente : public quendra::Form {
    Q_OBJECT
public:
    frmLente();

    quendra::PictureBox* PictureBox1 = nullptr;  // the enlarged view
    QScrollBar* HScroll1 = nullptr;              // the zoom in percent (100 to 400)
    QLineEdit* Text1 = nullptr;                  // zoom x (hidden)
    QLineEdit* Text2 = nullptr;                  // zoom y (hidden)
    QCheckBox* Check1 = nullptr;                 // zoom y follows zoom x (hidden)
    QTimer* Timer2 = nullptr;                    // one refresh every 10 ms while shown

    // Shows the magnifier at a place given in twips without taking the focus.
    void showAt(int leftTwips, int topTwips);
    // One refresh of the view.
    void Timer2_Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};
