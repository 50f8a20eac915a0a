// A watchdog for calls that may hang on the calling thread itself (a
// destructor, a teardown): QTRY cannot time those out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Runs `body`; aborts the process with a message when it has not returned
// within `timeoutMs`, so that a hang fails the test instead of blocking CI.
template <typename Body> void withinTimeout(int timeoutMs, const char *what, Body body)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finished; })) {
            std::fprintf(stderr, "hang: %s did not finish within %d ms\n", what, timeoutMs);
            std::abort();
        }
    });
    body();
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    done.notify_all();
    watchdog.join();
}
