#pragma once
// Waiting for the pictures a window decodes in the background: the event loop turns (so their
// results are handed on) until none is under way, or a generous time has passed. A wait for
// decoding processes ends in its own time and leaves none behind (decodersEnded).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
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

// The decoding processes a test stopped (stopNewDecoders) and has not yet seen end: whatever way the
// test leaves, those still there are ended as it ends (endLeftDecoders, from the test programs'
// boundaries), so that no stopped process outlives its test.
inline std::vector<qint64>& stoppedDecoders()
{
    static std::vector<qint64> stopped;
    return stopped;
}

// Whether the process `pid` has ended: gone, or a zombie not reaped yet.
inline bool decoderEnded(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = f.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line.at(close + 2) == 'Z';
}

// Stops (SIGSTOP) every decoding process at work that is not in *stopped yet, and adds it: the
// decodes a test watches stay under way whatever its pace. How many are stopped now.
inline size_t stopNewDecoders(std::vector<qint64>* stopped)
{
    for (const qint64 pid : imaging::decoder::busyProcesses()) {
        if (std::find(stopped->begin(), stopped->end(), pid) == stopped->end()) {
            ::kill(pid_t(pid), SIGSTOP);
            stopped->push_back(pid);
            stoppedDecoders().push_back(pid);
        }
    }
    return stopped->size();
}

namespace detail {

inline std::string pidList(const std::vector<qint64>& pids)
{
    std::string out;
    for (const qint64 pid : pids)
        out += (out.empty() ? "" : ", ") + std::to_string(pid);
    return out;
}

// Ends (SIGKILL, which ends a stopped process too) every decoding process still at work and every
// one of `pids` not ended, until none is at work or `ms` passed (a decode whose process is ended
// from outside is tried once more on a fresh one, which is ended in its turn); then forgets them.
inline void endDecoders(const std::vector<qint64>& pids, int ms)
{
    for (const qint64 pid : pids)
        if (!decoderEnded(pid))
            ::kill(pid_t(pid), SIGKILL);
    turnEventsUntil(
        [] {
            for (const qint64 pid : imaging::decoder::busyProcesses())
                ::kill(pid_t(pid), SIGKILL);
            return imaging::decoder::busyProcesses().empty();
        },
        ms);
    imaging::decoder::endIdle();
    auto& registry = stoppedDecoders();
    for (const qint64 pid : pids)
        registry.erase(std::remove(registry.begin(), registry.end(), pid), registry.end());
}

}  // namespace detail

// Whether every decoding process ended within `ms`, those stopped by stopNewDecoders among them.
// The wait ends in its own time: a failure names the processes still at work then, which are
// ended, with any decode that asked for them, so that none outlives the wait.
inline ::testing::AssertionResult decodersEnded(const std::vector<qint64>& stopped, int ms = 5'000)
{
    const bool ended = turnEventsUntil([] { return imaging::decoder::busyProcesses().empty(); }, ms);
    const std::vector<qint64> busy = imaging::decoder::busyProcesses();
    // one stopped just as it answered was kept idle, no longer busy: it decodes nothing, and goes
    imaging::decoder::endIdle();
    // (one no longer at work may still be being ended by the decode that gave it up: a moment for
    // it; an answered one is kept idle as it stops being at work, and ended with the idle ones above)
    constexpr int kEndingMs = 2'000;
    turnEventsUntil([&stopped] { return std::all_of(stopped.begin(), stopped.end(), decoderEnded); }, kEndingMs);
    std::vector<qint64> left;
    for (const qint64 pid : stopped)
        if (!decoderEnded(pid))
            left.push_back(pid);
    if (ended && left.empty()) {
        auto& registry = stoppedDecoders();
        for (const qint64 pid : stopped)
            registry.erase(std::remove(registry.begin(), registry.end(), pid), registry.end());
        return ::testing::AssertionSuccess();
    }
    detail::endDecoders(stopped, 10'000);
    return ::testing::AssertionFailure() << "waited " << ms << " ms for every decode to end (at work then: ["
                                         << detail::pidList(busy) << "]), the idle processes ended, and "
                                         << kEndingMs << " ms more for the processes the test stopped to be gone"
                                         << " (still there: [" << detail::pidList(left) << "], ended now)";
}

// The processes a test stopped and left behind (it ended before it saw them end), ended now:
// empty when there were none, else a text naming them.
inline std::string endLeftDecoders()
{
    std::vector<qint64> left;
    for (const qint64 pid : stoppedDecoders())
        if (!decoderEnded(pid))
            left.push_back(pid);
    if (left.empty()) {
        stoppedDecoders().clear();
        return {};
    }
    detail::endDecoders(stoppedDecoders(), 10'000);
    stoppedDecoders().clear();
    return "stopped decoding processes left at work: [" + detail::pidList(left) + "] (ended now)";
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
