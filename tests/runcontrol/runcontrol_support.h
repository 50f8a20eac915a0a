// Helpers for the run-control and printer tests: a capture of Qt's message
// output, a printer that records (and can hold) its calls, a looping drum
// program and a watchdog for teardown.
#pragma once

#include "vorn_cpu.h"
#include "watchdog.h"

#include <QString>
#include <QStringList>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace RunTest {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Every Qt message of the process, from any thread, with the time it came.
class MessageLog
{
public:
    struct Entry
    {
        QtMsgType type;
        QString text;
        Clock::time_point time;
    };

    MessageLog()
    {
        instance() = this;
        previous = qInstallMessageHandler(&MessageLog::handler);
    }
    ~MessageLog()
    {
        qInstallMessageHandler(previous);
        instance() = nullptr;
    }

    std::vector<Entry> entries() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return all;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        all.clear();
    }
    // Entries of one type whose text starts with `prefix`.
    std::vector<Entry> matching(QtMsgType type, const QString &prefix) const
    {
        std::vector<Entry> result;
        for (const Entry &entry : entries())
            if (entry.type == type && entry.text.startsWith(prefix))
                result.push_back(entry);
        return result;
    }
    int count(QtMsgType type, const QString &prefix) const
    {
        return int(matching(type, prefix).size());
    }

private:
    static MessageLog *&instance()
    {
        static MessageLog *log = nullptr;
        return log;
    }
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        const auto now = Clock::now();
        if (MessageLog *log = instance()) {
            std::lock_guard<std::mutex> lock(log->mutex);
            log->all.push_back({ type, text, now });
        }
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
            std::abort();
        }
    }

    mutable std::mutex mutex;
    std::vector<Entry> all;
    QtMessageHandler previous = nullptr;
};

// A printer without Qt: records every call; while held, each call blocks
// until released. Plain std primitives, so ThreadSanitizer sees them.
class RecordingPrinter : public VORN::IPrintDevice
{
public:
    struct Call
    {
        bool command;
        std::uint16_t address;
        std::uint64_t value;
        Clock::time_point time;
    };

    void printWord(std::uint64_t word) override { record({ false, 0, word, Clock::now() }); }
    void printCommand(std::uint16_t address, std::uint64_t command) override
    {
        record({ true, address, command, Clock::now() });
    }

    // Called on the printing thread with each call, before it may block.
    std::function<void()> onCall;

    void hold()
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = true;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = false;
        changed.notify_all();
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(all.size());
    }
    int blockedCount() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return blocked;
    }
    std::vector<Call> calls() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return all;
    }

private:
    void record(const Call &call)
    {
        if (onCall)
            onCall();
        std::unique_lock<std::mutex> lock(mutex);
        all.push_back(call);
        ++blocked;
        changed.wait(lock, [this] { return !held; });
        --blocked;
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Call> all;
    bool held = false;
    int blocked = 0;
};

constexpr std::uint64_t command(unsigned op, unsigned address)
{
    return (std::uint64_t(op & 037) << 12) | (address & 03777);
}

// A program that never ends: half-word 0 a no-operation, half-word 1 a jump
// back to 0; every tact executes one of them and fetches the other. With the
// machine reset the command register holds a no-operation at address 0, so
// the first tact fetches half-word 1.
inline void loadLoop(VORN::CPU &cpu)
{
    VORN::CPUGuard guard(&cpu);
    cpu.reset();
    cpu.clearStop();
    cpu.stopAddress = 0;
    cpu.printMode = 0;
    cpu.drum[0].setHalf(1, command(000, 0));
    cpu.drum[0].setHalf(2, command(022, 0));
}

using ::withinTimeout;

} // namespace RunTest
