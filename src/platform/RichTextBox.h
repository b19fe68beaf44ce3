#pragma once
// A box of rich text (HTML) whose pictures never come from outside its text: Qt's own text box
// loads an <img> by reading the file it names (a device or a FIFO blocks it, any file is read)
// and decodes embedded data unchecked. Here an embedded picture passes the picture gate and any
// other is one transparent pixel (imaging::textPicture); style sheets it names are empty. Every
// rich-text box that shows or takes stored or pasted text is one of these.
#include <QTextEdit>

namespace quendra {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr) : QTextEdit(parent) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace quendra
