// Nothing here turns the event loop: comments may name processEvents, QEventLoop and exec(),
/* and so may a block comment: QEventLoop loop; loop.exec();
 * QCoreApplication::processEvents();
 */
bool store(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE t SET a = 1"));
    return q.exec() && q.next();  // a query's exec() is no loop; processEvents here is a comment
}
