#pragma once
// The template window: a translucent tool window that the curve tool lays over its picture as a
// tracing guide. It shows the template picture turned by the curve tool's angle (whole degrees,
// changed one degree at a time); another picture can be opened in its place until the window
// closes. A click on it hides it; the curve tool brings it back.
#include <QImage>

#include "platform/Form.h"
#include "platform/PictureBox.h"

class QAction;
namespace quendra::imaging {
class PendingDecodes;
}

class FormEtereo : public quendra::Form {
    Q_OBJECT
public:
    FormEtereo();

    void onLoad() override;
    void onUnload(bool& cancel) override;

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
    // Tests: a template file of their own in its place (empty: the program folder's again).
    static void setTemplateFileNameForTests(const QString& fileName);
    // The template is decoded in the background: the window answers meanwhile and shows it when
    // it is decoded; closing the window ends its decode.
    bool decodingTemplate() const { return m_ticket != 0; }

private:
    void drawAt(int degrees);
    void templateDecoded(quint64 ticket, const QImage& image);
    quendra::imaging::PendingDecodes* m_decodes = nullptr;
    quint64 m_ticket = 0;  // the template's decode while it is pending
    int storedAngle() const;
    void storeAngle(int degrees);
};
