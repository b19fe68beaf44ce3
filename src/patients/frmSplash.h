#pragma once
// The splash window: product title, a line on what the program does and its version. It gives
// way to the start menu after 1500 ms, on a click or on any key, once.
#include <QFrame>
#include <QTimer>

#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmSplash : public quendra::Form {
    Q_OBJECT
public:
    frmSplash();

    QFrame* Frame1 = nullptr;
    quendra::TextLabel* lblProductName = nullptr;
    quendra::TextLabel* lblLine = nullptr;
    quendra::TextLabel* lblVersion = nullptr;
    QTimer* Timer1 = nullptr;

    void onLoad() override;
    void onUnload(bool& cancel) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Unloads the splash and shows the start menu; does nothing once the splash is unloading.
    void giveWay();
};
