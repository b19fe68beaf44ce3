// A label of Qt's own made with no arguments at all.
void probe()
{
    auto* l = new QLabel;
    (void)l;
}
