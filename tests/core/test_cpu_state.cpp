// CPU state: power-on, reset, the stop flag and the small setters.
#include "core_support.h"

#include <cstdlib>
#include <ctime>

using namespace CoreTest;

// Checks what a CPU holds after construction and after reset, and how the small setters change it.
// Each slot builds its own CPU: those about power-on construct it directly to see the random
// initial contents, while most others start from quietCpu(), which resets it and clears the stop
// flag. State is then written straight into public members, one call is made, and both the changed
// and the untouched members are compared. The lock test relies on a second thread to see whether
// the mutex is held.
class TestCpuState : public QObject
{
    Q_OBJECT

private slots:
    // The adder, arithmetic unit register, program counter and command register start from random
    // draws, so only their ranges are checked here. The other members have fixed starting values.
    void powerOn()
    {
        RecordingPrinter printer;
        const auto cpu = std::make_unique<VORN::CPU>(&printer);
        QCOMPARE(int(cpu->status), 0);
        QCOMPARE(int(cpu->modes), 0);
        QCOMPARE(int(cpu->stopAddress), 0);
        QCOMPARE(cpu->adder.bits & ~valueMask, 0ULL); // signs 00, carry 0
        // A single std::rand() draw cannot exceed RAND_MAX, which bounds the initial adder
        // whatever the seed.
        QVERIFY(cpu->adder.bits <= static_cast<unsigned long long>(RAND_MAX));
        QVERIFY(!cpu->arithmUnitRegister.sign());
        QVERIFY(cpu->programCounter < 2048);
        QCOMPARE(int(cpu->operationCode), 0);
        QVERIFY(cpu->commandRegister <= 0777777);
        // The mask limits the check to the bits of the machine word; the storage above them is not
        // part of the claim.
        QCOMPARE(cpu->multiplierRegister.bits & VORN::wordMask, 0ULL);
        QCOMPARE(int(cpu->controlSwitches), 0);
        QCOMPARE(cpu->controlAddress, 0u);
        QCOMPARE(cpu->voltageState, 0);
        QVERIFY(!cpu->blockPhi);
        QVERIFY(!cpu->stopOnPhi);
        QCOMPARE(cpu->printMode, 0);
        QCOMPARE(cpu->printer, static_cast<VORN::IPrintDevice *>(&printer));
        for (std::size_t i = 0; i < VORN::CPU::drumWordsNumber; ++i)
            QCOMPARE(cpu->drum[i].bits & VORN::wordMask, 0ULL);
        // Construction alone must not send anything to the attached printer.
        QVERIFY(printer.calls.empty());
    }

    // Checks all 32 operation codes against the handler list: listed codes must point to exactly
    // that member function, and the remaining ones must be null.
    void operationTable()
    {
        const auto cpu = std::make_unique<VORN::CPU>(nullptr);
        using Op = VORN::CPU::Operation;
        const std::pair<unsigned, Op> handlers[] = {
            { 000, &VORN::CPU::opNop },
            { 001, &VORN::CPU::opAdd },
            { 002, &VORN::CPU::opLoad },
            { 003, &VORN::CPU::opSubtract },
            { 004, &VORN::CPU::opSubtractModuli },
            { 005, &VORN::CPU::opMultiplyAdd },
            { 006, &VORN::CPU::opMultiply },
            { 016, &VORN::CPU::opStore },
            { 017, &VORN::CPU::opTestZero },
            { 021, &VORN::CPU::opJumpIfOmega },
            { 022, &VORN::CPU::opJump },
            { 023, &VORN::CPU::opSkipIfSwitch },
        };
        int filled = 0;
        for (unsigned code = 0; code < 32; ++code) {
            // Stays null when no entry matches, which turns an unlisted code into a check for an
            // empty slot.
            Op expected = nullptr;
            for (const auto &handler : handlers)
                if (handler.first == code)
                    expected = handler.second;
            QVERIFY2(cpu->operations[code] == expected, qPrintable(octal(code)));
            filled += cpu->operations[code] != nullptr;
        }
        // Twelve is the number of entries in the list above, so adding or removing an operation
        // means changing both.
        QCOMPARE(filled, 12);
    }

    // srand(time), then the draws in order: adder, arithmetic unit register,
    // program counter, command register. Reproduced from the same seed.
    void powerOnDraws()
    {
        // The constructor seeds from the clock in whole seconds, so an attempt counts only if the
        // second was the same before and after construction. Five attempts make an unlucky tick
        // harmless.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const std::time_t before = std::time(nullptr);
            const auto cpu = std::make_unique<VORN::CPU>(nullptr);
            if (std::time(nullptr) != before)
                continue; // the second changed under us; the seed is unknown
            // Restarting the generator with the same seed replays the sequence the constructor
            // drew from.
            std::srand(static_cast<unsigned>(before));
            // A braced initializer list is evaluated left to right, so draws[0] really is the
            // first number. Function arguments would give no such guarantee.
            const unsigned long long draws[4] = { static_cast<unsigned long long>(std::rand()),
                static_cast<unsigned long long>(std::rand()),
                static_cast<unsigned long long>(std::rand()),
                static_cast<unsigned long long>(std::rand()) };
            CORE_COMPARE_OCT(cpu->adder.bits, draws[0]);
            CORE_COMPARE_OCT(cpu->arithmUnitRegister.bits & VORN::wordMask, draws[1]);
            // The program counter keeps just the low 11 bits of its draw, the range of a half-word
            // address.
            CORE_COMPARE_OCT(cpu->programCounter, draws[2] & 03777);
            CORE_COMPARE_OCT(cpu->commandRegister & 0777777, draws[3] & 0777777);
            return;
        }
        // Reached only if the clock ticked during all five attempts.
        QFAIL("the clock kept changing second");
    }

    // Every member checked as cleared is first given a nonzero value, so a zero afterwards can
    // only come from reset. The members set alongside them must survive.
    void reset()
    {
        const auto cpu = std::make_unique<VORN::CPU>(nullptr);
        cpu->adder.bits = form(true, 0123);
        cpu->arithmUnitRegister.bits = frac(true, 0456);
        cpu->programCounter = 01234;
        cpu->operationCode = 017;
        cpu->status = 3;
        cpu->commandRegister = cmd(022, 0777, true, true);
        // Bit 0, the stop flag, is 0 here and the other seven low bits are 1, so the later value 1
        // proves both that the rest is cleared and that stop is set.
        cpu->modes = 0376;
        cpu->drum[17].bits = word(0123, 0456);
        cpu->multiplierRegister.bits = frac(true, 0777);
        cpu->extraRegister = 045;
        cpu->extraAdder = 0123;
        cpu->controlSwitches = 0252;
        cpu->stopAddress = (1 << 11) | 0765;
        cpu->setControlAddress(0100);
        cpu->blockPhi = true;
        cpu->stopOnPhi = true;
        cpu->printMode = 2;
        cpu->setVoltage(1, 230);
        cpu->setVoltage(2, 220);

        cpu->reset();

        QCOMPARE(cpu->adder.bits & ModOnesComplement::adderMask, 0ULL);
        QCOMPARE(cpu->arithmUnitRegister.bits & VORN::wordMask, 0ULL);
        QCOMPARE(int(cpu->programCounter), 0);
        QCOMPARE(int(cpu->operationCode), 0);
        QCOMPARE(int(cpu->status), 0);
        QCOMPARE(cpu->commandRegister & 0777777, 0ULL);
        // Reset leaves the machine stopped, which is why quietCpu() has to call clearStop() after
        // it.
        QCOMPARE(int(cpu->modes), 1);

        // From here on come the members reset must not touch. The multiplier and the two extra
        // registers are among them, so quietCpu() zeroes those by hand.
        CORE_COMPARE_OCT(cpu->drum[17].bits, word(0123, 0456));
        CORE_COMPARE_OCT(cpu->multiplierRegister.bits, frac(true, 0777));
        QCOMPARE(int(cpu->extraRegister), 045);
        QCOMPARE(int(cpu->extraAdder), 0123);
        QCOMPARE(int(cpu->controlSwitches), 0252);
        QCOMPARE(int(cpu->stopAddress), (1 << 11) | 0765);
        // The switches were set to 0100, whose bit 0 selects a half, so the stored word index is
        // 0100 / 2 = 040.
        QCOMPARE(cpu->controlAddress, 040u);
        QVERIFY(cpu->blockPhi);
        QVERIFY(cpu->stopOnPhi);
        QCOMPARE(cpu->printMode, 2);
        QCOMPARE(cpu->voltages[0], 230.0f);
        QCOMPARE(cpu->voltages[1], 220.0f);
        QCOMPARE(cpu->voltageState, 2);
    }

    // The stop flag is bit 0 of modes. Setting it twice must equal setting it once, and neither
    // call may disturb the other mode bits, here 0246.
    void stopFlag()
    {
        const auto cpu = quietCpu();
        cpu->modes = 0246;
        cpu->setStop();
        QCOMPARE(int(cpu->modes), 0247);
        QVERIFY(cpu->isStopped());
        cpu->setStop();
        QCOMPARE(int(cpu->modes), 0247);
        cpu->clearStop();
        QCOMPARE(int(cpu->modes), 0246);
        QVERIFY(!cpu->isStopped());
    }

    // The 12 switches read like a command's low bits: bit 0 picks the half and bit 11 is dropped,
    // so the word index is bits 1-10. For 2 * 300 + 1 that gives 300.
    void setControlAddress_data()
    {
        QTest::addColumn<uint>("switches");
        QTest::addColumn<uint>("index");
        QTest::newRow("only the half bit") << 1u << 0u;
        QTest::newRow("bits 1 and 11") << uint((1 << 11) | 2) << 1u;
        QTest::newRow("all 12 bits") << 07777u << 1023u;
        QTest::newRow("bits 1-10") << 03776u << 1023u;
        QTest::newRow("word 300, right half") << uint(2 * 300 + 1) << 300u;
    }
    void setControlAddress()
    {
        QFETCH(uint, switches);
        QFETCH(uint, index);
        const auto cpu = quietCpu();
        // No row expects 7, so a setter that stored nothing would be noticed even where the index
        // is 0.
        cpu->controlAddress = 7;
        cpu->setControlAddress(switches);
        QCOMPARE(cpu->controlAddress, index);
        QCOMPARE(cpu->controlWord(), &cpu->drum[index]);
    }

    // The state follows the mean of the two voltages: 0 below 110, 1 from 110 up to but not
    // including 220, and 2 from 220. The rows sit on both sides of each limit.
    void setVoltage_data()
    {
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("second");
        QTest::addColumn<int>("state");
        QTest::newRow("mean 100") << 100.0f << 100.0f << 0;
        QTest::newRow("mean 109.5") << 100.0f << 119.0f << 0;
        QTest::newRow("mean 110") << 100.0f << 120.0f << 1;
        QTest::newRow("mean 219.5") << 219.0f << 220.0f << 1;
        QTest::newRow("mean 220") << 200.0f << 240.0f << 2;
        QTest::newRow("mean 0") << 0.0f << 0.0f << 0;
    }
    void setVoltage()
    {
        QFETCH(float, first);
        QFETCH(float, second);
        QFETCH(int, state);
        const auto cpu = quietCpu();
        cpu->setVoltage(1, first);
        cpu->setVoltage(2, second);
        // Voltages are numbered from 1 in the call but stored from index 0.
        QCOMPARE(cpu->voltages[0], first);
        QCOMPARE(cpu->voltages[1], second);
        QCOMPARE(cpu->voltageState, state);
    }

    // Before any setVoltage the other voltage reads as 0.
    void setVoltageOneOnly()
    {
        const auto cpu = quietCpu();
        // The mean of 0 and 240 is 120, which lies between the limits 110 and 220.
        cpu->setVoltage(2, 240);
        QCOMPARE(cpu->voltageState, 1);
    }

    void clearDrum()
    {
        const auto cpu = quietCpu();
        for (VORN::Word &w : cpu->drum)
            w.bits = ~0ULL;
        const std::uint64_t adder = cpu->adder.bits;
        cpu->clearDrum();
        for (std::size_t i = 0; i < VORN::CPU::drumWordsNumber; ++i)
            QCOMPARE(cpu->drum[i].bits, 0ULL);
        QCOMPARE(cpu->adder.bits, adder);
    }

    // The probe runs on another thread because calling try_lock on a std::mutex the same thread
    // already owns is undefined.
    void guardHoldsTheLock()
    {
        const auto cpu = quietCpu();
        {
            VORN::CPUGuard guard(cpu.get());
            QVERIFY(!lockIsFree(cpu->mutex));
        }
        // The inner scope has ended, so the guard's destructor must have released the mutex by
        // now.
        QVERIFY(lockIsFree(cpu->mutex));
    }
};

QTEST_APPLESS_MAIN(TestCpuState)
#include "test_cpu_state.moc"
