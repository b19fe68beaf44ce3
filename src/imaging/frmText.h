#pragma once
// frmText ("Testo"): draws a line of text, or a block of lines wrapped in a box, into the image
// window's current picture with a chosen font, weight, size, style, colour, opacity and
// smoothing. While it is open the image window paints the text where OK will put it, at any
// zoom and scroll position. Made anew for each "Text..." and shown modally.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "imaging/port/ImagingPort.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmText : public quendra::Form {
    Q_OBJECT
public:
    explicit frmText(const quendra::imaging::TextDialogHost& host);

    QLineEdit* txtSingle = nullptr;
    QPlainTextEdit* txtMulti = nullptr;
    QCheckBox* chkMultiline = nullptr;
    QComboBox* lstFonts = nullptr;
    QComboBox* lstWeight = nullptr;
    QComboBox* lstFontSize = nullptr;
    QComboBox* lstAlign = nullptr;
    QCheckBox* chkItalic = nullptr;
    QCheckBox* chkUnderline = nullptr;
    QCheckBox* chkStrikeThru = nullptr;
    QPushButton* cmdColor = nullptr;
    QLineEdit* txtAntialias = nullptr;
    QLineEdit* txtAlpha = nullptr;
    QLineEdit* txtX = nullptr;
    QLineEdit* txtY = nullptr;
    QLineEdit* txtW = nullptr;
    QLineEdit* txtH = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Preview = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The preview, painted by the image window over its picture (painter in view pixels).
    void Draw(QPainter& painter);
    // Gives the dialog's font, style, colour, opacity and smoothing to the image window's
    // imaging object; stops at the first value that fails and tells it (once for as long as the
    // same value stays wrong). False when a value failed.
    bool SetFont();

    void chkMultiline_Click();
    void cmdOK_Click();
    void Preview_Click();
    void cmdColor_Click();
    QColor colour() const { return colour_; }
    // Chooses the font as loading does: "Times New Roman" when the list holds it, else the first.
    static int startFontIndex(const QStringList& sortedFonts);

private:
    void setColour(const QColor& c);
    void report(QString& told, const quendra::ImagingError& e);
    QString valuesKey() const;

    quendra::imaging::TextDialogHost host_;
    QColor colour_ = QColor(224, 224, 224);
    // the values whose failure was last told, by the settings and by the placing
    QString fontTold_;
    QString placeTold_;
    QList<quendra::TextLabel*> labels_;
};
