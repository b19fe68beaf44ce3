// A box of Qt's own that reads the files its links name, under a typedef.
typedef QTextBrowser NotesBox;

void probe(QWidget* parent)
{
    auto* notes = new NotesBox(parent);
    (void)notes;
}
