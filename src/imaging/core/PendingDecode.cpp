#include "imaging/core/PendingDecode.h"

#include <QMetaObject>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <mutex>

#include "imaging/core/DecoderProcess.h"

namespace quendra::imaging {

struct PendingDecodes::Link {
    std::mutex mutex;
    PendingDecodes* owner = nullptr;  // null once the owner is gone
};

namespace {

QThreadPool& workers()
{
    // the decoding processes' own bookkeeping is made first, so it outlives the workers
    (void)decoder::limits();
    static QThreadPool pool;
    static const bool sized = [] {
        // a worker only waits on its process: a few more than the cores, so a window's pictures
        // start together and a hostile one does not hold back the next window's
        pool.setMaxThreadCount(std::max(8, QThread::idealThreadCount() * 2));
        pool.setExpiryTimeout(10'000);
        return true;
    }();
    (void)sized;
    return pool;
}

}  // namespace

PendingDecodes::PendingDecodes(QObject* parent) : QObject(parent), m_link(std::make_shared<Link>())
{
    m_link->owner = this;
}

PendingDecodes::~PendingDecodes()
{
    abandonAll();
    std::lock_guard lock(m_link->mutex);
    m_link->owner = nullptr;
}

quint64 PendingDecodes::run(std::function<Delivery()> work)
{
    const quint64 ticket = ++m_next;
    auto flag = std::make_shared<std::atomic<bool>>(false);
    m_pending.insert(ticket, flag);
    std::shared_ptr<Link> link = m_link;
    workers().start([link, flag, ticket, work = std::move(work)] {
        Delivery delivery;
        if (!flag->load()) {
            const decoder::AbandonWhen abandonable(flag);
            delivery = work();
        }
        if (flag->load() || !delivery)
            return;  // nobody waits for it
        std::lock_guard lock(link->mutex);
        if (PendingDecodes* owner = link->owner) {
            // posted while the owner surely lives; Qt drops it with the owner should it go first
            QMetaObject::invokeMethod(
                owner,
                [owner, ticket, delivery = std::move(delivery)] {
                    if (owner->m_pending.remove(ticket))  // (else abandoned meanwhile)
                        delivery(ticket);
                },
                Qt::QueuedConnection);
        }
    });
    return ticket;
}

quint64 PendingDecodes::start(const Request& request)
{
    // (the work only builds what is handed on; the owner is reached on its own thread)
    return run([this, request]() -> Delivery {
        PictureGate why = PictureGate::Stopped;
        PictureBudget budget(request.budget >= 0 ? request.budget : maxPictureBytes());
        const QByteArray bytes = request.readBytes ? request.readBytes() : request.bytes;
        QImage img = decoder::decodePicture(bytes, request.format, request.maxSide, &budget, &why);
        if (!img.isNull())
            why = PictureGate::Ok;
        else if (why == PictureGate::Ok)
            why = PictureGate::Invalid;
        return [this, img = std::move(img), why](quint64 ticket) { emit ready(ticket, img, why); };
    });
}

void PendingDecodes::abandon(quint64 ticket)
{
    if (const auto it = m_pending.find(ticket); it != m_pending.end()) {
        it.value()->store(true);
        m_pending.erase(it);
    }
}

void PendingDecodes::abandonAll()
{
    for (const auto& flag : std::as_const(m_pending))
        flag->store(true);
    m_pending.clear();
}

}  // namespace quendra::imaging
