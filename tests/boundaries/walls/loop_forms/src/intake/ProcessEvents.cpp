void waitABit()
{
    // a comment naming processEvents is no call
    QCoreApplication::processEvents();
}
