// Shows a static warning box, whose modal call turns an event loop.
void warn()
{
    QMessageBox::warning(nullptr, QString(), QString());
}
