#pragma once
// Waiting for the pictures a window decodes in the background: the event loop turns (so their
// results are handed on) until none is under way, or a generous time has passed.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <vector>

#include "imaging/core/DecoderProcess.h"

#include "platform/BoundControl.h"
#include "platform/RichTextBox.h"

namespace quendra::test {

// True once `done` holds; false when it did not within `ms`.
inline bool turnEventsUntil(const std::function<bool()>& done, int ms = 60'000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Stops (SIGSTOP) every decoding process at work that is not in *stopped yet, and adds it: the
// decodes a test watches stay under way whatever its pace. How many are stopped now.
inline size_t stopNewDecoders(std::vector<qint64>* stopped)
{
    for (const qint64 pid : imaging::decoder::busyProcesses()) {
        if (std::find(stopped->begin(), stopped->end(), pid) == stopped->end()) {
            ::kill(pid_t(pid), SIGSTOP);
            stopped->push_back(pid);
        }
    }
    return stopped->size();
}

// Whether every decoding process ended within `ms`, those stopped by stopNewDecoders among them.
// Those still there then are let go on (SIGCONT) and waited for, so that none outlives the test.
inline bool decodersEnded(const std::vector<qint64>& stopped, int ms = 5'000)
{
    bool ended = turnEventsUntil([] { return imaging::decoder::busyProcesses().empty(); }, ms);
    // one stopped just as it answered was kept idle, no longer busy: it decodes nothing, and goes
    imaging::decoder::endIdle();
    for (const qint64 pid : stopped) {
        if (::kill(pid_t(pid), 0) == 0)
            ::kill(pid_t(pid), SIGCONT);
        ended = turnEventsUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, 60'000) && ended;
    }
    return ended;
}

inline bool picturesArrived(const RichTextBox& box, int ms = 60'000)
{
    return turnEventsUntil([&box] { return !box.decodingPictures(); }, ms);
}

// A text box laid out and drawn again until none of the pictures its text shows is being decoded
// (its text may be set anew meanwhile, as a window's activation does, which asks for them again).
inline bool picturesShown(RichTextBox& box, int ms = 60'000)
{
    return turnEventsUntil(
        [&box] {
            QImage drawn(box.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            box.render(&drawn);
            return !box.decodingPictures();
        },
        ms);
}

inline bool pictureArrived(const PictureHolder& holder, int ms = 60'000)
{
    return turnEventsUntil([&holder] { return !holder.isDecoding(); }, ms);
}

}  // namespace quendra::test
