#pragma once
// A real X server for the tests that need one (screen capture), held by one test at a time.
//
// With Xvfb installed each holder starts an X server of its own on a free display (1280 x 1024,
// 24 bits), so tests running side by side never share a screen. Without it the display named in
// QUENDRA_X_DISPLAY is used under a lock file, so two tests never use it at the same time.
#include <QLockFile>
#include <QProcess>
#include <QString>
#include <memory>

namespace quendra::test {

class XServerForTest {
public:
    XServerForTest();
    ~XServerForTest();
    XServerForTest(const XServerForTest&) = delete;
    XServerForTest& operator=(const XServerForTest&) = delete;

    // ":n", or empty when no X server can be had (why() says why).
    QString display() const { return m_display; }
    QString why() const { return m_why; }

private:
    QString m_display;
    QString m_why;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QLockFile> m_lock;
};

// Runs one test of this program (`gtestFilter`) in a child process on `display` through Qt's
// xcb platform, with `childMarker` set in its environment so the test knows it is the child.
struct ChildRun {
    bool started = false;
    bool finished = false;     // false: it did not end in time and was killed
    bool unreachable = false;  // the X server could not be reached
    int exitCode = -1;
    QString output;            // standard output and error together
    // The child ran its test and passed.
    bool passed(const QString& gtestFilter) const
    {
        return exitCode == 0 && output.contains(QStringLiteral("[       OK ] ") + gtestFilter);
    }
};
ChildRun runTestOnDisplay(const QString& display, const QString& gtestFilter, const char* childMarker,
                          int timeoutMs = 120000);

}  // namespace quendra::test
