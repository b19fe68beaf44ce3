// A label of Qt's own as a variable, made by its default constructor.
void probe()
{
    QLabel l;
    (void)l;
}
