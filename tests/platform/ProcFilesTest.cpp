// What the watchers (the decoder's watchdog, the scanner's wait for its driver's threads) read of
// a process or a thread, against the system's own figures.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <iterator>
#include <thread>

#include "MemoryPeak.h"
#include "platform/ProcFiles.h"

using namespace quendra;
namespace proc = quendra::platform::proc;

namespace {

double usedSeconds(int who)
{
    rusage r{};
    getrusage(who, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void spinUntil(int who, double seconds)
{
    volatile double x = 1.0001;
    while (usedSeconds(who) < seconds)
        x = x * 1.0000001 + 0.5;
}

}  // namespace

// A process's CPU time as getrusage gives it, though its name holds blanks and brackets (the
// fields are counted after the last one); its memory as the status file gives it; a field or a
// process that is not there reads as nothing.
TEST(ProcFiles, AProcesssCpuTimeAndMemoryAreTheSystemsOwn)
{
    char name[16] = {};
    ASSERT_EQ(prctl(PR_GET_NAME, name), 0);
    ASSERT_EQ(prctl(PR_SET_NAME, "a) 1 2 (b"), 0);  // (the main thread's name is the process's)
    struct NameBack {
        const char* name;
        ~NameBack() { prctl(PR_SET_NAME, name); }
    } back{name};

    const double from = usedSeconds(RUSAGE_SELF);
    spinUntil(RUSAGE_SELF, from + 0.3);
    const double mine = usedSeconds(RUSAGE_SELF);
    // (the file counts in clock ticks, a hundredth of a second)
    EXPECT_NEAR(proc::cpuSeconds(proc::kSelf), mine, 0.05);
    EXPECT_NEAR(proc::cpuSeconds(getpid()), mine, 0.05);
    EXPECT_EQ(proc::stat(getpid()).state, 'R');  // (it is reading its own file)

    const auto [rss, hwm, none] = proc::statusBytes<3>(getpid(), {"VmRSS", "VmHWM", "NoSuchField"});
    const qint64 rssKb = test::statusKb("VmRSS");
    ASSERT_GT(rssKb, 0);
    EXPECT_NEAR(double(rss), double(rssKb) * 1024, 4.0 * 1024 * 1024);
    EXPECT_GE(hwm, rss);
    EXPECT_EQ(none, 0);
    EXPECT_GE(proc::statusBytes<1>(proc::kSelf, {"VmHWM"})[0], hwm);  // (the mark only rises)
    // a count as the file gives it, not in bytes; a field not there as the caller says
    const auto tasks = std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                     std::filesystem::directory_iterator());
    const auto [threads, absent] = proc::statusValues<2>(proc::kSelf, {"Threads", "NoSuchField"}, -1);
    EXPECT_EQ(threads, tasks);
    EXPECT_EQ(absent, -1);

    const qint64 nobody = qint64(1) << 30;  // (beyond the largest process number Linux gives)
    EXPECT_EQ(proc::statusBytes<1>(nobody, {"VmRSS"})[0], 0);
    EXPECT_EQ(proc::cpuSeconds(nobody), 0.0);
    EXPECT_FALSE(proc::stat(nobody).read);
}

// A thread of ours: running while it spins, with its own CPU time; asleep while it waits; gone
// once it has ended.
TEST(ProcFiles, AThreadIsRunningAsleepOrGoneWithItsOwnCpuTime)
{
    std::atomic<int> phase{0};
    std::atomic<pid_t> id{0};
    std::atomic<double> spent{0};
    std::thread worker([&] {
        id = pid_t(syscall(SYS_gettid));
        spinUntil(RUSAGE_THREAD, 0.3);
        spent = usedSeconds(RUSAGE_THREAD);
        phase = 1;
        volatile double x = 1.0001;
        while (phase == 1)  // spinning, looked at from outside
            x = x * 1.0000001 + 0.5;
        while (phase == 2)  // asleep
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    while (phase == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string name = "task/" + std::to_string(id.load()) + "/stat";

    proc::Stat s = proc::stat(proc::kSelf, name.c_str());
    EXPECT_TRUE(s.read);
    EXPECT_EQ(s.state, 'R');
    EXPECT_GE(proc::ticksToMs(s.cpuTicks), qint64(spent * 1000) - 20);
    EXPECT_LT(proc::ticksToMs(s.cpuTicks), qint64(usedSeconds(RUSAGE_SELF) * 1000) + 20);

    phase = 2;
    bool slept = false;
    for (int i = 0; i < 400 && !slept; ++i) {  // (within two seconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        slept = proc::stat(proc::kSelf, name.c_str()).state == 'S';
    }
    EXPECT_TRUE(slept);

    phase = 3;
    worker.join();
    // (a joined thread's entry goes a moment after the join returns: the kernel wakes the joiner
    // before it has quite ended the thread)
    bool gone = false;
    for (int i = 0; i < 400 && !gone; ++i) {
        gone = !proc::stat(proc::kSelf, name.c_str()).read;
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(gone);
}
