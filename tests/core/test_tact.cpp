// The tact: execute, φ, fetch, the stop address, the φ rules and printing.
#include "core_support.h"

using namespace CoreTest;

namespace {

constexpr std::uint64_t overflowPlus = ModOnesComplement::lowSignBit; // 0.5 + 0.5
constexpr std::uint64_t overflowMinus = ModOnesComplement::highSignBit | 5;
// Half addresses take bits 0-10 (0 to 2047), so bit 11 is free to switch the comparison on in the
// same 16-bit value.
constexpr std::uint16_t stopEnable = 1 << 11;

// Puts `command` at half address `address`.
void put(VORN::CPU &cpu, unsigned address, std::uint64_t command)
{
    // Even addresses are left halves and odd ones right halves: 612 and 613 are the two halves of
    // word 306. The other half of the word is left as it was.
    cpu.drum[VORN::wordIndexOf(address)].setHalf(VORN::halfOf(address), command);
}

} // namespace

// Most tests put a command in the command register, place the counter one half address before the
// target and call tact(). That runs the command, derives φ from the adder, fetches from the
// advanced counter, then compares the stop address and applies the φ rules. A freshly fetched
// command has not run yet, which is why the checks can look at it in the register.
class TestTact : public QObject
{
    Q_OBJECT

private slots:
    void fetchesBothHalves_data()
    {
        QTest::addColumn<int>("pc");
        QTest::newRow("0: left of word 0") << 0;
        QTest::newRow("1: right of word 0") << 1;
        QTest::newRow("612: left of word 306") << 612;
        QTest::newRow("613: right of word 306") << 613;
        QTest::newRow("2046: left of word 1023") << 2046;
    }
    void fetchesBothHalves()
    {
        QFETCH(int, pc);
        const auto cpu = quietCpu();
        // Distinct commands in every half around the target.
        for (unsigned a = 0; a < 2048; ++a)
            put(*cpu, a, cmd(a % 32, a, a & 1, a & 2));
        cpu->commandRegister = cmd(000, 0);
        // The nop advances the counter before the fetch, so the test starts one half address
        // early. For target 0 that is 2047, which also covers the wrap.
        cpu->programCounter = pc - 1 < 0 ? 2047 : pc - 1;
        QVERIFY(cpu->tact());
        QCOMPARE(int(cpu->programCounter), pc);
        // For 613 this is operation 5 (613 % 32) at address 613, with the whole-word flag 1 and
        // the sign 0.
        CORE_COMPARE_OCT(cpu->commandRegister, cmd(pc % 32, pc, pc & 1, pc & 2));
    }

    // 2047 loads the right half of word 1023; advancing from it gives 0 and
    // leaves the operation code that shares its 16 bits alone.
    void programCounterWraps()
    {
        const auto cpu = quietCpu();
        // The left half holds another command, 022 5, so loading the wrong half of the last word
        // cannot pass.
        cpu->drum[1023].bits = word(cmd(022, 5), cmd(017, 3));
        cpu->drum[0].bits = word(cmd(023, 4), 0);
        cpu->commandRegister = cmd(000, 0);
        cpu->programCounter = 2046;
        QVERIFY(cpu->tact());
        QCOMPARE(int(cpu->programCounter), 2047);
        CORE_COMPARE_OCT(cpu->commandRegister, cmd(017, 3));
        QVERIFY(cpu->tact());
        QCOMPARE(int(cpu->programCounter), 0);
        // The code is still that of the command just run; the fetched 023 replaces it only when it
        // is executed.
        QCOMPARE(int(cpu->operationCode), 017);
        CORE_COMPARE_OCT(cpu->commandRegister, cmd(023, 4));
    }

    void stopAddress_data()
    {
        QTest::addColumn<int>("stopAddress");
        QTest::addColumn<bool>("stops");
        QTest::newRow("enabled, matching") << int(stopEnable | 11) << true;
        QTest::newRow("enabled, other address") << int(stopEnable | 13) << false;
        // 11 is the address that gets fetched, but without bit 11 it must not stop the machine.
        // The next row does the same with every address bit set.
        QTest::newRow("disabled, matching") << 11 << false;
        QTest::newRow("disabled, all address bits") << 03777 << false;
    }
    void stopAddress()
    {
        QFETCH(int, stopAddress);
        QFETCH(bool, stops);
        const auto cpu = quietCpu();
        put(*cpu, 11, cmd(001, 40, true)); // add word 20
        put(*cpu, 12, cmd(000, 0));
        cpu->drum[20].bits = quarter;
        cpu->stopAddress = static_cast<std::uint16_t>(stopAddress);
        cpu->commandRegister = cmd(000, 0);
        cpu->programCounter = 10;

        // tact() reports whether the machine may go on, so a stop makes it return false even
        // though its command was executed.
        QCOMPARE(cpu->tact(), !stops);
        QCOMPARE(cpu->isStopped(), stops);
        QCOMPARE(int(cpu->programCounter), 11);
        CORE_COMPARE_OCT(cpu->commandRegister, cmd(001, 40, true));
        // Still 0: the stop comes after the fetch and before the fetched addition runs.
        QCOMPARE(cpu->adder.bits, 0ULL);

        // Started again: the stopped-at command runs, the next fetch goes on.
        cpu->clearStop();
        QVERIFY(cpu->tact());
        CORE_COMPARE_OCT(cpu->adder.bits, quarter);
        QCOMPARE(int(cpu->programCounter), 12);
    }

    // φ rules with the adder in overflow before the fetch from half address 5.
    void phiRules_data()
    {
        QTest::addColumn<quint64>("adder");
        QTest::addColumn<bool>("blockPhi");
        QTest::addColumn<bool>("stopOnPhi");
        // φ is expected to be set even in the blocked rows: blockPhi suppresses the reaction to an
        // overflow, not the flag.
        QTest::addColumn<bool>("phi");
        QTest::addColumn<int>("pc");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("no overflow")
            << quint64(form(true, 3)) << false << false << false << 5 << false;
        QTest::newRow("no overflow, stop on phi")
            << quint64(minusZero) << false << true << false << 5 << false;
        QTest::newRow("skip") << quint64(overflowPlus) << false << false << true << 6 << false;
        QTest::newRow("skip, negative overflow")
            << quint64(overflowMinus) << false << false << true << 6 << false;
        QTest::newRow("stop") << quint64(overflowPlus) << false << true << true << 5 << true;
        QTest::newRow("blocked") << quint64(overflowPlus) << true << false << true << 5 << false;
        QTest::newRow("blocked beats stop")
            << quint64(overflowMinus) << true << true << true << 5 << false;
    }
    void phiRules()
    {
        QFETCH(quint64, adder);
        QFETCH(bool, blockPhi);
        QFETCH(bool, stopOnPhi);
        QFETCH(bool, phi);
        QFETCH(int, pc);
        QFETCH(bool, stopped);
        const auto cpu = quietCpu();
        put(*cpu, 5, cmd(017, 7));
        // Differs from the command at 5, so a fetch made after the skip instead of before it would
        // be seen in the command register.
        put(*cpu, 6, cmd(022, 0));
        cpu->adder.bits = adder;
        cpu->blockPhi = blockPhi;
        cpu->stopOnPhi = stopOnPhi;
        cpu->commandRegister = cmd(000, 0);
        cpu->programCounter = 4;

        QCOMPARE(cpu->tact(), !stopped);
        QCOMPARE(bool(cpu->status & 2), phi);
        // A skip moves the counter from 5 to 6 with the command from 5 already loaded. That
        // command's own advance then leads to 7, so it is the half-word at 6 that never runs.
        QCOMPARE(int(cpu->programCounter), pc);
        QCOMPARE(cpu->isStopped(), stopped);
        CORE_COMPARE_OCT(cpu->commandRegister, cmd(017, 7)); // always the command at 5
        CORE_COMPARE_OCT(cpu->adder.bits, adder);
    }

    // φ comes from the adder after the operation: an overflowing addition
    // skips the half-word after the next command, and φ clears once the
    // adder is back in range.
    void phiFollowsTheAdder()
    {
        const auto cpu = quietCpu();
        // Word 30 is half address 60, the operand of both the addition and the subtraction.
        cpu->drum[30].bits = half;
        put(*cpu, 1, cmd(001, 60, true)); // add 0.5: overflow
        put(*cpu, 2, cmd(003, 60, true)); // subtract 0.5: back to 0.5
        put(*cpu, 3, cmd(022, 100)); // skipped
        put(*cpu, 4, cmd(022, 200));
        cpu->adder.bits = half;
        cpu->commandRegister = cmd(000, 0);
        cpu->programCounter = 0;

        QVERIFY(cpu->tact()); // nop, fetch 1
        QVERIFY(cpu->tact()); // add: overflow; fetch 2, skip
        // Bit 1 of status is φ; bit 0, which is ω, is masked out because the addition writes it as
        // well.
        QCOMPARE(int(cpu->status & 2), 2);
        CORE_COMPARE_OCT(cpu->adder.bits, overflowPlus);
        QCOMPARE(int(cpu->programCounter), 3);
        CORE_COMPARE_OCT(cpu->commandRegister, cmd(003, 60, true));
        QVERIFY(cpu->tact()); // subtract; fetch 4
        QCOMPARE(int(cpu->status & 2), 0);
        // The overflowing pattern still holds the full sum, so taking 0.5 away gives exactly 0.5
        // again and nothing has to be reset by hand.
        CORE_COMPARE_OCT(cpu->adder.bits, half);
        QCOMPARE(int(cpu->programCounter), 4);
        CORE_COMPARE_OCT(cpu->commandRegister, cmd(022, 200));
    }

    // A matching stop address while φ skips: stopped, and the skip still happens.
    void stopAddressWhilePhiSkips()
    {
        const auto cpu = quietCpu();
        put(*cpu, 5, cmd(017, 7));
        cpu->adder.bits = overflowPlus;
        // The comparison has to use the address fetched from, 5. After the skip the counter is 6
        // and would no longer match.
        cpu->stopAddress = stopEnable | 5;
        cpu->commandRegister = cmd(000, 0);
        cpu->programCounter = 4;
        QVERIFY(!cpu->tact());
        QVERIFY(cpu->isStopped());
        QCOMPARE(int(cpu->programCounter), 6);
        CORE_COMPARE_OCT(cpu->commandRegister, cmd(017, 7));
    }

    // With stopOnPhi every fetch stops again while the overflow lasts.
    void stopOnPhiRepeats()
    {
        const auto cpu = quietCpu();
        put(*cpu, 0, cmd(000, 0));
        put(*cpu, 1, cmd(000, 0));
        cpu->adder.bits = overflowMinus;
        cpu->stopOnPhi = true;
        cpu->commandRegister = cmd(000, 0);
        cpu->programCounter = 0;
        for (int i = 0; i < 3; ++i) {
            // Each pass ends with the machine stopped, so the stop is cleared before the next tact
            // to see it set afresh.
            cpu->clearStop();
            QVERIFY(!cpu->tact());
            QCOMPARE(int(cpu->programCounter), i + 1); // the nop's own advance only
        }
    }

    void step_data()
    {
        QTest::addColumn<bool>("stoppedBefore");
        QTest::addColumn<bool>("stopAddressHit");
        // True only if the machine was running and the tact itself caused no stop. The machine is
        // stopped afterwards in every row, so the result is the only sign of which case it was.
        QTest::addColumn<bool>("result");
        QTest::newRow("running") << false << false << true;
        QTest::newRow("stopped") << true << false << false;
        QTest::newRow("running, stop address") << false << true << false;
    }
    void step()
    {
        QFETCH(bool, stoppedBefore);
        QFETCH(bool, stopAddressHit);
        QFETCH(bool, result);
        const auto cpu = quietCpu();
        put(*cpu, 1, cmd(000, 0));
        if (stoppedBefore)
            cpu->setStop();
        if (stopAddressHit)
            cpu->stopAddress = stopEnable | 1;
        cpu->drum[10].bits = quarter;
        cpu->commandRegister = cmd(001, 20, true);
        cpu->programCounter = 0;
        // A stopped machine still performs the tact; being stopped affects the returned value, not
        // the work done.
        QCOMPARE(cpu->step(), result);
        QVERIFY(cpu->isStopped());
        QCOMPARE(int(cpu->modes), 1);
        CORE_COMPARE_OCT(cpu->adder.bits, quarter); // exactly one tact
        // The command at 1 is a nop, so a second tact would leave the adder alone and show up here
        // as counter 2.
        QCOMPARE(int(cpu->programCounter), 1);
    }

    void unknownOperation_data()
    {
        // The rows touch the ends of each gap between known codes: 07 to 015, 020 alone, and 024
        // to 037, the largest five-bit code.
        QTest::addColumn<uint>("op");
        QTest::addColumn<quint64>("adder");
        QTest::newRow("07") << 007u << quint64(quarter);
        QTest::newRow("010") << 010u << quint64(form(true, 5));
        QTest::newRow("015") << 015u << quint64(0);
        QTest::newRow("020") << 020u << quint64(minusZero);
        QTest::newRow("024, adder in overflow") << 024u << quint64(overflowPlus);
        QTest::newRow("037") << 037u << quint64(half);
    }
    void unknownOperation()
    {
        QFETCH(uint, op);
        QFETCH(quint64, adder);
        const auto cpu = quietCpu();
        cpu->adder.bits = adder;
        cpu->arithmUnitRegister.bits = 0123;
        cpu->status = 1; // ω stays
        cpu->drum[3].bits = word(0555555, 0444444);
        // Address 6 with the whole-word flag points at word 3, which is filled above so that a
        // stray store would be noticed.
        cpu->commandRegister = cmd(op, 6, true, true);
        cpu->programCounter = 2047;
        std::string out;
        int flushes = 0;
        {
            // Text and flush count are copied out while the capture exists; the comparisons run
            // after it has gone.
            CoutCapture capture;
            cpu->tact();
            out = capture.text();
            flushes = capture.flushes();
        }
        QCOMPARE(flushes, 1);
        // The code is printed in decimal: 020 appears as 16.
        QCOMPARE(QString::fromStdString(out), QStringLiteral("Неизвестная операция: %1\n").arg(op));
        QCOMPARE(int(cpu->operationCode), int(op));
        const bool overflow = ModOnesComplement { adder }.isOverflow();
        QCOMPARE(int(cpu->programCounter), overflow ? 1 : 0); // 2047 + 1, then the φ skip
        QCOMPARE(int(cpu->status & 1), 1);
        QCOMPARE(bool(cpu->status & 2), overflow);
        CORE_COMPARE_OCT(cpu->adder.bits, adder);
        QCOMPARE(cpu->arithmUnitRegister.bits, 0123ULL);
        CORE_COMPARE_OCT(cpu->drum[3].bits, word(0555555, 0444444));
    }

    void printCalls_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<quint64>("adder");
        // Mode 0 prints nothing, mode 1 the command, and mode 2 the adder followed by the command.
        QTest::addColumn<int>("calls");
        QTest::addColumn<quint64>("printedWord");
        QTest::addColumn<int>("printedAddress");
        QTest::newRow("mode 0") << 0 << quint64(quarter) << 0 << quint64(0) << 0;
        QTest::newRow("mode 1") << 1 << quint64(quarter) << 1 << quint64(0) << 9;
        QTest::newRow("mode 2") << 2 << quint64(form(true, quarter)) << 2
                                << quint64(frac(true, quarter)) << 9;
        QTest::newRow("mode 2, -0") << 2 << quint64(minusZero) << 2 << quint64(frac(true, 0)) << 9;
        // The address printed is the counter after the skip.
        QTest::newRow("mode 1, skip") << 1 << quint64(overflowPlus) << 1 << quint64(0) << 10;
        QTest::newRow("mode 2, overflow: value bits with sign 0")
            << 2 << quint64(overflowMinus) << 2 << quint64(5) << 10;
    }
    void printCalls()
    {
        QFETCH(int, mode);
        QFETCH(quint64, adder);
        QFETCH(int, calls);
        QFETCH(quint64, printedWord);
        QFETCH(int, printedAddress);
        RecordingPrinter printer;
        const auto cpu = quietCpu(&printer);
        // Gives the printer the CPU whose lock it looks at for lockFree during each call.
        printer.cpu = cpu.get();
        put(*cpu, 9, cmd(016, 31, false, true));
        cpu->adder.bits = adder;
        cpu->printMode = mode;
        cpu->commandRegister = cmd(000, 0);
        cpu->programCounter = 8;
        cpu->tact();

        QCOMPARE(int(printer.calls.size()), calls);
        // Mode 0 leaves the list empty, and back() on an empty vector is undefined behaviour.
        if (calls == 0)
            return;
        const RecordingPrinter::Call &command = printer.calls.back();
        QVERIFY(command.isCommand);
        QCOMPARE(int(command.address), printedAddress);
        CORE_COMPARE_OCT(command.value, cmd(016, 31, false, true));
        // Printing outside the lock means that a slow printer does not hold up other threads
        // waiting for the CPU.
        QVERIFY2(command.lockFree, "printCommand called with the CPU lock held");
        if (calls == 2) {
            const RecordingPrinter::Call &word = printer.calls.front();
            QVERIFY(!word.isCommand);
            CORE_COMPARE_OCT(word.value, printedWord);
            QVERIFY2(word.lockFree, "printWord called with the CPU lock held");
        }
    }

    // The whole command register goes to the printer, bits above 17 included.
    void printCommandPassesTheWholeRegister()
    {
        RecordingPrinter printer;
        const auto cpu = quietCpu(&printer);
        printer.cpu = cpu.get();
        // A command fills bits 0-17 and the added pattern starts well above them, so cutting the
        // register to a half-word would lose it.
        cpu->commandRegister = 0xABC00000000ULL | cmd(022, 0123);
        cpu->programCounter = 01777;
        cpu->printCurrentCommand();
        QCOMPARE(int(printer.calls.size()), 1);
        QVERIFY(printer.calls[0].isCommand);
        QCOMPARE(int(printer.calls[0].address), 01777);
        CORE_COMPARE_OCT(printer.calls[0].value, 0xABC00000000ULL | cmd(022, 0123));
        QVERIFY(printer.calls[0].lockFree);
    }

    void printAdder_data()
    {
        QTest::addColumn<quint64>("adder");
        QTest::addColumn<quint64>("printed");
        QTest::newRow("+0.75") << quint64(threeQuarters) << quint64(threeQuarters);
        QTest::newRow("-0.25: sign and magnitude")
            << quint64(form(true, quarter)) << quint64(frac(true, quarter));
        QTest::newRow("-0") << quint64(minusZero) << quint64(frac(true, 0));
        // Neither sign is right for an overflowing adder, so it is printed as its value bits with
        // sign 0: 0777 here, 5 in the next row.
        QTest::newRow("overflow 01") << quint64(overflowPlus | 0777) << quint64(0777);
        QTest::newRow("overflow 10") << quint64(overflowMinus) << quint64(5);
    }
    void printAdder()
    {
        QFETCH(quint64, adder);
        QFETCH(quint64, printed);
        RecordingPrinter printer;
        const auto cpu = quietCpu(&printer);
        printer.cpu = cpu.get();
        cpu->adder.bits = adder;
        QVERIFY_THROWS_NO_EXCEPTION(cpu->printAdder());
        QCOMPARE(int(printer.calls.size()), 1);
        QVERIFY(!printer.calls[0].isCommand);
        CORE_COMPARE_OCT(printer.calls[0].value, printed);
        QVERIFY(printer.calls[0].lockFree);
        // Printing only reads the adder; an overflow must still be there afterwards for φ.
        CORE_COMPARE_OCT(cpu->adder.bits, adder);
    }

    // No printer: print modes do nothing rather than crash.
    void noPrinter()
    {
        const auto cpu = quietCpu(nullptr);
        cpu->printMode = 2;
        cpu->commandRegister = cmd(000, 0);
        QVERIFY(cpu->tact());
        cpu->printAdder();
        cpu->printCurrentCommand();
        QCOMPARE(int(cpu->programCounter), 1);
    }

    // The run thread tacts and prints while another thread works the machine
    // under the guard, as the windows do; a thread sanitizer build checks
    // that every access is serialised, any build that nothing deadlocks.
    void concurrentAccess()
    {
        struct SlowPrinter : VORN::IPrintDevice
        {
            std::atomic<int> lines { 0 };
            void printWord(std::uint64_t) override { pause(); }
            void printCommand(std::uint16_t, std::uint64_t) override { pause(); }
            void pause()
            {
                ++lines;
                // Gives the other thread a chance to take the guard in the middle of a tact,
                // between the work on the registers and the next step.
                std::this_thread::yield();
            }
        } printer;
        const auto cpu = quietCpu(&printer);
        // A loop of three commands: add word 10, store in word 11, jump back to 0. The other
        // thread writes only word 12 and the switches, which the loop never uses, so the final
        // adder is predictable.
        put(*cpu, 0, cmd(001, 20, true));
        put(*cpu, 1, cmd(016, 22, true));
        put(*cpu, 2, cmd(022, 0));
        cpu->drum[10].bits = 1;
        cpu->printMode = 2;
        cpu->commandRegister = cmd(022, 0);

        std::atomic<bool> done { false };
        std::thread run([&] {
            for (int i = 0; i < 3000; ++i) {
                cpu->tact();
                if (i % 100 == 0)
                    cpu->printAdder();
            }
            done = true;
        });
        std::uint64_t seen = 0;
        while (!done) {
            // Taken anew on each pass and released at its end. Held across the loop, it would
            // block the run thread, and done would never become true.
            VORN::CPUGuard guard(cpu.get());
            seen ^= cpu->adder.bits ^ cpu->drum[11].bits ^ cpu->programCounter;
            cpu->controlSwitches = static_cast<std::uint8_t>(seen);
            cpu->drum[12].setHalf(1, seen);
        }
        // After the join only this thread is left, so the checks below need no guard.
        run.join();
        // Mode 2 prints two lines per tact, 6000 in all, and printAdder() adds 30 for i = 0, 100,
        // ..., 2900.
        QCOMPARE(printer.lines.load(), 2 * 3000 + 30);
        // Tact 0 runs the initial jump; the addition then runs at i = 1, 4, ..., 2998, which is
        // 1000 times one unit.
        QCOMPARE(cpu->adder.bits, 1000ULL); // one add per three tacts
    }

    // A small program run to its stop address: sum 1 + 2 + ... + 5 by a
    // count-down loop. Exercises fetch, jumps, ω and the drum together.
    void runsAProgram()
    {
        const auto cpu = quietCpu();
        const std::uint64_t unit = 1ULL << 18; // 1 as a half-word's lowest magnitude bit
        // Words 100, 101 and 102 are half addresses 200, 202 and 204 in the program below.
        cpu->drum[100].bits = 5 * unit; // counter
        cpu->drum[101].bits = 0; // sum
        cpu->drum[102].bits = unit; // one
        const std::uint64_t program[] = {
            cmd(002, 202, true), // 0: adder := sum
            cmd(001, 200, true), // 1: adder += counter
            cmd(016, 202, true), // 2: sum := adder
            cmd(002, 200, true), // 3: adder := counter
            cmd(003, 204, true), // 4: adder -= 1
            cmd(016, 200, true), // 5: counter := adder
            cmd(017, 200, true), // 6: ω := counter is 0
            cmd(021, 9), // 7: done
            cmd(022, 0), // 8: loop
            cmd(000, 0), // 9: stop here
        };
        for (unsigned a = 0; a < sizeof program / sizeof *program; ++a)
            put(*cpu, a, program[a]);
        cpu->stopAddress = stopEnable | 9;
        // The jump to 0 serves as the start: the first tact runs it and fetches the first command
        // of the program.
        cpu->commandRegister = cmd(022, 0);
        int tacts = 0;
        // The limit keeps a broken loop from hanging the test. A correct run has 44 tacts that
        // return true: the initial jump, four passes of nine commands and seven commands of the
        // last pass. The eighth, the jump to 9, fetches the stop address and returns false.
        while (cpu->tact() && tacts < 1000)
            ++tacts;
        QVERIFY2(tacts < 1000, "the program did not reach its stop address");
        // The sum grows as 5, 9, 12, 14, 15.
        CORE_COMPARE_OCT(cpu->drum[101].bits, 15 * unit);
        // 017 looks at the magnitude only, so this -0 counts as zero and ends the loop.
        CORE_COMPARE_OCT(cpu->drum[100].bits, frac(true, 0)); // 1 - 1 is -0
        QCOMPARE(int(cpu->programCounter), 9);
        // The nop at 9 was fetched but not run, so the last executed operation is the conditional
        // jump.
        QCOMPARE(int(cpu->operationCode), 021);
    }
};

// Each test file has its own main() from this macro, so the two are separate programs.
QTEST_APPLESS_MAIN(TestTact)
#include "test_tact.moc"
