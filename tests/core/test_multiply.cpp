// The multiplication: products with their rounding, and the trace.
#include "core_support.h"

using namespace CoreTest;

namespace {

// True if `line` is `prefix` followed by binary groups of the given widths,
// one space between groups.
bool isTraceLine(
    const std::string &line, const std::string &prefix, std::initializer_list<std::size_t> widths)
{
    // Sizes and positions count bytes, not letters, and each Cyrillic letter takes two bytes in
    // UTF-8. A line shorter than the prefix also compares unequal here.
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::size_t at = prefix.size();
    bool first = true;
    for (std::size_t width : widths) {
        // The index moves past the space as part of the test, and the length check before it keeps
        // a short line from being read past its end.
        if (!first && (at >= line.size() || line[at++] != ' '))
            return false;
        first = false;
        for (std::size_t i = 0; i < width; ++i, ++at)
            if (at >= line.size() || (line[at] != '0' && line[at] != '1'))
                return false;
    }
    // Anything after the last group, even a trailing space, makes the line invalid.
    return at == line.size();
}

bool isTraceLine(const std::string &line, std::size_t index)
{
    switch (index % 5) {
    case 0:
        return isTraceLine(line, "СМ ", { 18, 18 });
    case 1:
        return isTraceLine(line, "РГАУ ", { 18, 18 });
    case 2:
        return isTraceLine(line, "РГМ ", { 9 });
    case 3:
        return isTraceLine(line, "ДРГ ", { 6 });
    default:
        return isTraceLine(line, "ДСМ ", { 7 });
    }
}

} // namespace

// Runs the CPU's multiply() on chosen register contents and checks both the numbers it leaves
// behind and the text it prints. Operands go in as sign-magnitude bits in the arithmetic unit and
// multiplier registers, and the product is added to whatever the adder holds. Standard output is
// redirected by CoutCapture during the call, and the lines are copied out before the capture ends.
// The trace has 35 blocks of five lines, each block showing the registers before one step, so a
// line index divided by 5 gives the step.
class TestMultiply : public QObject
{
    Q_OBJECT

private slots:
    // extraAdder holds the part of the sum below one unit, in 64ths, and decides the rounding. A
    // positive result gains a unit when bit 5 (32) is set; a negative one grows in magnitude when
    // that bit is clear. The rows cover both signs and both sides of that limit.
    void products_data()
    {
        QTest::addColumn<quint64>("multiplicand");
        QTest::addColumn<quint64>("multiplier");
        QTest::addColumn<quint64>("adder");
        QTest::addColumn<quint64>("expected");
        QTest::addColumn<int>("extraAdder");
        // 0.75 x 0.75 = 9/16, and 9/16 of 2^35 is 9 * 2^31.
        const std::uint64_t nine = 9ULL << 31; // 0.75 x 0.75

        QTest::newRow("0.5 x 0.5")
            << quint64(half) << quint64(half) << quint64(0) << quint64(quarter) << 0;
        QTest::newRow("-0.5 x 0.5") << quint64(frac(true, half)) << quint64(half) << quint64(0)
                                    << quint64(form(true, quarter)) << 63;
        QTest::newRow("0.75 x 0.75")
            << quint64(threeQuarters) << quint64(threeQuarters) << quint64(0) << quint64(nine) << 0;
        // Two partial products are added in inverted form, each bringing 63 into the extra adder.
        // 63 + 63 = 126 leaves 62 and carries 1 into the adder, which moves the negative result
        // one unit toward zero. As 62 has bit 5 set, rounding does not restore it.
        QTest::newRow("-0.75 x 0.75: one unit short")
            << quint64(frac(true, threeQuarters)) << quint64(threeQuarters) << quint64(0)
            << quint64(form(true, nine - 1)) << 62;
        QTest::newRow("0.75 x -0.75: one unit short")
            << quint64(threeQuarters) << quint64(frac(true, threeQuarters)) << quint64(0)
            << quint64(form(true, nine - 1)) << 62;
        QTest::newRow("-0.75 x -0.75")
            << quint64(frac(true, threeQuarters)) << quint64(frac(true, threeQuarters))
            << quint64(0) << quint64(nine) << 0;
        QTest::newRow("largest x largest") << quint64(maxMagnitude) << quint64(maxMagnitude)
                                           << quint64(0) << quint64(maxMagnitude - 1) << 36;
        // The single unit shifts out into the top place of the extra register, worth 32 of 64, so
        // the product is exactly half a unit and becomes 1.
        QTest::newRow("unit x 0.5: half a unit rounds up")
            << quint64(1) << quint64(half) << quint64(0) << quint64(1) << 32;
        // The shifted-out 32 is inverted to 31. Bit 5 is then 0, so the negative result grows from
        // magnitude 0 to 1.
        QTest::newRow("-unit x 0.5") << quint64(frac(true, 1)) << quint64(half) << quint64(0)
                                     << quint64(form(true, 1)) << 31;
        QTest::newRow("multiplier +0, adder +0")
            << quint64(frac(true, half)) << quint64(0) << quint64(0) << quint64(0) << 0;
        // The signs differ, yet no multiplier bit is 1, so nothing is added and the adder stays +0
        // instead of becoming -0.
        QTest::newRow("multiplier -0, adder +0")
            << quint64(half) << quint64(frac(true, 0)) << quint64(0) << quint64(0) << 0;
        // Nothing is added here either, but rounding still runs: a negative adder with an extra
        // adder of 0 meets the condition for one more unit.
        QTest::newRow("multiplier 0, adder -0.25: grows by one unit")
            << quint64(half) << quint64(0) << quint64(form(true, quarter))
            << quint64(form(true, quarter + 1)) << 0;
        // 0 x -3 units adds -0 twice and the carries from ДСМ reach -0: its
        // value bits wrap to 0 while the sign bits stay 11.
        QTest::newRow("carry into -0 wraps the value bits only")
            << quint64(0) << quint64(frac(true, 3)) << quint64(0) << quint64(signBits) << 62;
        QTest::newRow("added to 0.25")
            << quint64(half) << quint64(half) << quint64(quarter) << quint64(half) << 0;
        // 9/16 + 3/4 = 21/16, so the signs become 01 and the value bits keep the 5/16 above 1.
        QTest::newRow("added into overflow: no rounding")
            << quint64(threeQuarters) << quint64(threeQuarters) << quint64(threeQuarters)
            << quint64(ModOnesComplement::lowSignBit | (nine + threeQuarters - (1ULL << 35))) << 0;
    }
    void products()
    {
        QFETCH(quint64, multiplicand);
        QFETCH(quint64, multiplier);
        QFETCH(quint64, adder);
        QFETCH(quint64, expected);
        QFETCH(int, extraAdder);
        const auto cpu = quietCpu();
        cpu->arithmUnitRegister.bits = multiplicand;
        cpu->multiplierRegister.bits = multiplier;
        cpu->adder.bits = adder;
        // Both extra registers start with all bits 1, so the zeros expected in the first trace
        // block prove that multiply() clears them itself.
        cpu->extraRegister = 077;
        cpu->extraAdder = 0177;
        std::vector<std::string> lines;
        {
            CoutCapture capture;
            cpu->multiply();
            lines = capture.lines();
        }
        CORE_COMPARE_OCT(cpu->adder.bits, expected);
        QCOMPARE(int(cpu->extraAdder), extraAdder);
        // Thirty-five right shifts push out the whole magnitude, and the sign must be cleared as
        // well.
        QCOMPARE(cpu->arithmUnitRegister.bits & VORN::wordMask, 0ULL);
        // M is left shifted: bit 35 holds the multiplier's bit 0.
        CORE_COMPARE_OCT(cpu->multiplierRegister.bits, (multiplier & 1) << 35);
        // 35 steps of five lines. A mismatch returns from the slot, so the fixed indexes below are
        // not used on a shorter trace.
        QCOMPARE(int(lines.size()), 175);

        // Every block: five lines in order, binary groups at full width.
        for (std::size_t i = 0; i < lines.size(); ++i)
            QVERIFY2(isTraceLine(lines[i], i), lines[i].c_str());
        // The first block: R and S cleared, A already carries the product's sign.
        const bool negative = ((multiplicand ^ multiplier) >> 35) & 1;
        // The first digit after the prefix is the sign position, which holds the product's sign, 1
        // when the operand signs differ, and not the multiplicand's own.
        QCOMPARE(
            lines[1].substr(std::string("РГАУ ").size(), 1), std::string(negative ? "1" : "0"));
        QCOMPARE(lines[3], std::string("ДРГ 000000"));
        QCOMPARE(lines[4], std::string("ДСМ 0000000"));
    }

    // The trace of -0.5 x 0.5, literally: the first two blocks, then the last.
    void traceFormat()
    {
        // The first step halves the multiplicand before adding it, so the second block shows 0.25
        // in РГАУ and -0.25 in СМ. РГМ prints only the top nine bits of the multiplier, and СМ
        // shows one of the two sign bits.
        const auto cpu = quietCpu();
        cpu->arithmUnitRegister.bits = frac(true, half);
        cpu->multiplierRegister.bits = half;
        std::vector<std::string> lines;
        {
            CoutCapture capture;
            cpu->multiply();
            lines = capture.lines();
        }
        QCOMPARE(int(lines.size()), 175);
        const std::vector<std::string> firstBlocks = {
            "СМ 000000000000000000 000000000000000000",
            "РГАУ 110000000000000000 000000000000000000",
            "РГМ 010000000",
            "ДРГ 000000",
            "ДСМ 0000000",
            "СМ 110111111111111111 111111111111111111",
            "РГАУ 101000000000000000 000000000000000000",
            "РГМ 100000000",
            "ДРГ 000000",
            "ДСМ 0111111",
        };
        for (std::size_t i = 0; i < firstBlocks.size(); ++i)
            QCOMPARE(QString::fromStdString(lines[i]), QString::fromStdString(firstBlocks[i]));
        // Before the 35th step a is down to bit 0; the bits shifted out were zeros.
        const std::vector<std::string> lastBlock = {
            "СМ 110111111111111111 111111111111111111",
            "РГАУ 100000000000000000 000000000000000001",
            "РГМ 000000000",
            "ДРГ 000000",
            "ДСМ 0111111",
        };
        for (std::size_t i = 0; i < lastBlock.size(); ++i)
            QCOMPARE(QString::fromStdString(lines[170 + i]), QString::fromStdString(lastBlock[i]));
    }

    // ДРГ catches the bits that leave the multiplicand, entering at its bit 5.
    void extraRegisterTrace()
    {
        const auto cpu = quietCpu();
        cpu->arithmUnitRegister.bits = 0b101;
        // With a zero multiplier nothing is added, so the trace shows the shifting alone.
        cpu->multiplierRegister.bits = 0;
        std::vector<std::string> lines;
        {
            CoutCapture capture;
            cpu->multiply();
            lines = capture.lines();
        }
        QCOMPARE(int(lines.size()), 175);
        QCOMPARE(lines[1], std::string("РГАУ 000000000000000000 000000000000000101"));
        // ДРГ lines fall at index 3 plus a multiple of 5, so this is the state after one shift.
        // The bits of 101 leave lowest first: 1, then 0, then 1, giving 100000, 010000 and 101000,
        // and after that a zero follows.
        QCOMPARE(lines[8], std::string("ДРГ 100000"));
        QCOMPARE(lines[13], std::string("ДРГ 010000"));
        QCOMPARE(lines[18], std::string("ДРГ 101000"));
        QCOMPARE(lines[23], std::string("ДРГ 010100"));
        QCOMPARE(int(cpu->extraRegister), 0); // all shifted out by the end
    }

    // Each line is flushed as it is written.
    void traceIsFlushedPerLine()
    {
        const auto cpu = quietCpu();
        cpu->arithmUnitRegister.bits = half;
        cpu->multiplierRegister.bits = half;
        CoutCapture capture;
        cpu->multiply();
        // A flush of std::cout reaches the capture buffer as one sync() call, so the count must
        // equal the number of lines. Flushing once per block would give 35.
        QCOMPARE(capture.flushes(), 175);
    }
};

// The generated main needs no application object, since multiply() and the checks use no event
// loop.
QTEST_APPLESS_MAIN(TestMultiply)
#include "test_multiply.moc"
