// A rich-text box of Qt's own made as a template argument.
#include <memory>

void probe(QWidget* parent)
{
    auto notes = std::make_unique<QTextEdit>(parent);
    (void)notes;
}
