#pragma once
// Pictures from outside are decoded in a process of their own (the program quendra-decoder, built
// with this one), which the system holds to a memory limit (RLIMIT_DATA at what the document may
// still take plus a margin for the decoder itself) and a CPU-time limit (RLIMIT_CPU); a watchdog
// here reads the process's memory and CPU time while it works and ends it at the same figures
// (the only memory bound where a sanitizer makes the system's unusable). Whatever a decoder does
// with a file, it can only end its own process: the caller gets a plain reason (too large, too
// complex, stopped, could not be read) and the next picture a fresh process.
//
// The gate's entry points go through here: imaging::decodeGuarded, codecs::readBytes (and so
// readFile) and metadata::read. The process runs their in-process versions (decodeGuardedInProcess,
// readBytesInProcess, readInProcess), which keep their quick checks as precise refusals. A decoded
// page comes back in a memory file the program maps: no second copy of its pixels is made here.
//
// Waiting is never blind: a decode not done after progressAfterMs reports through the caller's
// progress function (or the program's default one, the box with Stop), every 50 ms after that; a
// cancel ends the process at once. Each caller has a process of its own: a decode asked for while
// another waits (a second window, from the first one's progress box) gets a second process.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"
#include "imaging/core/PictureGuard.h"

namespace quendra::imaging::decoder {

struct Limits {
    qint64 marginBytes;   // the decoder's own memory beside the picture it decodes
    int cpuSeconds;       // the CPU time one decode may take
    int progressAfterMs;  // a decode not done by then reports progress (the box with Stop)
};
Limits defaultLimits();
Limits limits();
void setLimits(const Limits& l);

// The decoding program: the one set here, else $QUENDRA_DECODER, else quendra-decoder beside the
// running program. A decoder that cannot be started fails every decode, loudly (a critical
// message), never falling back to decoding in the program.
void setProgram(const QString& path);
QString program();

// Starts a process in the background, so the first picture does not wait for one to start.
void warmUp();
// Ends every idle process (the program's end; a test that lowers the cap for a fresh start).
void endIdle();

// The progress of a decode whose caller gave none: the program's progress box with Stop.
void setDefaultProgress(ProgressFn fn);
ProgressFn defaultProgress();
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
enum class Ended { Answered, MemoryLimit, CpuLimit, Stopped, Crashed, NotStarted };
struct Outcome {
    Ended ended = Ended::NotStarted;
    qint64 pid = 0;
    qint64 peakBytes = 0;    // the process's peak resident memory during the decode (its VmHWM,
                             // as last seen when it was ended)
    qint64 sharedBytes = 0;  // of that, its code and the file's bytes it maps, which the limit
                             // (on its own data) leaves out
    qint64 limitBytes = 0;   // the limit on its own data
};
Outcome lastOutcome();
// The processes decoding at this moment.
std::vector<qint64> busyProcesses();

// The decodes themselves (the gate's entry points call these).
QImage decodePicture(const QByteArray& data, const QByteArray& formatHint, int maxSide, PictureBudget* budget,
                     PictureGate* why, const ProgressFn& progress = {});
DecodeResult decodePages(const QByteArray& data, const QString& nameHint, const ProgressFn& progress);
metadata::ReadResult readMetadata(const QByteArray& data);

// The decoding process's side: answers the requests that come on `sock` until it closes.
int serve(int sock);

}  // namespace quendra::imaging::decoder
