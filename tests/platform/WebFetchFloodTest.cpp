// Servers that never stop (a body without end, plain or chunked) or barely send (a trickle):
// each download ends with its own message while the process stays within the download cap.
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

#include "MemoryPeak.h"
#include "platform/acquire/AcquireTexts.h"
#include "platform/acquire/WebFetch.h"

using namespace quendra;
using quendra::test::MemoryPeak;

namespace {

enum class Flood { Endless, EndlessChunked, Trickle, EndlessError, GzipBomb };

// A gzip stream that unpacks to `size` zero bytes (a few hundred kilobytes on the wire).
QByteArray gzipOfZeros(qsizetype size)
{
    const QByteArray zlib = qCompress(QByteArray(size, '\0'), 9);
    // qCompress: 4 bytes of length, the 2-byte zlib header, the raw deflate data, 4 bytes of Adler-32
    const QByteArray deflate = zlib.mid(6, zlib.size() - 10);
    QByteArray gz("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
    gz += deflate;
    // the CRC-32 of the unpacked bytes, as a real bomb carries it
    quint32 table[256];
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[crc & 0xff] ^ (crc >> 8);  // each byte is zero
    crc ^= 0xFFFFFFFFu;
    const quint32 n = quint32(size);
    for (quint32 v : {crc, n})
        for (int i = 0; i < 4; ++i)
            gz += char((v >> (8 * i)) & 0xff);
    return gz;
}

// An HTTP server in its own thread, so it keeps sending while the fetch waits in its loop. It
// writes only when the socket has taken what it wrote before: its own memory stays small.
class FloodServer : public QObject {
public:
    explicit FloodServer(Flood kind) : kind_(kind)
    {
        if (kind == Flood::GzipBomb)
            bomb_ = gzipOfZeros(qsizetype(256) * 1024 * 1024);
    }

    quint16 start()
    {
        moveToThread(&thread_);
        thread_.start();
        quint16 port = 0;
        QMetaObject::invokeMethod(
            this,
            [this, &port] {
                server_ = new QTcpServer(this);
                connect(server_, &QTcpServer::newConnection, this, [this] {
                    while (QTcpSocket* s = server_->nextPendingConnection())
                        serve(s);
                });
                if (server_->listen(QHostAddress::LocalHost, 0))
                    port = server_->serverPort();
            },
            Qt::BlockingQueuedConnection);
        return port;
    }
    ~FloodServer() override
    {
        QMetaObject::invokeMethod(
            this, [this] { qDeleteAll(children()); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    qint64 sent() const { return sent_.load(); }

private:
    void serve(QTcpSocket* s)
    {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            request_ += s->readAll();
            if (!request_.contains("\r\n\r\n") || started_)
                return;
            started_ = true;
            QByteArray head = kind_ == Flood::EndlessError ? "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/html\r\n"
                                                           : "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
            if (kind_ == Flood::EndlessChunked)
                head += "Transfer-Encoding: chunked\r\n";
            if (kind_ == Flood::GzipBomb) {
                // Half the bomb, which alone unpacks to many times the cap, and then nothing: a
                // fetch that waited for the body's end would wait for its timeout.
                const QByteArray half = bomb_.left(bomb_.size() / 2);
                s->write(head + "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(bomb_.size()) +
                         "\r\n\r\n" + half);
                sent_ += half.size();
                return;
            }
            s->write(head + "\r\n");
            if (kind_ == Flood::Trickle) {
                auto* t = new QTimer(s);
                connect(t, &QTimer::timeout, s, [this, s] {
                    s->write("x");
                    sent_ += 1;
                });
                t->start(50);
                return;
            }
            connect(s, &QTcpSocket::bytesWritten, this, [this, s] { feed(s); });
            feed(s);
        });
    }
    void feed(QTcpSocket* s)
    {
        static const QByteArray piece(64 * 1024, 'x');
        while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 4 * piece.size()) {
            if (kind_ == Flood::EndlessChunked)
                s->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
            else
                s->write(piece);
            sent_ += piece.size();
        }
    }

    Flood kind_;
    QByteArray bomb_;
    QThread thread_;
    QTcpServer* server_ = nullptr;
    QByteArray request_;
    bool started_ = false;
    std::atomic<qint64> sent_{0};
};

constexpr qint64 kCap = 16 * 1024 * 1024;
constexpr qint64 kMargin = 16 * 1024 * 1024;

// Under AddressSanitizer freed memory waits in its quarantine and the peak says nothing about
// what the program holds; the memory bound is checked in the plain build.
const bool kPeakMeaningful = !test::sanitized();

}  // namespace

TEST(WebFetchFlood, EndlessBodiesStopAtTheCapAndTheProcessStaysWithinIt)
{
    for (Flood kind : {Flood::Endless, Flood::EndlessChunked}) {
        SCOPED_TRACE(kind == Flood::Endless ? "endless body" : "endless chunked body");
        FloodServer server(kind);
        const quint16 port = server.start();
        ASSERT_NE(port, 0);
        WebFetch fetch;
        fetch.setMaxBytes(kCap);
        fetch.setTimeoutMs(5000);
        MemoryPeak peak;
        const WebFetchResult r = fetch.fetch(QStringLiteral("http://127.0.0.1:%1/flood.png").arg(port));
        EXPECT_EQ(r.status, WebFetchStatus::TooLarge) << r.message.toStdString();
        EXPECT_TRUE(r.data.isEmpty());
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("The download is larger than the "))) << r.message.toStdString();
        EXPECT_GE(server.sent(), kCap);
        if (kPeakMeaningful && peak.supported()) {
            EXPECT_LT(peak.riseBytes(), kCap + kMargin);
            ::testing::Test::RecordProperty(kind == Flood::Endless ? "peakRiseEndless" : "peakRiseChunked",
                                            std::to_string(peak.riseBytes()));
        }
    }
}

TEST(WebFetchFlood, ATrickleEndsAtTheOverallDeadlineWithItsMessage)
{
    FloodServer server(Flood::Trickle);
    const quint16 port = server.start();
    ASSERT_NE(port, 0);
    WebFetch fetch;
    fetch.setMaxBytes(kCap);
    fetch.setTimeoutMs(1000);  // a byte every 50 ms never lets the inactivity timeout fire
    fetch.setDeadlineMs(1500);
    MemoryPeak peak;
    QElapsedTimer clock;
    clock.start();
    const WebFetchResult r = fetch.fetch(QStringLiteral("http://127.0.0.1:%1/trickle.png").arg(port));
    EXPECT_EQ(r.status, WebFetchStatus::Deadline) << r.message.toStdString();
    EXPECT_EQ(r.message, platform::texts::UrlDeadline.arg(QLocale().toString(1.5, 'g', 4)));
    EXPECT_TRUE(r.data.isEmpty());
    EXPECT_GE(clock.elapsed(), 1300);  // not before its time (coarse timers may fire a little early)
    EXPECT_GT(server.sent(), 0);
    if (kPeakMeaningful && peak.supported()) {
        EXPECT_LT(peak.riseBytes(), kMargin);
    }
}

TEST(WebFetchFlood, AServerThatStopsSendingIsToldApartFromOneThatNeverAnswered)
{
    // headers, then nothing: the inactivity timeout names the stall
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            s->readAll();
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nxxxx");
        });
    });
    WebFetch fetch;
    fetch.setTimeoutMs(400);
    const WebFetchResult r = fetch.fetch(QStringLiteral("http://127.0.0.1:%1/stall.png").arg(server.serverPort()));
    EXPECT_EQ(r.status, WebFetchStatus::Timeout);
    EXPECT_EQ(r.message, platform::texts::UrlStalled.arg(QLocale().toString(0.4, 'g', 4)));
    EXPECT_TRUE(r.data.isEmpty());
}

// A server that answers with an error and a body without end: the status is what the user hears.
// A small body that unpacks without end (a decompression bomb) is too large, at once.
TEST(WebFetchFlood, AnErrorWithAnEndlessBodyGivesItsStatusAndABombIsTooLarge)
{
    {
        FloodServer server(Flood::EndlessError);
        const quint16 port = server.start();
        ASSERT_NE(port, 0);
        WebFetch fetch;
        fetch.setMaxBytes(kCap);
        fetch.setTimeoutMs(5000);
        const WebFetchResult r = fetch.fetch(QStringLiteral("http://127.0.0.1:%1/x.png").arg(port));
        EXPECT_EQ(r.status, WebFetchStatus::HttpError) << r.message.toStdString();
        EXPECT_EQ(r.httpStatus, 503);
        EXPECT_EQ(r.message, platform::texts::UrlHttpError.arg(503).arg(QStringLiteral("Service Unavailable")));
        EXPECT_TRUE(r.data.isEmpty());
    }
    {
        FloodServer server(Flood::GzipBomb);
        const quint16 port = server.start();
        ASSERT_NE(port, 0);
        WebFetch fetch;
        fetch.setMaxBytes(kCap);
        // Far beyond what unpacking to the cap takes on a busy machine: the fetch that waited for
        // the rest of the bomb ends only when nothing has come for this long.
        constexpr int kTimeoutMs = 30000;
        fetch.setTimeoutMs(kTimeoutMs);
        QElapsedTimer clock;
        clock.start();
        MemoryPeak peak;
        const WebFetchResult r = fetch.fetch(QStringLiteral("http://127.0.0.1:%1/bomb.png").arg(port));
        EXPECT_EQ(r.status, WebFetchStatus::TooLarge) << r.message.toStdString();
        EXPECT_TRUE(r.data.isEmpty());
        EXPECT_LT(clock.elapsed(), kTimeoutMs) << "the bomb was waited for";
        if (kPeakMeaningful && peak.supported()) {
            EXPECT_LT(peak.riseBytes(), kCap + kMargin);
        }
    }
}
