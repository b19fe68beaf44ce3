// A label of Qt's own made with the line broken after `new`.
void probe(QWidget* parent)
{
    auto* l = new
        QLabel(parent);
    (void)l;
}
