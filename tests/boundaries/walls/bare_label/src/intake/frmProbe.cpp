// An intake window making a label of Qt's own, which guesses whether its text is markup.
#include <QLabel>

void probe(QWidget* parent) {
    auto* l = new QLabel(parent);
    (void)l;
}
