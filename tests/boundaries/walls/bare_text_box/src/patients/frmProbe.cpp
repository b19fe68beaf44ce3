// A patients window making a rich-text box of Qt's own, which reads the files an <img> names.
#include <QTextEdit>

void probe(QWidget* parent) {
    auto* notes = new QTextEdit(parent);
    (void)notes;
}
