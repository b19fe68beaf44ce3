// A query's exec() turns no loop; the dialog's exec() does.
int ask(QSqlQuery& q, QDialog& box)
{
    q.exec();
    return box.exec();
}
