// The wait mechanism itself may turn the loop.
void turn()
{
    QCoreApplication::processEvents();
    QEventLoop loop;
    loop.exec();
}
