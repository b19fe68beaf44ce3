// Test entry point: one QApplication on the offscreen platform for every test program, and an
// optional default locale (QUENDRA_TEST_LOCALE, e.g. it_IT) so the same tables can be run with
// comma decimals.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "support/DialogScript.h"
#include "support/TestEnv.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    quendra::test::useFreshDataFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendra"));
    QApplication::setOrganizationName(QStringLiteral("Quendra"));
    const QByteArray loc = qgetenv("QUENDRA_TEST_LOCALE");
    if (!loc.isEmpty())
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
    ::testing::InitGoogleTest(&argc, argv);
    // No dialog may wait for a user: unexpected ones fail the running test.
    quendra::test::scriptDialogs();
    return RUN_ALL_TESTS();
}
