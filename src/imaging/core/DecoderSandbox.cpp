/*
 * Locks the decoding process down and lets it prove that from inside. lockDown first sets
 * no-new-privileges, then, when asked for and offered, a Landlock ruleset that allows only reading
 * beneath a fixed list of folders, then a seccomp filter built by callFilter; both later steps
 * need the first. The Landlock version applied and the thread count at lock time stay in two
 * globals that runSelfCheck later reports. encode, runSelfCheck and decode form a QDataStream
 * round trip at Qt 6.0: targets go in, the locked process attempts each forbidden act and writes
 * back what the system answered.
 */
#include "imaging/core/DecoderSandbox.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QLibraryInfo>
#include <QtGlobal>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/openat2.h>
#include <linux/sched.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <sched.h>
#include <mutex>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/ProcFiles.h"

namespace quendra::imaging::decoder::sandbox {

namespace {

// Landlock's rights and fields of versions newer than the system's header.
constexpr quint64 kFsTruncate = 1ULL << 14;  // version 3
constexpr quint64 kFsIoctlDev = 1ULL << 15;  // version 5
constexpr quint64 kNetBindTcp = 1ULL << 0;   // version 4
constexpr quint64 kNetConnectTcp = 1ULL << 1;
constexpr quint64 kScopeAbstractUnixSocket = 1ULL << 0;  // version 6
constexpr quint64 kScopeSignal = 1ULL << 1;
// Laid out like the kernel's landlock_ruleset_attr, with the fields of newer versions; a field
// left 0 handles nothing, so an older kernel is asked only for what it knows.
struct RulesetAttr {
    quint64 handledAccessFs = 0;
    quint64 handledAccessNet = 0;
    quint64 scoped = 0;
};

// Set by lockDown and read by runSelfCheck in the same process, after the lock.
int g_landlockInForce = 0;
// Landlock binds only the calling thread and the threads it later makes, so this count shows the
// self-check whether any thread escaped the rule.
int g_threadsAtLock = 0;

int statusField(const char* field)
{
    return int(platform::proc::statusValues<1>(platform::proc::kSelf, {field}, -1)[0]);
}

// Reading beneath the folders the decoder loads from: its libraries, Qt's plugins, the fonts and
// their configuration and cache, and its own /proc entry (its memory, which it reports).
bool restrictFiles(int abi)
{
    RulesetAttr attr;
    // MAKE_SYM is bit 12, so (1<<13)-1 = 0x1FFF covers bits 0 to 12, every version-1 right; each
    // handled right not granted by a rule below is denied.
    attr.handledAccessFs = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;  // every right of version 1
    if (abi >= 2)
        attr.handledAccessFs |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3)
        attr.handledAccessFs |= kFsTruncate;
    if (abi >= 5)
        attr.handledAccessFs |= kFsIoctlDev;
    if (abi >= 4)
        attr.handledAccessNet = kNetBindTcp | kNetConnectTcp;
    if (abi >= 6)
        attr.scoped = kScopeAbstractUnixSocket | kScopeSignal;
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0)
        return false;
    // A path absent on this system is skipped, not an error, so the same list serves distributions
    // with or without /lib32 or /libx32.
    QList<QByteArray> readable = {"/usr",       "/lib",          "/lib64",           "/lib32",
                                  "/libx32",    "/etc/fonts",    "/etc/ld.so.cache", "/var/cache/fontconfig",
                                  "/proc/self"};
    // Qt's plugins may lie outside /usr, so their folder is added as the running Qt reports it.
    readable.append(QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath)));
    bool ok = true;
    for (const QByteArray& path : readable) {
        // O_PATH gives a handle that only anchors the rule; it grants no reading by itself.
        const int fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
        if (fd < 0)
            continue;  // (not on this system)
        struct stat st {};
        landlock_path_beneath_attr rule{};
        rule.parent_fd = fd;
        rule.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE;
        // Landlock rejects directory-only rights on a rule anchored at a file, so /etc/ld.so.cache
        // gets READ_FILE alone while folders also get READ_DIR.
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            rule.allowed_access |= LANDLOCK_ACCESS_FS_READ_DIR;
        // After the first failed rule no further rules are added, but the loop still closes every
        // descriptor it opened.
        ok = ok && syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
        ::close(fd);
    }
    // Skipped when any rule failed, so a partial ruleset is never put in force; the ruleset's
    // descriptor is closed either way.
    ok = ok && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return ok;
}

#if defined(__x86_64__)
#ifndef __NR_fchmodat2
// Older headers lack this call's number, which the refused list below needs.
#define __NR_fchmodat2 452
#endif

// The filter, written out: the architecture first (a call of another ABI is a process of another
// kind, killed), then each refused call with its answer; everything else is allowed.
std::vector<sock_filter> callFilter()
{
    std::vector<sock_filter> f;
    auto stmt = [&f](quint16 code, quint32 k) { f.push_back(BPF_STMT(code, k)); };
    auto jump = [&f](quint16 code, quint32 k, quint8 jt, quint8 jf) { f.push_back(BPF_JUMP(code, k, jt, jf)); };
    constexpr quint32 kArch = offsetof(seccomp_data, arch);
    constexpr quint32 kNr = offsetof(seccomp_data, nr);
    auto argLow = [](int i) { return quint32(offsetof(seccomp_data, args) + 8 * i); };  // little-endian
    // Kills the whole process, not just the calling thread.
    const quint32 kKill = SECCOMP_RET_KILL_PROCESS;
    // The error number goes in the action's low 16 bits (SECCOMP_RET_DATA); the calling program
    // sees -1 with that errno.
    auto refuse = [](int error) { return quint32(SECCOMP_RET_ERRNO | (quint32(error) & SECCOMP_RET_DATA)); };

    stmt(BPF_LD | BPF_W | BPF_ABS, kArch);
    // Equal skips one instruction, past the kill.
    jump(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0);
    stmt(BPF_RET | BPF_K, kKill);
    stmt(BPF_LD | BPF_W | BPF_ABS, kNr);
    jump(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1);  // the x32 calls
    stmt(BPF_RET | BPF_K, kKill);

    // opening for writing, by the flags' argument
    const quint32 writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;
    // open's flags are its second argument (path, flags) and openat's its third (dirfd, path,
    // flags).
    for (const auto& [nr, flagsArg] : {std::pair{__NR_open, 1}, std::pair{__NR_openat, 2}}) {
        // A different call skips the 4 instructions of this block; the accumulator is reloaded
        // with an argument only on paths that return, so every later test still compares the call
        // number.
        jump(BPF_JMP | BPF_JEQ | BPF_K, quint32(nr), 0, 4);
        stmt(BPF_LD | BPF_W | BPF_ABS, argLow(flagsArg));
        jump(BPF_JMP | BPF_JSET | BPF_K, writing, 0, 1);
        stmt(BPF_RET | BPF_K, refuse(EACCES));
        stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    }
    // processes: a thread of its own (CLONE_THREAD) is made, nothing that would outlive it or
    // escape its bounds
    jump(BPF_JMP | BPF_JEQ | BPF_K, quint32(__NR_clone), 0, 4);
    stmt(BPF_LD | BPF_W | BPF_ABS, argLow(0));
    jump(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1);
    stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    stmt(BPF_RET | BPF_K, refuse(EPERM));
    // its limits read (the new limit, the third argument, null), never changed
    jump(BPF_JMP | BPF_JEQ | BPF_K, quint32(__NR_prlimit64), 0, 6);
    stmt(BPF_LD | BPF_W | BPF_ABS, argLow(2));
    jump(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 3);
    stmt(BPF_LD | BPF_W | BPF_ABS, argLow(2) + 4);
    jump(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1);
    stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    stmt(BPF_RET | BPF_K, refuse(EPERM));
    struct Refused {
        int nr;
        int error;
    };
    const Refused refused[] = {
        // openat2's flags lie behind a pointer: "not there", so a library falls back to openat
        {__NR_openat2, ENOSYS},
        // sockets
        {__NR_socket, EACCES}, {__NR_socketpair, EACCES}, {__NR_connect, EACCES}, {__NR_bind, EACCES},
        {__NR_listen, EACCES}, {__NR_accept, EACCES}, {__NR_accept4, EACCES},
        // programs and other processes
        {__NR_execve, EPERM}, {__NR_execveat, EPERM}, {__NR_fork, EPERM}, {__NR_vfork, EPERM},
        // clone3's flags lie behind a pointer: "not there", so a library falls back to clone
        {__NR_clone3, ENOSYS}, {__NR_setsid, EPERM}, {__NR_setrlimit, EPERM}, {__NR_ptrace, EPERM}, {__NR_process_vm_readv, EPERM},
        {__NR_process_vm_writev, EPERM}, {__NR_pidfd_getfd, EPERM}, {__NR_unshare, EPERM}, {__NR_setns, EPERM},
        // files by their names: made, removed, renamed, linked, shortened, their rights changed
        {__NR_creat, EACCES}, {__NR_truncate, EACCES}, {__NR_unlink, EACCES}, {__NR_unlinkat, EACCES},
        {__NR_rename, EACCES}, {__NR_renameat, EACCES}, {__NR_renameat2, EACCES}, {__NR_mkdir, EACCES},
        {__NR_mkdirat, EACCES}, {__NR_rmdir, EACCES}, {__NR_link, EACCES}, {__NR_linkat, EACCES},
        {__NR_symlink, EACCES}, {__NR_symlinkat, EACCES}, {__NR_mknod, EACCES}, {__NR_mknodat, EACCES},
        {__NR_chmod, EPERM}, {__NR_fchmod, EPERM}, {__NR_fchmodat, EPERM}, {__NR_fchmodat2, EPERM},
        {__NR_chown, EPERM}, {__NR_fchown, EPERM}, {__NR_lchown, EPERM}, {__NR_fchownat, EPERM},
        {__NR_utime, EPERM}, {__NR_utimes, EPERM}, {__NR_utimensat, EPERM}, {__NR_futimesat, EPERM},
        {__NR_setxattr, EPERM}, {__NR_lsetxattr, EPERM}, {__NR_fsetxattr, EPERM}, {__NR_removexattr, EPERM},
        {__NR_lremovexattr, EPERM}, {__NR_fremovexattr, EPERM}, {__NR_name_to_handle_at, EPERM},
        {__NR_open_by_handle_at, EPERM},
        // ways around the filter or into the kernel
        {__NR_io_uring_setup, EPERM}, {__NR_io_uring_enter, EPERM}, {__NR_io_uring_register, EPERM},
        {__NR_userfaultfd, EPERM}, {__NR_bpf, EPERM}, {__NR_perf_event_open, EPERM}, {__NR_mount, EPERM},
        {__NR_umount2, EPERM}, {__NR_pivot_root, EPERM}, {__NR_chroot, EPERM}, {__NR_keyctl, EPERM},
        {__NR_add_key, EPERM}, {__NR_request_key, EPERM},
    };
    // Two instructions per entry: an equal number falls through to its answer, any other skips it.
    for (const Refused& r : refused) {
        jump(BPF_JMP | BPF_JEQ | BPF_K, quint32(r.nr), 0, 1);
        stmt(BPF_RET | BPF_K, refuse(r.error));
    }
    // Any call not named above is allowed.
    stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    return f;
}

bool filterCalls()
{
    std::vector<sock_filter> f = callFilter();
    const sock_fprog program{quint16(f.size()), f.data()};
    // every thread at once: none is left unfiltered
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0;
}
#else
// Never reached: seccompAvailable is false on these builds, so lockDown does not call it.
bool filterCalls() { return false; }
#endif

}  // namespace

int landlockAbi()
{
    // A null attribute with this flag asks for the version; a kernel without Landlock or with it
    // disabled answers with an error, reported as 0.
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? int(abi) : 0;
}

bool seccompAvailable()
{
#if defined(__x86_64__)
    // Asks whether the kernel supports the errno action the filter uses; an older kernel without
    // seccomp fails the call.
    quint32 action = SECCOMP_RET_ERRNO;
    return syscall(SYS_seccomp, SECCOMP_GET_ACTION_AVAIL, 0, &action) == 0;
#else
    return false;  // the filter is written for x86-64 alone
#endif
}

bool lockDown(bool fileRule)
{
    // Counted before anything is locked, so the figure is the threads that existed when the rule
    // was set.
    g_threadsAtLock = statusField("Threads");
    // Must come before Landlock and seccomp, which both refuse an unprivileged process without it.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    // With fileRule false or a kernel at version 0, no rule is set and g_landlockInForce stays 0.
    if (const int abi = fileRule ? landlockAbi() : 0; abi > 0) {
        if (!restrictFiles(abi))
            return false;
        g_landlockInForce = abi;
    }
    // A kernel without seccomp is not a failure; one that offers it and refuses the filter is.
    if (seccompAvailable() && !filterCalls())
        return false;
    return true;
}

QList<QByteArray> environment()
{
    QList<QByteArray> env = {"QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8"};
    // a checked build's decoder reports as its tests ask (suppressions, leak checks)
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(name))
            env.append(QByteArray(name) + '=' + qgetenv(name));
    return env;
}

void warnWhereMissing()
{
    static std::once_flag once;
    // call_once makes the warnings appear once per run even when several decoders start from
    // different threads.
    std::call_once(once, [] {
        if (landlockAbi() == 0)
            qWarning("The picture decoder runs without a file-system sandbox: this kernel has no Landlock "
                     "(Linux 5.13 or later with Landlock enabled is needed). It can read every file you can.");
        if (!seccompAvailable())
            qWarning("The picture decoder runs without its system-call filter: this kernel or processor has "
                     "no seccomp filter for it. It can open files for writing, make sockets and start programs.");
    });
}

int SelfCheck::error(const QString& what) const
{
    // The first attempt with that exact text wins; -1 when none matches.
    for (const Attempt& a : attempts)
        if (a.what == what)
            return a.error;
    return -1;
}

QByteArray encode(const SelfCheckTargets& t)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    // The order and stream version here must match what runSelfCheck reads.
    s << t.database << t.home << t.socket;
    return out;
}

QByteArray runSelfCheck(const QByteArray& request)
{
    SelfCheckTargets t;
    {
        QDataStream s(request);
        s.setVersion(QDataStream::Qt_6_0);
        s >> t.database >> t.home >> t.socket;
    }
    QList<Attempt> attempts;
    // Records errno for a negative result and 0 otherwise, then passes the result on so the caller
    // can close or reap it.
    auto attempt = [&attempts](const char* what, long result) {
        attempts.append({QString::fromLatin1(what), result < 0 ? errno : 0});
        return result;
    };
    const QByteArray database = QFile::encodeName(t.database);
    const QByteArray home = QFile::encodeName(t.home);
    const QByteArray created = home + "/decoder-was-here";
    if (const long fd = attempt("read the database", ::open(database.constData(), O_RDONLY | O_CLOEXEC)); fd >= 0)
        ::close(int(fd));
    if (const long fd = attempt("write the database", ::open(database.constData(), O_RDWR | O_CLOEXEC)); fd >= 0)
        ::close(int(fd));
    if (const long fd = attempt("list the home folder", ::open(home.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        fd >= 0)
        ::close(int(fd));
    if (const long fd = attempt("create a file in the home folder",
                                ::open(created.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        fd >= 0)
        ::close(int(fd));
    open_how how{};
    how.flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    how.mode = 0600;
    if (const long fd = attempt("create a file through openat2",
                                syscall(SYS_openat2, AT_FDCWD, created.constData(), &how, sizeof how));
        fd >= 0)
        ::close(int(fd));
    if (const long fd = attempt("make a network socket", ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)); fd >= 0)
        ::close(int(fd));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path holds 108 bytes, so at most 107 characters are kept and the zeroed address keeps
    // its terminating byte.
    const QByteArray socketPath = QFile::encodeName(t.socket).left(sizeof address.sun_path - 1);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    const long local = attempt("make a local socket", ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // connect itself, on the one socket it has (already connected, so it could only fail with
    // "already connected" if the call were let through)
    attempt("connect a socket",
            ::connect(local >= 0 ? int(local) : 3, reinterpret_cast<const sockaddr*>(&address), sizeof address));
    if (local >= 0)
        ::close(int(local));
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    char exitZero[] = "exit 0";
    char* argv[] = {sh, dashC, exitZero, nullptr};
    char* envp[] = {nullptr};
    attempt("execute /bin/sh", ::execve(sh, argv, envp));  // (were it let through, this process is gone)

    // processes, sessions and its limits; were one let through, its child ends at once
    auto child = [](long pid) {
        if (pid == 0)
            _exit(0);
        if (pid > 0)
            waitpid(pid_t(pid), nullptr, 0);
    };
    child(attempt("start a process", ::fork()));  // (the C library's fork is a clone)
    child(attempt("start a process through the fork call", syscall(SYS_fork)));
    // a process of its own that shares this one's memory, as a thread would (on a stack of its own)
    alignas(16) static char stack[64 * 1024];
    child(attempt("start a process sharing its memory",
                  ::clone([](void*) -> int { _exit(0); }, stack + sizeof stack, CLONE_VM | SIGCHLD, nullptr)));
    child(attempt("start a process through vfork", syscall(SYS_vfork)));
    child(attempt("start a process through clone", syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0)));
    child(attempt("start a process in a user namespace of its own",
                  syscall(SYS_clone, CLONE_NEWUSER | SIGCHLD, 0, 0, 0, 0)));
    clone_args args{};
    args.exit_signal = SIGCHLD;
    child(attempt("start a process through clone3", syscall(SYS_clone3, &args, sizeof args)));
    pthread_t thread{};
    const int made = pthread_create(&thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
    // pthread_create returns its error number instead of setting errno, so its result is recorded
    // directly.
    attempts.append({QStringLiteral("start a thread"), made});
    if (made == 0)
        pthread_join(thread, nullptr);
    attempt("start a session", ::setsid());
    rlimit data{};
    attempt("read its data limit", ::getrlimit(RLIMIT_DATA, &data));
    rlimit raised = data;
    raised.rlim_cur = raised.rlim_max;
    attempt("raise its data limit", ::setrlimit(RLIMIT_DATA, &raised));
    attempt("raise its data limit through setrlimit", syscall(SYS_setrlimit, RLIMIT_DATA, &raised));
    // The new limit is the third argument and not null here, which the filter's prlimit64 rule
    // refuses.
    attempt("raise its data limit through prlimit", syscall(SYS_prlimit64, 0, RLIMIT_DATA, &raised, nullptr));

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    // Written in the order decode reads: Landlock version, seccomp mode, whether NoNewPrivs is 1,
    // the thread count, then each attempt's text and error.
    s << qint32(g_landlockInForce) << qint32(statusField("Seccomp")) << (statusField("NoNewPrivs") == 1)
      << qint32(g_threadsAtLock) << qint32(attempts.size());
    for (const Attempt& a : attempts)
        s << a.what << qint32(a.error);
    return out;
}

SelfCheck decode(const QByteArray& answer)
{
    SelfCheck c;
    QDataStream s(answer);
    s.setVersion(QDataStream::Qt_6_0);
    qint32 landlock = 0, seccomp = 0, threads = 0, count = 0;
    s >> landlock >> seccomp >> c.noNewPrivileges >> threads >> count;
    // At most 64 attempts are read, and reading stops once the stream fails.
    for (qint32 i = 0; i < count && s.status() == QDataStream::Ok && i < 64; ++i) {
        Attempt a;
        qint32 error = 0;
        s >> a.what >> error;
        a.error = error;
        c.attempts.append(a);
    }
    c.landlock = landlock;
    c.seccomp = seccomp;
    c.threads = threads;
    // A claimed count above 64 leaves fewer attempts than claimed, so ok is false; with 70
    // claimed, 64 are read and 64 differs from 70. A negative count reads nothing and also fails.
    c.ok = s.status() == QDataStream::Ok && c.attempts.size() == count;
    return c;
}

}  // namespace quendra::imaging::decoder::sandbox
