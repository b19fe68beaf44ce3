#pragma once
// Pictures from outside are decoded in a process of their own (the program quendra-decoder, built
// with this one), which the system holds to a memory limit (RLIMIT_DATA at what the document may
// still take plus a margin for the decoder itself) and a CPU-time limit (RLIMIT_CPU); a watchdog
// here reads the process's memory and CPU time while it works and ends it at the same figures
// (the only memory bound where a sanitizer makes the system's unusable), the pages it decodes
// into shared memory counted with its own data, while it works and at its answer. Whatever a
// decoder does with a file, it can only end its own process: the caller gets a plain reason (too
// large, took too long, stopped, could not be read, the decoder ended on it, no decoder) and the
// next picture a fresh process. An idle process is kept for the next picture only while it is alive and quiet and its
// own memory stayed within idleGrowthBytes of a fresh one's.
//
// The gate's entry points go through here: imaging::decodeGuarded, codecs::readBytes (and so
// readFile) and metadata::read. The process runs their in-process versions (decodeGuardedInProcess,
// readBytesInProcess, readInProcess), which keep their quick checks as precise refusals. A decoded
// page comes back in a memory file the program maps: no second copy of its pixels is made here.
//
// Waiting is never blind: a decode not done after progressAfterMs reports through the caller's
// progress function (or, on a road where the user waits, the program's default one: the box with
// Stop), every 50 ms after that; a cancel ends the process at once. Every wait also has a
// wall-clock end, twice its CPU limit: a decoder that does not answer without spending CPU
// (stopped, blocked, thrashing) is ended there and the picture told as taking too long. Where
// the user has Stop (a progress function), the CPU limit is the generous cpuSecondsWithStop: a
// legitimate picture under the cap is not refused for time on a loaded machine, the user decides.
// Each caller has a process of its own: a decode asked for while another waits (a second window,
// from the first one's progress box) gets a second process. Loading what it decodes with is not
// the picture's time: a process that is not ready yet is held to limits of its own (the picture's
// CPU time, at least kLoadingCpuSeconds, and twice that on the clock), and the picture's limits
// start when it says it is ready.
//
// A process that ends while it reads a picture for a cause that is not the program's (ended from
// outside, as the system's out-of-memory killer ends one, or crashed) costs the picture nothing at
// first: the request goes once more to a fresh process. If that one ends too, a built-in picture of
// one pixel is read: when it is, the picture is told as one the decoder ended on (Crashed,
// PictureGate::DecoderEnded, with how it ended), never as damaged; when it is not, the decoder
// does not work, and is told once as one that cannot be started (NoDecoder), with every decode
// after, until a decode is answered again.
//
// While the program ends (platform/ProgramEnding.h) no process is started: a decode finds an idle
// one or is told as stopped. An idle process that ends (ended from outside) is reaped as it ends,
// by the thread that starts the processes, which watches the idle ones' sockets.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"
#include "imaging/core/PictureGuard.h"

namespace quendra::imaging::decoder {

struct Limits {
    qint64 marginBytes;   // the decoder's own memory beside the picture it decodes
    int cpuSeconds;       // the CPU time one decode may take (twice that, in wall-clock time)
    int progressAfterMs;  // a decode not done by then reports progress (the box with Stop)
    // the CPU time of a decode whose caller has Stop (twice that, in wall-clock time)
    int cpuSecondsWithStop = 120;
    // an idle process whose own memory grew this far past a fresh one's is ended, not kept
    qint64 idleGrowthBytes = 64 * 1024 * 1024;
};
Limits defaultLimits();
Limits limits();
void setLimits(const Limits& l);

// The decoding program: the one set here, else $QUENDRA_DECODER, else quendra-decoder beside the
// running program. A decoder that cannot be started fails every decode with that reason
// (PictureGate::NoDecoder, imaging_errors::NoDecoder), never falling back to decoding in the
// program; the first failure is told once (a critical message, and the notice below). Setting the
// program ends the idle processes of the one before.
void setProgram(const QString& path);
QString program();
// Why no picture can be decoded while the decoder cannot be started: the program, and what became
// of it when it started and ended on its own before it was ready (its exit status or signal, or
// that it could not protect itself on this system).
QString notStartedText();
// Whether the decoder is known not to work (it ended on the built-in picture of one pixel).
bool notWorking();
// How the decoder last ended while it read a picture (imaging's texts: "it was ended by signal 9,
// Killed"), and the words that tell it for that picture (PictureGate::DecoderEnded).
QString endedHow();
QString endedText();

// Tells the user once that the decoder cannot be started (the text names the program looked for):
// the windows layer installs its message box here. Always called on the application's thread.
using NoticeFn = std::function<void(const QString& text)>;
void setNotStartedNotice(NoticeFn fn);

// Starts a process in the background, so the first picture does not wait for one to start.
void warmUp();
// Ends every idle process (the program's end; a test that lowers the cap for a fresh start).
void endIdle();

// The progress of a decode whose caller gave none, on a road where the user waits for the picture
// (while a UserWaits lives on the application's thread): the program's progress box with Stop.
// Elsewhere a decode without a progress function shows no box (a window that shows pictures in
// itself must not turn the event loop under its own command); its wait is bounded by the limits.
void setDefaultProgress(ProgressFn fn);
ProgressFn defaultProgress();
class UserWaits {
public:
    UserWaits();
    ~UserWaits();
    UserWaits(const UserWaits&) = delete;
    UserWaits& operator=(const UserWaits&) = delete;
};
// While one lives on this thread, a decode whose caller gave no progress shows none: its caller is
// inside Qt's own work (rich text laying itself out asks for its pictures), where a box that turns
// the event loop would let the text change under the layout. The process's limits still hold.
class QuietDecodes {
public:
    QuietDecodes();
    ~QuietDecodes();
    QuietDecodes(const QuietDecodes&) = delete;
    QuietDecodes& operator=(const QuietDecodes&) = delete;
};

// While one lives on this thread, its decodes are abandoned as soon as the flag is set (the window
// that asked for them shows another patient or is gone): the process is ended at once, as a Stop
// ends it, and the decode is told as stopped. A decode asked for with the flag already set starts
// no process.
class AbandonWhen {
public:
    explicit AbandonWhen(std::shared_ptr<const std::atomic<bool>> flag);
    ~AbandonWhen();
    AbandonWhen(const AbandonWhen&) = delete;
    AbandonWhen& operator=(const AbandonWhen&) = delete;

private:
    std::shared_ptr<const std::atomic<bool>> previous_;
};

// How the last decode of this thread ended, as the system tells it.
// (Crashed: ended on its own while it read the picture, on a fresh process too; TimedOut: the
// wall-clock end; NotStarted: no process could be started for it, or the decoder does not work;
// Refused: its answer broke the protocol and it was ended here, or nothing could be sent to it:
// the picture is refused as damaged)
enum class Ended { Answered, MemoryLimit, CpuLimit, Stopped, Crashed, NotStarted, TimedOut, Refused };
// The CPU time a process may take to load what it decodes with, at the least (a cold font cache is
// built then), before it is ready.
inline constexpr int kLoadingCpuSeconds = 2;
struct Outcome {
    Ended ended = Ended::NotStarted;
    qint64 pid = 0;
    qint64 peakBytes = 0;    // the process's peak resident memory during the decode (its VmHWM,
                             // as last seen when it was ended)
    qint64 sharedBytes = 0;  // of that, its code and the file's bytes it maps, which the limit
                             // (on its own data) leaves out
    qint64 limitBytes = 0;   // the limit on its own data
    qint64 codeBytes = 0;    // of the peak, its code and libraries' files (RssFile, the most seen)
};
Outcome lastOutcome();
// The processes decoding at this moment.
std::vector<qint64> busyProcesses();

// What a test watches of the processes and the one thing it may change of them.
namespace testing {
struct Hooks {
    std::function<void(qint64 pid)> signalled;   // a process is about to be ended by a signal
    std::function<void(qint64 pid)> beforeSend;  // a request is about to go to a ready process
    std::function<void(qint64 pid)> afterSend;   // a request went to a ready process
};
void setHooks(Hooks h);
// Shown the processes at work and the idle ones as each change of either list leaves them (called
// with the pool's lock held: it must not call into the decoder); an empty function: none.
using ListsFn = std::function<void(const std::vector<qint64>& atWork, const std::vector<qint64>& idle)>;
void watchLists(ListsFn fn);
// The processes started from now skip their file rule (Landlock) and keep their system-call
// filter, so that a test can show the filter alone refuses what it should; the idle ones go.
void startWithoutFileRule(bool without);
}  // namespace testing

// The decodes themselves (the gate's entry points call these).
QImage decodePicture(const QByteArray& data, const QByteArray& formatHint, int maxSide, PictureBudget* budget,
                     PictureGate* why, const ProgressFn& progress = {});
DecodeResult decodePages(const QByteArray& data, const QString& nameHint, const ProgressFn& progress);
metadata::ReadResult readMetadata(const QByteArray& data);

// The decoding process's side: loads what it decodes with, locks itself down (DecoderSandbox.h),
// says it is ready and answers the requests that come on `sock` until it closes. Its arguments:
// sandbox::kWithoutFileRule (a test's) skips the file rule.
int serve(int sock, const QStringList& arguments = {});

// The sandbox's self-check, run by a decoding process as the program starts it (its tests).
namespace sandbox {
struct SelfCheck;
struct SelfCheckTargets;
}
sandbox::SelfCheck checkSandbox(const sandbox::SelfCheckTargets& targets);

}  // namespace quendra::imaging::decoder
