// Turns a local QEventLoop in imaging code, outside the platform's wait.
void waitForReply()
{
    QEventLoop loop;
    loop.exec();
}
