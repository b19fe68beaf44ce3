#pragma once
// The tracing form: the radiograph drawing surface and its neighbours, the age labels the patient
// card writes, and the data control binding its header.
#include <QLabel>

#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

class frmTrace : public quendra::Form {
    Q_OBJECT
public:
    frmTrace();

    quendra::DataControl* Data1 = nullptr;
    quendra::PictureBox* Picture1 = nullptr;  // holds the whole of any accepted radiograph (530 px)
    quendra::PictureBox* PicDis = nullptr;    // plain background behind Picture1
    quendra::PictureBox* Picture2 = nullptr;
    quendra::PictureBox* Picture3 = nullptr;
    quendra::ControlArray<QLabel> Label2;  // (1): age in whole years
    quendra::ControlArray<QLabel> Label4;  // (1): remaining months
    quendra::ControlArray<QLabel> Label198;  // (1): letterhead line 1
    quendra::ControlArray<QLabel> Label55;   // (0): letterhead line 2
    quendra::ControlArray<QLabel> Label199;  // (1), (2): letterhead lines 3 and 4
    quendra::ControlArray<QLabel> lblLabels;  // (5): the method last drawn

    // Draws the tracing surface's radiograph and trace on Picture1.
    void showSurface();

    void onActivate() override;

private:
    // The letterhead lines, without their colour.
    void showLetterhead();
    quint64 m_shownRevision = ~quint64(0);
};
