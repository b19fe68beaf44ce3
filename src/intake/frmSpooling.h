#pragma once
// frmSpooling: the box shown while a print job of the image window runs; "Cancel" (or Escape)
// sets Cancelled, which the job reads at its next page.
#include <QPushButton>

#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmSpooling : public quendra::Form {
    Q_OBJECT
public:
    frmSpooling();

    quendra::TextLabel* lblSpooling = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool Cancelled = false;
};
