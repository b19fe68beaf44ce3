#pragma once
// A wait that could hang (a process the program should have ended and did not) fails in its own
// time: a Deadline still alive after `ms` ends the test program with a failure naming what did
// not end, instead of leaving it to CTest's limit.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace quendra::test {

class Deadline {
public:
    Deadline(int ms, std::string what)
        : thread_([this, ms, what = std::move(what)] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return over_; })) {
                  std::fprintf(stderr, "FAILED: %s did not end within %d ms\n", what.c_str(), ms);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool over_ = false;
    std::thread thread_;  // (last: it starts once the rest is made)
};

}  // namespace quendra::test
