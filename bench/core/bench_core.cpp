// Tacts per second of the bare core on two looping drum programs: one without
// multiplication, one with it (its trace goes to /dev/null). No printer.
#include "vorn_cpu.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

constexpr std::uint64_t cmd(unsigned op, unsigned address, bool wholeWord = true)
{
    return (std::uint64_t(op) << 12) | (wholeWord ? 1ULL << 11 : 0) | address;
}

void load(VORN::CPU &cpu, const std::uint64_t *program, unsigned length)
{
    cpu.reset();
    cpu.clearStop();
    for (unsigned a = 0; a < length; ++a)
        cpu.drum[VORN::wordIndexOf(a)].setHalf(VORN::halfOf(a), program[a]);
    cpu.drum[100].bits = 1ULL << 33; // 0.25
    cpu.drum[101].bits = 0x5555555ULL; // a small positive fraction
    cpu.commandRegister = cmd(022, 0, false);
}

// Runs whole batches of tacts for at least `seconds`; returns tacts per second.
double measure(VORN::CPU &cpu, double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long long tacts = 0;
    double elapsed = 0;
    do {
        for (int i = 0; i < 1000; ++i)
            cpu.tact();
        tacts += 1000;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return tacts / elapsed;
}

} // namespace

int main()
{
    const auto cpu = std::make_unique<VORN::CPU>(nullptr);

    // Load, add, store, test, two conditional commands, subtract, jump back.
    const std::uint64_t plain[] = {
        cmd(002, 200),
        cmd(001, 202),
        cmd(016, 204),
        cmd(017, 204),
        cmd(023, 1, false),
        cmd(021, 0, false),
        cmd(003, 202),
        cmd(022, 0, false),
    };
    load(*cpu, plain, sizeof plain / sizeof *plain);
    const double plainRate = measure(*cpu, 2.0);

    // Load, multiply-add, multiply, store, jump back: two multiplications in five tacts.
    const std::uint64_t withMultiply[] = {
        cmd(002, 200),
        cmd(005, 202),
        cmd(006, 202),
        cmd(016, 204),
        cmd(022, 0, false),
    };
    load(*cpu, withMultiply, sizeof withMultiply / sizeof *withMultiply);
    std::ofstream devNull("/dev/null");
    std::streambuf *const previous = std::cout.rdbuf(devNull.rdbuf());
    const double multiplyRate = measure(*cpu, 2.0);
    std::cout.rdbuf(previous);

    std::printf("core, no multiplication:      %12.0f tacts/s\n", plainRate);
    std::printf(
        "core, 2 of 5 tacts multiply:  %12.0f tacts/s (trace to /dev/null)\n", multiplyRate);
    std::printf("run control needs 100 tacts/s\n");
    return 0;
}
