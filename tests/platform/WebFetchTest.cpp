// Downloads from small HTTP servers the tests start on 127.0.0.1.
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>

#include "platform/acquire/AcquireTexts.h"
#include "platform/acquire/WebFetch.h"

using namespace quendra;

namespace {

// Builds a 24 by 16 PNG in memory; the server sends these bytes and the tests compare the download
// with them byte for byte.
QByteArray pngBytes()
{
    QImage img(24, 16, QImage::Format_RGB32);
    img.fill(qRgb(10, 120, 200));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

// Answers each request by the path asked for; unknown paths get 404.
class TinyHttpServer : public QObject {
public:
    TinyHttpServer()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // A single newConnection signal can stand for several pending connections, so the loop
            // takes all of them; each socket is owned by the server object.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
            }
        });
        // Port 0 lets the system choose a free port; url() reads the port it chose.
        started_ = server_.listen(QHostAddress::LocalHost, 0);
    }
    bool started() const { return started_; }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    // Counts complete request heads; it shows whether a refused address ever reached the server.
    int requests() const { return requests_; }

    // Every header line passed in must end with CRLF. With close false the connection stays open,
    // so a client waiting for the announced length keeps waiting.
    static void respond(QTcpSocket* s, const QByteArray& statusLine, const QByteArray& headers,
                        const QByteArray& body, bool close = true)
    {
        s->write("HTTP/1.1 " + statusLine + "\r\n" + headers + "Connection: close\r\n\r\n" + body);
        if (close)
            s->disconnectFromHost();
    }

    QByteArray png = pngBytes();
    // One MiB, far above the 64 KiB cap that the size test sets for this path.
    qint64 floodBytes = 1024 * 1024;

private:
    void onRead(QTcpSocket* s)
    {
        // A request head can arrive in several reads, so the bytes are gathered per socket until
        // the blank line that ends the head.
        QByteArray& req = pending_[s];
        req += s->readAll();
        if (!req.contains("\r\n\r\n"))
            return;
        ++requests_;
        // The path is the second space-separated token of the request line: "GET /picture.png
        // HTTP/1.1" gives "/picture.png"; a line with no space gives an empty path, which is
        // answered with 404.
        const QByteArray path = req.split(' ').value(1);
        route(s, path);
    }
    // Each path stands for one case a download must handle; the redirect to a file: address is
    // there to check that a redirect cannot lead outside the web.
    void route(QTcpSocket* s, const QByteArray& path)
    {
        const QByteArray len = "Content-Length: ";
        if (path == "/picture.png")
            respond(s, "200 OK", "Content-Type: image/png\r\n" + len + QByteArray::number(png.size()) + "\r\n", png);
        else if (path == "/flood")  // no length given, and far more than allowed
            respond(s, "200 OK", "Content-Type: image/png\r\n", QByteArray(floodBytes, 'x'));
        else if (path == "/announced")  // a huge length announced, then a trickle
            respond(s, "200 OK", len + "100000000\r\n", QByteArray(100, 'x'), false);
        else if (path == "/silent")
            ;  // never answers
        else if (path == "/moved")
            respond(s, "302 Found", "Location: /picture.png\r\n" + len + "0\r\n", {});
        else if (path == "/to-file")
            respond(s, "302 Found", "Location: file:///etc/hostname\r\n" + len + "0\r\n", {});
        else if (path == "/empty")
            respond(s, "200 OK", len + "0\r\n", {});
        else if (path == "/broken")
            respond(s, "500 Internal Server Error", len + "0\r\n", {});
        else
            respond(s, "404 Not Found", len + "0\r\n", {});
    }

    QTcpServer server_;
    bool started_ = false;
    int requests_ = 0;
    QHash<QTcpSocket*, QByteArray> pending_;
};

// Each test gets its own server and WebFetch. The five-second timeout makes a case that hangs fail
// instead of blocking the run.
class WebFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a listening server every case would fail for an unrelated reason, so the test
        // stops here.
        ASSERT_TRUE(http.started());
        fetch.setTimeoutMs(5000);
    }
    TinyHttpServer http;
    WebFetch fetch;
};

}  // namespace

TEST_F(WebFetchTest, PictureIsDownloadedWhole)
{
    QSignalSpy progress(&fetch, &WebFetch::progress);
    const WebFetchResult r = fetch.fetch(http.url(QStringLiteral("/picture.png")));
    ASSERT_EQ(r.status, WebFetchStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(r.data, http.png);
    EXPECT_EQ(QImage::fromData(r.data).size(), QSize(24, 16));
    EXPECT_EQ(r.contentType, QStringLiteral("image/png"));
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_TRUE(r.message.isEmpty());
    ASSERT_GE(progress.count(), 2);
    // Progress carries bytes received and bytes expected: the first report is 0 received, and the
    // last has both equal to the picture's size.
    EXPECT_EQ(progress.first().at(0).toLongLong(), 0);
    EXPECT_EQ(progress.last().at(0).toLongLong(), http.png.size());
    EXPECT_EQ(progress.last().at(1).toLongLong(), http.png.size());
    EXPECT_FALSE(fetch.isFetching());

    const WebFetchResult moved = fetch.fetch(http.url(QStringLiteral("/moved")));
    ASSERT_EQ(moved.status, WebFetchStatus::Ok) << moved.message.toStdString();
    EXPECT_EQ(moved.data, http.png);
    // r.url is the address after the redirect was followed, not the one asked for.
    EXPECT_TRUE(moved.url.path().endsWith(QStringLiteral("/picture.png")));
}

TEST_F(WebFetchTest, SizeCapCutsOffAndAddsNothing)
{
    const qint64 size = http.png.size();
    const struct {
        const char* path;
        qint64 cap;
        WebFetchStatus expected;
    } cases[] = {
        {"/picture.png", size, WebFetchStatus::Ok},            // exactly the cap
        {"/picture.png", size - 1, WebFetchStatus::TooLarge},  // one byte over
        {"/flood", 64 * 1024, WebFetchStatus::TooLarge},       // no length given
        {"/announced", 64 * 1024, WebFetchStatus::TooLarge},   // refused on its announced length
    };
    for (const auto& c : cases) {
        // The cap set by one case would otherwise stay for the next, so it is set again on every
        // pass.
        fetch.setMaxBytes(c.cap);
        const WebFetchResult r = fetch.fetch(http.url(QString::fromLatin1(c.path)));
        EXPECT_EQ(r.status, c.expected) << c.path << " cap " << c.cap << ": " << r.message.toStdString();
        if (c.expected == WebFetchStatus::TooLarge) {
            EXPECT_TRUE(r.data.isEmpty()) << c.path;
            // The message names the cap, formatted with the C locale so it does not depend on the
            // machine's language.
            EXPECT_EQ(r.message, platform::texts::UrlTooLarge.arg(QLocale::c().formattedDataSize(c.cap)));
        }
    }
}

TEST_F(WebFetchTest, ServerErrorsAndFailuresGiveAMessageAndNoData)
{
    // A port nobody listens on.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = closed.serverPort();
    // Closing right after listening leaves a port that was just free, so a connection to it is
    // refused.
    closed.close();

    const struct {
        QString address;
        WebFetchStatus status;
        QString message;  // exact, or the start when it ends with a reason from the system
        bool exact;
    } cases[] = {
        {http.url(QStringLiteral("/missing.png")), WebFetchStatus::HttpError,
         QStringLiteral("The server answered 404 Not Found."), true},
        {http.url(QStringLiteral("/broken")), WebFetchStatus::HttpError,
         QStringLiteral("The server answered 500 Internal Server Error."), true},
        {http.url(QStringLiteral("/empty")), WebFetchStatus::NoData, platform::texts::UrlNoData, true},
        {http.url(QStringLiteral("/to-file")), WebFetchStatus::Failed, platform::texts::UrlFailed, false},
        {QStringLiteral("http://127.0.0.1:%1/x.png").arg(deadPort), WebFetchStatus::Failed, platform::texts::UrlFailed, false},
    };
    for (const auto& c : cases) {
        const WebFetchResult r = fetch.fetch(c.address);
        EXPECT_EQ(r.status, c.status) << c.address.toStdString() << ": " << r.message.toStdString();
        EXPECT_TRUE(r.data.isEmpty()) << c.address.toStdString();
        if (c.exact)
            EXPECT_EQ(r.message, c.message) << c.address.toStdString();
        else
            EXPECT_TRUE(r.message.startsWith(c.message) && r.message.size() > c.message.size())
                << c.address.toStdString() << ": " << r.message.toStdString();
    }
}

TEST_F(WebFetchTest, OnlyWebAddressesAreFetched)
{
    const int before = http.requests();
    const struct {
        QString address;
        QString message;
    } refused[] = {
        {QString(), platform::texts::UrlEmpty},
        {QStringLiteral("   "), platform::texts::UrlEmpty},
        {QStringLiteral("file:///etc/hostname"), platform::texts::UrlBadScheme + QStringLiteral("file:///etc/hostname")},
        {QStringLiteral("/etc/hostname"), platform::texts::UrlBadScheme + QStringLiteral("/etc/hostname")},
        {QStringLiteral("ftp://127.0.0.1/x.png"), platform::texts::UrlBadScheme + QStringLiteral("ftp://127.0.0.1/x.png")},
        {QStringLiteral("data:image/png;base64,iVBORw0K"), platform::texts::UrlBadScheme + QStringLiteral("data:image/png;base64,iVBORw0K")},
        {QStringLiteral("javascript:alert(1)"), platform::texts::UrlBadScheme + QStringLiteral("javascript:alert(1)")},
        {QStringLiteral("http://"), platform::texts::UrlBadScheme + QStringLiteral("http://")},
    };
    for (const auto& c : refused) {
        const WebFetchResult r = fetch.fetch(c.address);
        EXPECT_EQ(r.status, WebFetchStatus::BadAddress) << c.address.toStdString();
        EXPECT_EQ(r.message, c.message) << c.address.toStdString();
    }
    // An unchanged count shows that none of the refused addresses led to a request.
    EXPECT_EQ(http.requests(), before);

    // Typed without a scheme: taken as http; https stays https.
    EXPECT_EQ(WebFetch::acceptedUrl(QStringLiteral("example.com/x.png")),
              QUrl(QStringLiteral("http://example.com/x.png")));
    // Surrounding spaces are dropped and an upper-case scheme is accepted, coming back as
    // lower-case https.
    EXPECT_EQ(WebFetch::acceptedUrl(QStringLiteral(" HTTPS://example.com/x.png ")).scheme(), QStringLiteral("https"));
}

TEST_F(WebFetchTest, SilentServerTimesOutAndCancelStops)
{
    fetch.setTimeoutMs(300);
    // /silent never answers, so only the 300 ms timeout can end the fetch.
    WebFetchResult r = fetch.fetch(http.url(QStringLiteral("/silent")));
    EXPECT_EQ(r.status, WebFetchStatus::Timeout);
    EXPECT_EQ(r.message, platform::texts::UrlTimeout);
    EXPECT_TRUE(r.data.isEmpty());

    // The progress box's cancel, pressed when the download starts.
    fetch.setTimeoutMs(5000);
    // Cancelling from the first progress report stops a download that would otherwise wait on the
    // announced length until its timeout.
    QObject::connect(&fetch, &WebFetch::progress, &fetch, [this] { fetch.cancel(); });
    r = fetch.fetch(http.url(QStringLiteral("/announced")));
    EXPECT_EQ(r.status, WebFetchStatus::Cancelled);
    EXPECT_EQ(r.message, platform::texts::UrlCancelled);
    EXPECT_TRUE(r.data.isEmpty());
    // After a cancel the fetch is no longer running.
    EXPECT_FALSE(fetch.isFetching());
}
