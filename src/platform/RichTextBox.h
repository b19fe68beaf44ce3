#pragma once
// A box of rich text (HTML) whose pictures never come from outside its text: Qt's own text box
// loads an <img> by reading the file it names (a device or a FIFO blocks it, any file is read)
// and decodes embedded data unchecked. Here an embedded picture passes the picture gate and any
// other is one transparent pixel (imaging::textPicture); style sheets it names are empty. Every
// rich-text box that shows or takes stored or pasted text is one of these. Its pictures draw from
// one budget of the picture cap (the box's own, or one shared by the boxes shown together): a
// picture beyond what is left shows as that pixel.
#include <QPointer>
#include <QTextEdit>
#include <QTextFrame>
#include <memory>

namespace quendra {

namespace imaging {
class PictureBudget;
}

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    ~RichTextBox() override;

    // The budget the box's pictures draw from from now on (set before the box shows pictures).
    void sharePictureBudget(std::shared_ptr<imaging::PictureBudget> budget);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void giveBackWhenReplaced();

    std::shared_ptr<imaging::PictureBudget> m_budget;
    // The document whose pictures the box holds (its root frame: Qt drops the pictures it keeps
    // with the frame when the text is set anew or cleared, edits keep both), and their bytes.
    QPointer<QTextFrame> m_shown;
    qint64 m_charged = 0;
};

}  // namespace quendra
