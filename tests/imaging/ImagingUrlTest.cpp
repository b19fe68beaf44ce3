// Pictures from web addresses, served by a small HTTP server on 127.0.0.1 that the test starts.
#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "imaging/core/ImagingDocument.h"

using namespace quendra;

namespace {

// Answers by path: /pic.png a PNG; /huge a body larger than any cap, streamed without a length
// (/long the same with its length announced);
// /announced a Content-Length beyond the cap; /missing 404; /silent nothing at all.
class TinyHttpServer : public QObject {
public:
    // Encodes a 64 x 48 PNG once into png_, then listens on port 0 so the system picks a free
    // port, which url() reads back; every accepted socket has its readyRead routed to answer().
    TinyHttpServer()
    {
        QBuffer buf(&png_);
        buf.open(QIODevice::WriteOnly);
        test::testPicture(ImageType::Rgb24, 64, 48).save(&buf, "PNG");
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop takes
            // them until nextPendingConnection returns null.
            while (QTcpSocket* s = server_.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
        });
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    bool listening() const { return server_.isListening(); }

private:
    void answer(QTcpSocket* s)
    {
        // A request can arrive over several readyRead calls, so bytes gather in request_ until the
        // blank line ending the headers appears.
        request_ += s->readAll();
        if (!request_.contains("\r\n\r\n"))
            return;
        // The path is the second space-separated word of the request line, e.g. "GET /pic.png
        // HTTP/1.1" gives "/pic.png"; value(1) gives an empty array when there is no second word.
        const QByteArray path = request_.split(' ').value(1);
        request_.clear();
        if (path == "/pic.png") {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(png_.size()) +
                     "\r\nConnection: close\r\n\r\n" + png_);
            s->disconnectFromHost();
        } else if (path == "/announced") {
            // Announces 999999999 bytes but sends only 1000 and leaves the socket open, so the
            // client must give up on the header's length alone.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\nConnection: close\r\n\r\n");
            s->write(QByteArray(1000, 'x'));
        } else if (path == "/huge" || path == "/long") {
            if (path == "/huge")
                s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
            else
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\nConnection: close\r\n\r\n");
            // The timer is a child of the socket and dies with it; every millisecond it writes 64
            // KiB while still connected, so the body never ends on its own.
            auto* t = new QTimer(s);
            connect(t, &QTimer::timeout, s, [s] {
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->write(QByteArray(64 * 1024, 'x'));
            });
            t->start(1);
        } else if (path == "/missing") {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
        }
        // "/silent": no answer
    }
    QTcpServer server_;
    QByteArray png_;
    QByteArray request_;
};

}  // namespace

// The handler checks every report carries the download text; the first must be 0 (box opening) and
// the last 100 (box closing).
TEST(ImagingUrl, APictureServedLocallyOpens)
{
    TinyHttpServer server;
    ASSERT_TRUE(server.listening());
    ImagingDocument doc;
    QList<int> steps;
    doc.setProgressHandler([&](int p, const QString& text, bool&) {
        steps << p;
        EXPECT_EQ(text, QStringLiteral("Downloading Image"));
    });
    ASSERT_TRUE(doc.importFromUrl(server.url(QStringLiteral("/pic.png")), QString()))
        << doc.lastError().description.toStdString();
    EXPECT_EQ(doc.picture().size(), QSize(64, 48));
    EXPECT_EQ(doc.formatCode(), format_codes::Png);
    EXPECT_EQ(doc.name(), QStringLiteral("pic.png"));
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first(), 0);
    EXPECT_EQ(steps.last(), 100);
}

// Each case starts from a fresh document holding one 5 x 6 grey picture, so a failed import must
// leave the count, size and undo list exactly as they were.
TEST(ImagingUrl, FailuresGiveAMessageAndAddNothing)
{
    TinyHttpServer server;
    struct Case {
        const char* address;  // a path on the server, or a whole address
        const char* why;
    };
    const Case cases[] = {{"/announced", "more than the cap announced"},
                          {"/huge", "more than the cap sent"},
                          {"/missing", "404"},
                          {"/silent", "no answer"},
                          {"file:///etc/passwd", "not http"},
                          {"ftp://127.0.0.1/x.png", "not http"},
                          {"", "empty"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ImagingDocument doc;
        doc.add(test::testPicture(ImageType::Grey8, 5, 6), 0, QStringLiteral("no undo"));
        // A cap of 256 * 1024 = 262144 bytes, which both the announced 999999999 and the endless
        // /huge stream exceed.
        doc.setDownloadLimits(256 * 1024, 400);
        int lastProgress = -1;
        doc.setProgressHandler([&](int p, const QString&, bool&) { lastProgress = p; });
        const QString address = QString::fromLatin1(c.address);
        // Addresses starting with '/' are turned into server URLs; the others, including the empty
        // one, are passed as written.
        EXPECT_FALSE(doc.importFromUrl(address.startsWith(QLatin1Char('/')) ? server.url(address) : address, QString()));
        EXPECT_EQ(doc.lastError().number, imaging_errors::Download);
        EXPECT_FALSE(doc.lastError().description.isEmpty());
        EXPECT_EQ(doc.count(), 1);
        EXPECT_EQ(doc.picture().size(), QSize(5, 6));
        EXPECT_EQ(doc.undoCount(), 0);
        EXPECT_EQ(lastProgress, 100);  // the progress box always closes
    }
}

// The handler cancels on any report strictly between 0 and 100, so the opening 0 passes and the
// first download report stops it; the cap of 1 GiB (1073741824) is above the 100000000 that /long
// announces, so the failure comes from the cancel, not the cap.
TEST(ImagingUrl, CancellingTheDownloadEndsItSilently)
{
    TinyHttpServer server;
    ImagingDocument doc;
    doc.setDownloadLimits(1024 * 1024 * 1024, 2000);
    doc.setProgressHandler([](int p, const QString&, bool& cancel) { cancel = p > 0 && p < 100; });
    EXPECT_FALSE(doc.importFromUrl(server.url(QStringLiteral("/long")), QString()));
    EXPECT_EQ(doc.lastError().number, imaging_errors::Cancelled);
    EXPECT_TRUE(doc.noImage());
}
