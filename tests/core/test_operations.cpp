// The twelve operations, one row per case, executed on a quiet machine whose
// operand and store target is drum word 5 (half addresses 10 and 11).
#include "core_support.h"

using namespace CoreTest;

namespace {

// Half address 10 is the left half of this word and 11 the right; with the whole-word flag set,
// either one selects all of it. The operand rows spell out 10 and 11, so a new value here needs
// new addresses there too.
constexpr std::size_t operandWord = 5;
// An overflow shows as two sign bits that differ. 0.5 + 0.5 gives this one: 2^34 + 2^34 = 2^35,
// the lower sign bit with value bits 0.
constexpr std::uint64_t overflowPlus = ModOnesComplement::lowSignBit;
// The 5 in the value bits lets the rows tell whether those bits are kept, dropped or printed.
constexpr std::uint64_t overflowMinus = ModOnesComplement::highSignBit | 5;

// Rows are filled by position. The register fields share one type, so swapping two of them here
// would still compile and quietly check the wrong registers.
struct Row
{
    std::uint64_t command;
    int pc;
    // The adder keeps two sign bits and complements negative values, while arith holds operands as
    // sign and magnitude. The same -0.25 is therefore form(true, quarter) in one and frac(true,
    // quarter) in the other.
    std::uint64_t adder, arith, mult;
    // Loaded into and compared with the whole of status, where ω is bit 0, so a row also demands
    // that execute() sets no other status bit.
    bool omega;
    // Bit n is the switch that 023 tests for address n; the value is cut to 8 bits when loaded.
    unsigned switches;
    std::uint64_t word;
};

} // namespace

// The macro specialises a Qt template, so it has to stand outside the anonymous namespace although
// Row lives inside it.
Q_DECLARE_METATYPE(Row)

class TestOperations : public QObject
{
    Q_OBJECT

    // Adds a row: the state before, then what execute() must leave.
    static void row(const char *name, const Row &before, const Row &after)
    {
        QTest::newRow(name) << before << after;
    }

private slots:
    // QTest finds this table by its name: execute() runs once for each row added here.
    void execute_data()
    {
        QTest::addColumn<Row>("before");
        QTest::addColumn<Row>("after");
        // The halves differ in sign as well as in digits: bit 17 is 0 in 0123456 and 1 in 0654321.
        // Picking the wrong half therefore changes both the value and ω.
        const std::uint64_t mixed = word(0123456, 0654321);
        const std::uint64_t rightHalfOperand = 0654321ULL << 18; // sign 1
        // Without bit 17 the right half is 0254321, moved up by 18 because a half-word operand
        // sits in bits 18-35 of the register.
        const std::uint64_t rightMagnitude = (0654321ULL & 0377777) << 18;

        // { command, pc, adder, arithmUnitRegister, multiplierRegister, ω, switches, word 5 }
        row("00 nop", { cmd(000, 10, true), 100, form(true, 7), 0123, 0456, true, 0, mixed },
            { cmd(000, 10, true), 101, form(true, 7), 0123, 0456, true, 0, mixed });

        // ω starts at 1 and must end at 0, which shows that the addition writes it in both
        // directions.
        row("01 whole word", { cmd(001, 10, true), 0, quarter, 0, 0, true, 0, half },
            { cmd(001, 10, true), 1, threeQuarters, half, 0, false, 0, half });
        // The sum needs the end-around carry of ones' complement: 0.5 plus the complement of 0.25
        // carries out at the top, and without adding that carry back the result would be one unit
        // short of 0.25.
        row("01 whole word at an odd address",
            { cmd(001, 11, true), 0, half, 0, 0, false, 0, frac(true, quarter) },
            { cmd(001, 11, true), 1, quarter, frac(true, quarter), 0, false, 0,
                frac(true, quarter) });
        // A number plus its own complement is all ones, which is -0 and not +0. Its sign bits are
        // 1, so ω becomes 1.
        row("01 x + -x = -0", { cmd(001, 10, true), 0, 0123, 0, 0, false, 0, frac(true, 0123) },
            { cmd(001, 10, true), 1, minusZero, frac(true, 0123), 0, true, 0, frac(true, 0123) });
        row("01 left half: bits 0-17 of the register cleared",
            { cmd(001, 10), 0, 0, 0777777, 0, true, 0, mixed },
            { cmd(001, 10), 1, 0123456ULL << 18, 0123456ULL << 18, 0, false, 0, mixed });
        row("01 right half: its bit 17 is the sign", { cmd(001, 11), 0, 0, 0, 0, false, 0, mixed },
            { cmd(001, 11), 1, form(true, rightMagnitude), rightHalfOperand, 0, true, 0, mixed });
        row("01 into overflow", { cmd(001, 10, true), 0, half, 0, 0, true, 0, half },
            { cmd(001, 10, true), 1, overflowPlus, half, 0, false, 0, half });

        // 0400001 is sign 1 and magnitude 1, placed at bit 18. Complementing covers all the value
        // bits, so the empty bits 0-17 turn into ones.
        row("02 half with bit 17 set: complement, bits 0-17 all 1",
            { cmd(002, 10), 0, overflowMinus, 0, 0, false, 0, word(0400001, 0) },
            { cmd(002, 10), 1, signBits | (valueMask ^ (1ULL << 18)), 0400001ULL << 18, 0, true, 0,
                word(0400001, 0) });
        row("02 whole -0", { cmd(002, 10, true), 0, quarter, 0, 0, false, 0, frac(true, 0) },
            { cmd(002, 10, true), 1, minusZero, frac(true, 0), 0, true, 0, frac(true, 0) });
        row("02 replaces a negative adder",
            { cmd(002, 11, true), 0, form(true, half), 0, 0, true, 0, threeQuarters },
            { cmd(002, 11, true), 1, threeQuarters, threeQuarters, 0, false, 0, threeQuarters });

        // Subtraction adds the complement of the operand, so equal numbers leave all ones.
        // Programs that count down to zero therefore end on -0.
        row("03 x - x = -0", { cmd(003, 10, true), 0, quarter, 0, 0, false, 0, quarter },
            { cmd(003, 10, true), 1, minusZero, quarter, 0, true, 0, quarter });
        row("03 0.25 - 0.5", { cmd(003, 10, true), 0, quarter, 0, 0, false, 0, half },
            { cmd(003, 10, true), 1, form(true, quarter), half, 0, true, 0, half });
        row("03 right half", { cmd(003, 11), 0, 0, 0, 0, false, 0, word(0, 0200000) },
            { cmd(003, 11), 1, form(true, half), half, 0, true, 0, word(0, 0200000) });

        // Both signs are dropped before subtracting: 0.5 - 0.25 = 0.25. A signed subtraction would
        // give -0.75.
        row("04 |-0.5| - 0.25", { cmd(004, 10, true), 0, form(true, half), 0, 0, true, 0, quarter },
            { cmd(004, 10, true), 1, quarter, quarter, 0, false, 0, quarter });
        row("04 |-0.5| - |-0.5| = -0",
            { cmd(004, 10, true), 0, form(true, half), 0, 0, false, 0, frac(true, half) },
            { cmd(004, 10, true), 1, minusZero, frac(true, half), 0, true, 0, frac(true, half) });
        row("04 0.25 - |-0.5|",
            { cmd(004, 10, true), 0, quarter, 0, 0, false, 0, frac(true, half) },
            { cmd(004, 10, true), 1, form(true, quarter), frac(true, half), 0, true, 0,
                frac(true, half) });
        row("04 +0 - 0 = -0", { cmd(004, 10, true), 0, 0, 0, 0, false, 0, 0 },
            { cmd(004, 10, true), 1, minusZero, 0, 0, true, 0, 0 });
        row("04 -0 - |-0| = -0",
            { cmd(004, 10, true), 0, minusZero, 0, 0, false, 0, frac(true, 0) },
            { cmd(004, 10, true), 1, minusZero, frac(true, 0), 0, true, 0, frac(true, 0) });
        // The operand still reaches arithmUnitRegister, so only the adder is left alone, not the
        // whole operation. ω goes from 1 to 0.
        row("04 adder in overflow: kept, ω 0",
            { cmd(004, 10, true), 0, overflowMinus, 0, 0, true, 0, quarter },
            { cmd(004, 10, true), 1, overflowMinus, quarter, 0, false, 0, quarter });

        // The multiplicand comes from arithmUnitRegister and the multiplier from the drum: 0.25 +
        // 0.25 = 0.5. Both registers are used up and end at 0.
        row("05 0.25 + 0.5 x 0.5", { cmd(005, 10, true), 0, quarter, half, 0, false, 0, half },
            { cmd(005, 10, true), 1, half, 0, 0, false, 0, half });
        row("05 multiplicand 0: multiplier bit 0 left in bit 35",
            { cmd(005, 10, true), 0, quarter, 0, 0, false, 0, 1 },
            { cmd(005, 10, true), 1, quarter, 0, Fraction::signBit, false, 0, 1 });
        // The comparison is exact: plain arithmetic would leave -0.25 unchanged, but the expected
        // magnitude is quarter + 1.
        row("05 multiplier 0: a negative adder grows by one unit",
            { cmd(005, 10, true), 0, form(true, quarter), half, 0, false, 0, 0 },
            { cmd(005, 10, true), 1, form(true, quarter + 1), 0, 0, true, 0, 0 });
        row("05 half-word multiplier", { cmd(005, 11), 0, 0, half, 0, true, 0, word(0, 0200000) },
            { cmd(005, 11), 1, quarter, 0, 0, false, 0, word(0, 0200000) });

        // The multiplicand is the old adder here, not arithmUnitRegister as in 05. The 0123 placed
        // there must have no influence.
        row("06 0.5 x 0.5 replaces the adder",
            { cmd(006, 10, true), 0, half, 0123, 0, true, 0, half },
            { cmd(006, 10, true), 1, quarter, 0, 0, false, 0, half });
        row("06 -0.5 x 0.5", { cmd(006, 10, true), 0, form(true, half), 0, 0, false, 0, half },
            { cmd(006, 10, true), 1, form(true, quarter), 0, 0, true, 0, half });
        row("06 +0 x 0.5 = +0", { cmd(006, 10, true), 0, 0, 0, 0, true, 0, half },
            { cmd(006, 10, true), 1, 0, 0, 0, false, 0, half });
        // The sign of a zero product matters because ω follows it; compare the row above, where +0
        // times a positive number keeps ω at 0.
        row("06 +0 x -0.5: the negative zeros added give -0",
            { cmd(006, 10, true), 0, 0, 0, 0, false, 0, frac(true, half) },
            { cmd(006, 10, true), 1, minusZero, 0, 0, true, 0, frac(true, half) });
        row("06 adder in overflow: multiplicand +0",
            { cmd(006, 10, true), 0, overflowMinus, 0123, 0, true, 0, half },
            { cmd(006, 10, true), 1, 0, 0, 0, false, 0, half });

        row("016 whole word: sign and magnitude, not the complement",
            { cmd(016, 10, true), 0, form(true, quarter), 0, 0, false, 0, mixed },
            { cmd(016, 10, true), 1, form(true, quarter), 0, 0, true, 0, frac(true, quarter) });
        row("016 whole word at an odd address",
            { cmd(016, 11, true), 0, threeQuarters, 0, 0, true, 0, mixed },
            { cmd(016, 11, true), 1, threeQuarters, 0, 0, false, 0, threeQuarters });
        // The upper 18 bits of -0.25 are sign 0400000 plus 0100000, giving 0500000. The 0777777
        // below them must neither round the result up nor reach the right half, which keeps
        // 0222222.
        row("016 left half: upper 18 bits, the rest dropped",
            { cmd(016, 10), 0, form(true, quarter | 0777777), 0, 0, false, 0,
                word(0111111, 0222222) },
            { cmd(016, 10), 1, form(true, quarter | 0777777), 0, 0, true, 0,
                word(0500000, 0222222) });
        row("016 right half", { cmd(016, 11), 0, half, 0, 0, true, 0, word(0111111, 0222222) },
            { cmd(016, 11), 1, half, 0, 0, false, 0, word(0111111, 0200000) });
        row("016 adder -0", { cmd(016, 11), 0, minusZero, 0, 0, false, 0, word(0111111, 0222222) },
            { cmd(016, 11), 1, minusZero, 0, 0, true, 0, word(0111111, 0400000) });
        row("016 adder in overflow stores +0",
            { cmd(016, 10, true), 0, overflowPlus | 7, 0, 0, true, 0, mixed },
            { cmd(016, 10, true), 1, overflowPlus | 7, 0, 0, false, 0, 0 });
        row("016 adder in overflow, half: +0 in that half",
            { cmd(016, 10), 0, overflowMinus, 0, 0, true, 0, mixed },
            { cmd(016, 10), 1, overflowMinus, 0, 0, false, 0, word(0, 0654321) });

        row("017 -0: ω 1, adder kept",
            { cmd(017, 10, true), 0, quarter, 0, 0, false, 0, frac(true, 0) },
            { cmd(017, 10, true), 1, quarter, frac(true, 0), 0, true, 0, frac(true, 0) });
        row("017 smallest magnitude: ω 0", { cmd(017, 10, true), 0, quarter, 0, 0, true, 0, 1 },
            { cmd(017, 10, true), 1, quarter, 1, 0, false, 0, 1 });
        // Only the addressed half is tested. All bits set in the other half must not make the
        // operand look nonzero.
        row("017 zero left half, other half set",
            { cmd(017, 10), 0, quarter, 0, 0, false, 0, word(0, 0777777) },
            { cmd(017, 10), 1, quarter, 0, 0, true, 0, word(0, 0777777) });
        row("017 half-word of sign only",
            { cmd(017, 11), 0, quarter, 0, 0, false, 0, word(0, 0400000) },
            { cmd(017, 11), 1, quarter, Fraction::signBit, 0, true, 0, word(0, 0400000) });

        // Bases are mixed in the jump rows: the counter 50 is decimal, while the target 0123 is
        // octal, 83.
        row("021 ω 0: advance", { cmd(021, 0123), 50, quarter, 0, 0, false, 0, 0 },
            { cmd(021, 0123), 51, quarter, 0, 0, false, 0, 0 });
        row("021 ω 1: jump, whole-word flag ignored",
            { cmd(021, 0123, true), 50, quarter, 0, 0, true, 0, 0 },
            { cmd(021, 0123, true), 0123, quarter, 0, 0, true, 0, 0 });

        row("022 to 2047", { cmd(022, 03777), 5, 0, 0, 0, false, 0, 0 },
            { cmd(022, 03777), 2047, 0, 0, 0, false, 0, 0 });
        row("022 sign and whole-word flag ignored",
            { cmd(022, 0456, true, true), 5, 0, 0, 0, true, 0, 0 },
            { cmd(022, 0456, true, true), 0456, 0, 0, 0, true, 0, 0 });

        // 010 is bit 3 alone and the skip adds 2 to the counter. The next row sets every switch
        // bit except that one (0367) and expects an advance of 1.
        row("023 switch 3 on: skip", { cmd(023, 3), 40, 0, 0, 0, false, 010, 0 },
            { cmd(023, 3), 42, 0, 0, 0, false, 010, 0 });
        row("023 switch 3 off", { cmd(023, 3), 40, 0, 0, 0, false, 0367, 0 },
            { cmd(023, 3), 41, 0, 0, 0, false, 0367, 0 });
        row("023 bit 0 has no switch", { cmd(023, 0), 40, 0, 0, 0, false, 0376, 0 },
            { cmd(023, 0), 41, 0, 0, 0, false, 0376, 0 });
        // The low three bits of 0777 are 7 and 0200 is bit 7, so the upper address bits must be
        // ignored for the skip to happen.
        row("023 only address bits 0-2 name the switch",
            { cmd(023, 0770 | 7), 40, 0, 0, 0, false, 0200, 0 },
            { cmd(023, 0770 | 7), 42, 0, 0, 0, false, 0200, 0 });
        // The counter has 11 bits: 2046 + 2 = 2048 becomes 0.
        row("023 skip from 2046 wraps to 0", { cmd(023, 1), 2046, 0, 0, 0, false, 2, 0 },
            { cmd(023, 1), 0, 0, 0, 0, false, 2, 0 });
        row("023 advance from 2047 wraps to 0", { cmd(023, 1), 2047, 0, 0, 0, false, 0, 0 },
            { cmd(023, 1), 0, 0, 0, 0, false, 0, 0 });
    }

    void execute()
    {
        QFETCH(Row, before);
        QFETCH(Row, after);
        const auto cpu = quietCpu();
        cpu->commandRegister = before.command;
        cpu->programCounter = before.pc;
        cpu->adder.bits = before.adder;
        cpu->arithmUnitRegister.bits = before.arith;
        cpu->multiplierRegister.bits = before.mult;
        cpu->status = before.omega ? 1 : 0;
        cpu->controlSwitches = static_cast<std::uint8_t>(before.switches);
        cpu->drum[operandWord].bits = before.word;

        {
            // The scope ends before the comparisons, so only the output of execute() is captured.
            CoutCapture quiet; // the multiplication trace
            QVERIFY_THROWS_NO_EXCEPTION(cpu->execute());
        }

        // execute() takes the code from the command register itself; the test never sets
        // operationCode.
        QCOMPARE(int(cpu->operationCode), int(VORN::commandOperation(before.command)));
        QCOMPARE(int(cpu->programCounter), after.pc);
        CORE_COMPARE_OCT(cpu->adder.bits, after.adder);
        CORE_COMPARE_OCT(cpu->arithmUnitRegister.bits, after.arith);
        CORE_COMPARE_OCT(cpu->multiplierRegister.bits, after.mult);
        QCOMPARE(int(cpu->status), after.omega ? 1 : 0); // φ is the tact's business
        CORE_COMPARE_OCT(cpu->commandRegister, after.command);
        CORE_COMPARE_OCT(cpu->drum[operandWord].bits, after.word);
        // Relies on quietCpu() handing over an empty drum: a store that lands in any other word
        // shows up as a nonzero value.
        for (std::size_t i = 0; i < VORN::CPU::drumWordsNumber; ++i)
            if (i != operandWord)
                QCOMPARE(cpu->drum[i].bits, 0ULL);
    }

    // An adder in overflow must not end the run: 04, 06, 016 and the adder
    // print go through whole tacts, and φ keeps telling the overflow while it lasts.
    void overflowInATact_data()
    {
        // QTest checks that streamed values have exactly the column type. std::uint64_t and
        // quint64 can be different types of the same size, hence the casts in the rows.
        QTest::addColumn<quint64>("command");
        QTest::addColumn<quint64>("adder");
        QTest::addColumn<quint64>("adderAfter");
        QTest::addColumn<quint64>("printed");
        QTest::newRow("04") << quint64(cmd(004, 10, true)) << quint64(overflowMinus)
                            << quint64(overflowMinus) << quint64(5);
        // The overflowing adder counts as multiplicand +0, so the product is +0 and the overflow
        // ends within this tact.
        QTest::newRow("06") << quint64(cmd(006, 10, true)) << quint64(overflowPlus) << quint64(0)
                            << quint64(0);
        QTest::newRow("016") << quint64(cmd(016, 10, true)) << quint64(overflowPlus | 3)
                             << quint64(overflowPlus | 3) << quint64(3);
        QTest::newRow("00") << quint64(cmd(000, 0)) << quint64(overflowMinus)
                            << quint64(overflowMinus) << quint64(5);
    }
    void overflowInATact()
    {
        QFETCH(quint64, command);
        QFETCH(quint64, adder);
        QFETCH(quint64, adderAfter);
        QFETCH(quint64, printed);
        // Declared before the CPU so that it is destroyed after it; the CPU prints through this
        // pointer.
        RecordingPrinter printer;
        const auto cpu = quietCpu(&printer);
        cpu->drum[operandWord].bits = quarter;
        cpu->commandRegister = command;
        cpu->adder.bits = adder;
        cpu->printMode = 2;
        bool running = false;
        {
            CoutCapture quiet;
            QVERIFY_THROWS_NO_EXCEPTION(running = cpu->tact());
        }
        QVERIFY(running);
        CORE_COMPARE_OCT(cpu->adder.bits, adderAfter);
        QCOMPARE(bool(cpu->status & 2), ModOnesComplement { adderAfter }.isOverflow());
        // The counter starts at 0. The operation advances it to 1, and a remaining overflow adds
        // the φ skip, giving 2.
        QCOMPARE(int(cpu->programCounter), ModOnesComplement { adderAfter }.isOverflow() ? 2 : 1);
        QCOMPARE(int(printer.calls.size()), 2);
        // In mode 2 the adder word is printed before the command, so it is call 0. On overflow it
        // is the value bits with sign 0: 5 for overflowMinus.
        CORE_COMPARE_OCT(printer.calls[0].value, printed);
    }
};

// No application object is created, as the tests need no event loop. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestOperations)
#include "test_operations.moc"
