// Helpers shared by the core tests: value builders, a quiet CPU, a recording
// printer and a capture of standard output.
#pragma once

#include "vorn_cpu.h"

#include <QtTest>

#include <atomic>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace CoreTest {

using VORN::Fraction;
using VORN::ModOnesComplement;

constexpr std::uint64_t valueMask = ModOnesComplement::valueMask;
constexpr std::uint64_t signBits = ModOnesComplement::signBits;
constexpr std::uint64_t minusZero = valueMask | signBits;
constexpr std::uint64_t half = 1ULL << 34; // 0.5
constexpr std::uint64_t quarter = 1ULL << 33; // 0.25
constexpr std::uint64_t threeQuarters = 3ULL << 33;
constexpr std::uint64_t maxMagnitude = (1ULL << 35) - 1;

// Sign-magnitude fraction bits.
constexpr std::uint64_t frac(bool negative, std::uint64_t magnitude)
{
    return (negative ? Fraction::signBit : 0) | magnitude;
}

// Adder form of sign and magnitude, computed independently of the core.
constexpr std::uint64_t form(bool negative, std::uint64_t magnitude)
{
    return negative ? (~magnitude & valueMask) | signBits : magnitude;
}

// A command half-word.
constexpr std::uint64_t cmd(
    unsigned op, unsigned address, bool wholeWord = false, bool sign = false)
{
    return (sign ? 1ULL << 17 : 0) | (std::uint64_t(op & 037) << 12) | (wholeWord ? 1ULL << 11 : 0)
        | (address & 03777);
}

// A drum word from its two half-words.
constexpr std::uint64_t word(std::uint64_t left, std::uint64_t right)
{
    return (left << 18) | right;
}

// A machine with no noise left from power-on: reset, running, all settings 0.
inline std::unique_ptr<VORN::CPU> quietCpu(VORN::IPrintDevice *printer = nullptr)
{
    auto cpu = std::make_unique<VORN::CPU>(printer);
    cpu->reset();
    cpu->clearStop();
    cpu->multiplierRegister.bits = 0;
    cpu->extraRegister = 0;
    cpu->extraAdder = 0;
    return cpu;
}

// True if another thread can take the CPU lock now. try_lock may fail
// spuriously, so a held lock is only concluded after many failures.
inline bool lockIsFree(std::mutex &mutex)
{
    std::atomic<bool> free { false };
    std::thread probe([&] {
        for (int attempt = 0; attempt < 1000 && !free; ++attempt) {
            if (mutex.try_lock()) {
                mutex.unlock();
                free = true;
            }
        }
    });
    probe.join();
    return free;
}

// Records every print call, and whether the CPU lock was free meanwhile.
class RecordingPrinter : public VORN::IPrintDevice
{
public:
    struct Call
    {
        bool isCommand;
        std::uint16_t address;
        std::uint64_t value;
        bool lockFree;
    };

    VORN::CPU *cpu = nullptr;
    std::vector<Call> calls;

    void printWord(std::uint64_t word) override
    {
        calls.push_back({ false, 0, word, cpu ? lockIsFree(cpu->mutex) : true });
    }
    void printCommand(std::uint16_t address, std::uint64_t command) override
    {
        calls.push_back({ true, address, command, cpu ? lockIsFree(cpu->mutex) : true });
    }
};

// Swaps std::cout's buffer for a string while alive, counting the flushes.
class CoutCapture
{
public:
    CoutCapture()
        : previous(std::cout.rdbuf(&buffer))
    {
    }
    ~CoutCapture() { std::cout.rdbuf(previous); }
    CoutCapture(const CoutCapture &) = delete;
    CoutCapture &operator=(const CoutCapture &) = delete;

    std::string text() const { return buffer.str(); }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream in(buffer.str());
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
    int flushes() const { return buffer.syncs; }

private:
    struct CountingBuffer : std::stringbuf
    {
        int syncs = 0;
        int sync() override
        {
            ++syncs;
            return std::stringbuf::sync();
        }
    };
    CountingBuffer buffer;
    std::streambuf *previous;
};

inline QString octal(std::uint64_t value)
{
    return QStringLiteral("0%1").arg(value, 0, 8);
}

} // namespace CoreTest

// Failure messages show machine values in octal.
#define CORE_COMPARE_OCT(actual, expected)                                                         \
    do {                                                                                           \
        const std::uint64_t a_ = (actual), e_ = (expected);                                        \
        QVERIFY2(a_ == e_,                                                                         \
            qPrintable(                                                                            \
                QStringLiteral("%1: %2, expected %3")                                              \
                    .arg(QStringLiteral(#actual), CoreTest::octal(a_), CoreTest::octal(e_))));     \
    } while (false)
