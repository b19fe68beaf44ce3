#pragma once
// The template window: a translucent tool window that the curve tool lays over its picture as a
// tracing guide. It shows the template picture turned by the curve tool's angle (whole degrees,
// changed one degree at a time); another picture can be opened in its place until the window
// closes. A click on it hides it; the curve tool brings it back.
#include <QImage>

#include "platform/Form.h"
#include "platform/PictureBox.h"

class QAction;

class FormEtereo : public quendra::Form {
    Q_OBJECT
public:
    FormEtereo();

    void onLoad() override;

    quendra::PictureBox* picDest = nullptr;
    QImage PicSource;  // the template being shown
    QAction* mnuOpen = nullptr;
    QAction* mnuLeft = nullptr;
    QAction* mnuRight = nullptr;

    void Open_Click();
    void RotateLeft_Click();
    void RotateRight_Click();

    // Where the template's centre is drawn on the display (the hidden marker's centre).
    static QPoint markerCentre();
    // The template picture's file name in the program's folder.
    static QString templateFileName();

private:
    void drawAt(int degrees);
    int storedAngle() const;
    void storeAngle(int degrees);
};
