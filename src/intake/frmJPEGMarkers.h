#pragma once
// frmJPEGMarkers: "JPEG Markers to Save", the list of the markers APP1 to APP14 with a tick for
// each one that saving a JPEG writes. Markers is the bit mask (bit i - 1 for APPi).
#include <QListWidget>
#include <QPushButton>

#include "platform/Form.h"

class frmJPEGMarkers : public quendra::Form {
    Q_OBJECT
public:
    frmJPEGMarkers();

    QListWidget* lstJPEGMarkers = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    quint32 Markers = 0;
    bool Cancelled = false;

    // Fills the list from Markers.
    void LoadList();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void listClicked();
    bool loading_ = false;
};
