// A label of Qt's own under another name, made through it.
using Caption = QLabel;

void probe()
{
    auto* l = new Caption();
    (void)l;
}
