/*
 * Gets an X display for screen-capture tests: an Xvfb of its own, whose display number arrives on
 * its standard output, or else the shared QUENDRA_X_DISPLAY held under a lock file.
 * runTestOnDisplay reruns one test of this program as a child on that display and reports how it
 * ended.
 */
#include "support/XServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>

namespace quendra::test {

XServerForTest::XServerForTest()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (!xvfb.isEmpty()) {
        // -displayfd: the server picks a free display and writes its number on standard output
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::SeparateChannels);
        m_server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        if (m_server->waitForStarted(10000)) {
            QByteArray out;
            QElapsedTimer clock;
            clock.start();
            // Reading stops at the first newline, after 15 seconds, or when the server exits.
            while (!out.contains('\n') && clock.elapsed() < 15000 && m_server->state() == QProcess::Running) {
                m_server->waitForReadyRead(500);
                out += m_server->readAllStandardOutput();
            }
            bool ok = false;
            // Output "99\n" trims to "99" and gives ":99"; anything else falls through to the
            // shared display.
            const int n = out.trimmed().toInt(&ok);
            if (ok) {
                m_display = QStringLiteral(":%1").arg(n);
                return;
            }
        }
        // This reason stays in m_why even if the shared display below then succeeds.
        m_why = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server->readAllStandardError().left(300));
        m_server->kill();
        m_server->waitForFinished(5000);
        m_server.reset();
    }
    const QString shared = qEnvironmentVariable("QUENDRA_X_DISPLAY");
    if (shared.isEmpty()) {
        if (m_why.isEmpty())
            m_why = QStringLiteral("no Xvfb and QUENDRA_X_DISPLAY is not set");
        return;
    }
    QString name = shared;
    // ":1" gives the lock file quendra-x_1.lock in the temporary folder.
    name.replace(QLatin1Char(':'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    m_lock = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("quendra-x%1.lock").arg(name)));
    m_lock->setStaleLockTime(0);
    // Waits up to two minutes; the lock is released when m_lock goes with this object.
    if (!m_lock->tryLock(120000)) {
        m_why = QStringLiteral("the display %1 stayed in use by another test").arg(shared);
        return;
    }
    m_display = shared;
}

XServerForTest::~XServerForTest()
{
    if (m_server) {
        m_server->terminate();
        if (!m_server->waitForFinished(5000)) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
}

ChildRun runTestOnDisplay(const QString& display, const QString& gtestFilter, const char* childMarker,
                          int timeoutMs)
{
    ChildRun run;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QString::fromLatin1(childMarker), QStringLiteral("1"));
    // the child runs the one test named, whatever share of its program's tests the parent runs
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    // Merged, the output holds both gtest's result lines and Qt's platform errors.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + gtestFilter});
    run.started = child.waitForStarted(10000);
    if (!run.started)
        return run;
    run.finished = child.waitForFinished(timeoutMs);
    if (!run.finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    // These messages mean the display could not be used, as distinct from a test that failed.
    run.unreachable = run.output.contains(QStringLiteral("could not connect to display")) ||
                      run.output.contains(QStringLiteral("Could not load the Qt platform plugin"));
    run.exitCode = child.exitCode();
    return run;
}

}  // namespace quendra::test
