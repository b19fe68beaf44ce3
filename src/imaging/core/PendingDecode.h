#pragma once
// Pictures a window shows inside itself (a card's viewers, a record's pictures, a note's pictures)
// are decoded in the background, so no window waits for a picture: each request runs the gate's
// decode (decoder::decodePicture, in a decoding process of its own) on a worker thread, and its
// picture, or the reason it is refused, comes back on the owner's thread through `ready`.
//
// A request is named by its ticket. Abandoning it (the window moves to another patient, or is
// closed) ends its decoding process at once (decoder::AbandonWhen) and drops its result; the
// owner's end abandons all of its requests. A result is handed on only for a ticket still
// pending, so a picture asked for one record never lands on another.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

#include "imaging/core/PictureGuard.h"

namespace quendra::imaging {

class PendingDecodes : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray bytes;
        // Gives the bytes instead, on the worker thread: a picture's bytes made from what the
        // window holds (a note's picture from its text) are made there, not on its thread.
        std::function<QByteArray()> readBytes;
        QByteArray format;  // a Qt format name the bytes are read as only; empty: judged by content
        int maxSide = 0;    // > 0: a copy of at most this many pixels a side (decoded at that size
                            // where the format can)
        qint64 budget = -1;  // what the document may still take for this picture; < 0: the cap
    };

    explicit PendingDecodes(QObject* parent = nullptr);
    ~PendingDecodes() override;

    // Starts a decode; its ticket (never 0) comes back with `ready`.
    quint64 start(const Request& request);
    // Any work that decodes (a stored drawing with its pictures) run as a picture's decode is: on
    // a worker thread, its decodes ended as soon as its ticket is abandoned; what it returns is
    // called with the ticket on the owner's thread, unless the ticket was abandoned meanwhile.
    using Delivery = std::function<void(quint64 ticket)>;
    quint64 run(std::function<Delivery()> work);
    void abandon(quint64 ticket);
    void abandonAll();
    bool isPending(quint64 ticket) const { return m_pending.contains(ticket); }
    int pendingCount() const { return int(m_pending.size()); }

signals:
    // On the owner's thread, once per ticket not abandoned: the picture, or a null one and why.
    void ready(quint64 ticket, const QImage& image, quendra::imaging::PictureGate why);

private:
    struct Link;

    std::shared_ptr<Link> m_link;  // what the workers reach their owner through while it lives
    QHash<quint64, std::shared_ptr<std::atomic<bool>>> m_pending;  // ticket -> its abandon flag
    quint64 m_next = 0;
};

}  // namespace quendra::imaging
