#pragma once
// What the decoding process (DecoderProcess.h) may do once it has loaded what it decodes with: a
// file taken over through a crafted picture gets a process that can read the system's libraries,
// Qt's plugins and the fonts, and answer on its socket, nothing more.
//
// - No new privileges (PR_SET_NO_NEW_PRIVS): nothing it could still start gains rights.
// - A file-system rule (Landlock, Linux 5.13 or later with Landlock enabled): reading beneath the
//   system folders it needs (/usr, /lib*, /etc/fonts, the font cache, Qt's plugins, its own
//   /proc/self) and nothing else: not the user's home, not the data folder, not the database. On
//   newer kernels also no TCP and no signal or abstract socket out of it.
// - A system-call filter (seccomp, x86-64; a process of another architecture is killed at its
//   first system call): no socket made or connected, no program executed, no process traced or
//   its memory read, no file opened for writing, created, removed, renamed or changed in its
//   rights, no process made (fork, vfork, clone without CLONE_THREAD; clone3, whose flags lie
//   behind a pointer, is "not there", so a library makes its threads through clone), no session
//   started and no limit of its own changed (the program's bounds on it hold). Its socket pair
//   (descriptor 3), memory files, their seals and mappings, and threads of its own keep working.
// - The program starts it with a cleared environment (environment()), no descriptor of its own but
//   the socket, and its standard output and error on /dev/null.
//
// A kernel without Landlock or seccomp runs the process with what it has; the program says so
// once (warnWhereMissing). A part the kernel has but refuses to set ends the process: it never
// decodes with less than the kernel offers.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quendra::imaging::decoder::sandbox {

// The Landlock version this kernel offers (0: none, or disabled at boot).
int landlockAbi();
// Whether this kernel filters system calls (seccomp).
bool seccompAvailable();

// The decoding process's exit status when a part of its lock-down the kernel offers could not be
// set: the program tells it as a decoder that cannot be started.
inline constexpr int kCouldNotLockDown = 70;
// A test's argument to the decoding process: skip the file rule, keep the filter.
inline constexpr char kWithoutFileRule[] = "--without-file-rule";

// The decoding process's side: locks the calling process down for good. Call it with one thread
// (a thread that exists already would keep the file-system rights). False when a part the kernel
// offers could not be set. fileRule false skips the file rule (a test's, see kWithoutFileRule).
bool lockDown(bool fileRule = true);

// The environment the program starts the decoding process with: nothing of the user's, only what
// it needs to run (no screen, UTF-8) and the sanitizers' options of a checked build.
QList<QByteArray> environment();

// The program's side: tells once per run, on the standard error, that this kernel lacks a part.
void warnWhereMissing();

// A self-check the decoding process runs on request inside its sandbox: each attempt and what the
// system answered (0 when it succeeded, else the error number).
struct Attempt {
    QString what;
    int error = 0;
};
struct SelfCheck {
    int landlock = 0;   // the Landlock version in force (0: none)
    int seccomp = 0;    // the process's seccomp mode (2: filtered)
    bool noNewPrivileges = false;
    int threads = 0;    // the process's threads when it locked itself down
    QList<Attempt> attempts;
    bool ok = false;    // the answer came and was whole
    int error(const QString& what) const;  // -1 when not attempted
};
// What the check attempts, given a file to open (the database), a folder of the user's (the home
// folder), and the path of a listening local socket.
struct SelfCheckTargets {
    QString database, home, socket;
};
QByteArray encode(const SelfCheckTargets& t);
// Run in the decoding process: attempts each forbidden thing with the targets encoded in `request`.
QByteArray runSelfCheck(const QByteArray& request);
SelfCheck decode(const QByteArray& answer);

}  // namespace quendra::imaging::decoder::sandbox
