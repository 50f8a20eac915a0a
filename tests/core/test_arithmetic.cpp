// The machine types: words, fractions and the adder form.
#include "core_support.h"

using namespace CoreTest;

// Checks the conversions, signed arithmetic and bit-field helpers of the machine types by feeding
// in bit patterns and comparing the exact bits that come back. Qt Test pairs a slot with the slot
// of the same name plus _data: the latter builds a table, and the test runs once per row, fetching
// its columns by name and type. Expected adder values in the tables are spelled out from masks or
// built by form(), so the core's own conversion does not supply them. Each slot creates its own
// objects, so no order between slots is needed.
class TestArithmetic : public QObject
{
    Q_OBJECT

private slots:
    // A negative fraction becomes two sign bits 11 above the inverted 35-bit magnitude, while a
    // positive one passes through unchanged.
    void toModOnesComplement_data()
    {
        QTest::addColumn<quint64>("fraction");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("+0") << quint64(0) << quint64(0);
        QTest::newRow("-0: value bits all 1, signs 11")
            << quint64(frac(true, 0)) << quint64(minusZero);
        QTest::newRow("+1") << quint64(1) << quint64(1);
        QTest::newRow("-1") << quint64(frac(true, 1)) << quint64(signBits | (valueMask - 1));
        QTest::newRow("+max") << quint64(maxMagnitude) << quint64(maxMagnitude);
        QTest::newRow("-max") << quint64(frac(true, maxMagnitude)) << quint64(signBits);
        // 0.5 is bit 34, the top value bit, so inverting the magnitude clears that bit and sets
        // the 34 bits below it, which is half - 1.
        QTest::newRow("-0.5") << quint64(frac(true, half)) << quint64(signBits | (half - 1));
        QTest::newRow("bits above the sign ignored")
            << quint64(0xFFFFFFF000000000ULL | frac(true, quarter))
            << quint64(signBits | (valueMask ^ quarter));
    }
    void toModOnesComplement()
    {
        QFETCH(quint64, fraction);
        QFETCH(quint64, expected);
        CORE_COMPARE_OCT(Fraction { fraction }.toModOnesComplement().bits, expected);
    }

    // The "before" column is what the target holds ahead of the call. It shows which bits are
    // overwritten, which are kept, and that an overflowed adder value leaves the target alone.
    void fromModOnesComplement_data()
    {
        QTest::addColumn<quint64>("adder");
        QTest::addColumn<quint64>("before");
        QTest::addColumn<quint64>("expected");
        // The old sign and magnitude 5 must both disappear, so a conversion that only ORs bits in
        // would fail here.
        QTest::newRow("+0") << quint64(0) << quint64(frac(true, 5)) << quint64(0);
        QTest::newRow("-0 keeps sign 1")
            << quint64(minusZero) << quint64(0) << quint64(frac(true, 0));
        QTest::newRow("-1") << quint64(signBits | (valueMask - 1)) << quint64(0)
                            << quint64(frac(true, 1));
        QTest::newRow("-max") << quint64(signBits) << quint64(0)
                              << quint64(frac(true, maxMagnitude));
        QTest::newRow("+max") << quint64(maxMagnitude) << quint64(0) << quint64(maxMagnitude);
        // The marker 0xABC sits in bits 36-47, above the 36-bit fraction, and must come through
        // beside the new sign and magnitude.
        QTest::newRow("bits 36-63 of the fraction kept")
            << quint64(form(true, quarter)) << quint64(0xABC000000000ULL)
            << quint64(0xABC000000000ULL | frac(true, quarter));
        // Signs 01 or 10 mean the value has left the fraction range, so there is no fraction to
        // write and the old contents stay.
        QTest::newRow("overflow 01: unchanged")
            << quint64(ModOnesComplement::lowSignBit | 7) << quint64(frac(true, 123))
            << quint64(frac(true, 123));
        QTest::newRow("overflow 10: unchanged")
            << quint64(ModOnesComplement::highSignBit | 7) << quint64(456) << quint64(456);
    }
    void fromModOnesComplement()
    {
        QFETCH(quint64, adder);
        QFETCH(quint64, before);
        QFETCH(quint64, expected);
        Fraction f { before };
        f.fromModOnesComplement(ModOnesComplement { adder });
        CORE_COMPARE_OCT(f.bits, expected);
    }

    // Every fraction survives the trip to the adder form and back, both zeros included.
    void roundTrip()
    {
        const std::uint64_t magnitudes[] = { 0, 1, 2, quarter, half, threeQuarters,
            maxMagnitude - 1, maxMagnitude, 012345670123 };
        for (std::uint64_t m : magnitudes) {
            for (bool negative : { false, true }) {
                // A fresh target for each case, because an overflowed source would leave the
                // previous result in place.
                Fraction back { 0 };
                back.fromModOnesComplement(Fraction { frac(negative, m) }.toModOnesComplement());
                // Comparing bits and not numeric values keeps the two zeros apart: a -0 that came
                // back as +0 would fail.
                CORE_COMPARE_OCT(back.bits, frac(negative, m));
            }
        }
    }

    // Negation inverts the value bits and both sign bits, which is why each zero turns into the
    // other.
    void negation_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("+0 -> -0") << quint64(0) << quint64(minusZero);
        QTest::newRow("-0 -> +0") << quint64(minusZero) << quint64(0);
        QTest::newRow("+max -> value 0, signs 11") << quint64(maxMagnitude) << quint64(signBits);
        QTest::newRow("-0.25 -> +0.25") << quint64(form(true, quarter)) << quint64(quarter);
        QTest::newRow("carry and high bits of the result are 0")
            << quint64(0xFF00000000000000ULL | quarter) << quint64(form(true, quarter));
    }
    void negation()
    {
        QFETCH(quint64, value);
        QFETCH(quint64, expected);
        const ModOnesComplement x { value };
        CORE_COMPARE_OCT((-x).bits, expected);
        // Negation yields a new value and must leave its operand as it was.
        CORE_COMPARE_OCT(x.bits, value);
    }

    // With unequal sign bits the number has overflowed and has no valid negative, so both
    // patterns, 01 and 10, must be refused.
    void negationOfOverflowThrows_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::newRow("signs 01") << quint64(ModOnesComplement::lowSignBit);
        QTest::newRow("signs 10") << quint64(ModOnesComplement::highSignBit | 0123);
    }
    void negationOfOverflowThrows()
    {
        QFETCH(quint64, value);
        const ModOnesComplement x { value };
        try {
            (void)-x;
            // Reached only when negation returns normally; it ends the slot as a failure.
            QFAIL("no exception");
        } catch (const std::overflow_error &error) {
            // The text is compared as UTF-8, so the message has to match exactly, not just the
            // exception type.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Недопустимый знак"));
        }
        CORE_COMPARE_OCT(x.bits, value);
    }

    // Addition works on 37 bits, two signs and 35 value bits. A carry out of the top sign is added
    // back at bit 0, and unequal signs in the result mark an overflow that is kept, not reported.
    void addition_data()
    {
        QTest::addColumn<quint64>("a");
        QTest::addColumn<quint64>("b");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("0.25 + 0.5") << quint64(quarter) << quint64(half) << quint64(threeQuarters);
        // With u = 2^33, -0.25 is 16u - 1 - u and 0.5 is 2u. The sum 17u - 1 exceeds 16u = 2^37,
        // so the carry leaves u - 1, and adding it back gives u, which is 0.25.
        QTest::newRow("-0.25 + 0.5: end-around carry")
            << quint64(form(true, quarter)) << quint64(half) << quint64(quarter);
        QTest::newRow("-0.5 + -0.25") << quint64(form(true, half)) << quint64(form(true, quarter))
                                      << quint64(form(true, threeQuarters));
        QTest::newRow("x + -x = -0")
            << quint64(012345) << quint64(form(true, 012345)) << quint64(minusZero);
        // No carry arises when +0 meets all ones, so the sum stays -0. +0 results only when both
        // operands are +0, as a later row shows.
        QTest::newRow("+0 + -0 = -0") << quint64(0) << quint64(minusZero) << quint64(minusZero);
        QTest::newRow("-0 + -0 = -0")
            << quint64(minusZero) << quint64(minusZero) << quint64(minusZero);
        QTest::newRow("+0 + +0 = +0") << quint64(0) << quint64(0) << quint64(0);
        QTest::newRow("0.5 + 0.5: positive overflow")
            << quint64(half) << quint64(half) << quint64(ModOnesComplement::lowSignBit);
        // With u = 2^33, each operand is 13u - 1. The sum 26u - 2 loses 16u as carry and regains
        // 1, giving 10u - 1: signs 10 with value bits 2u - 1, which is half - 1.
        QTest::newRow("-0.75 + -0.75: negative overflow")
            << quint64(form(true, threeQuarters)) << quint64(form(true, threeQuarters))
            << quint64(ModOnesComplement::highSignBit | (half - 1));
        QTest::newRow("max + 1: positive overflow")
            << quint64(maxMagnitude) << quint64(1) << quint64(ModOnesComplement::lowSignBit);
        QTest::newRow("bits 38-63 of the addend ignored")
            << quint64(quarter) << quint64(0xFFC0000000000000ULL | quarter) << quint64(half);
    }
    void addition()
    {
        QFETCH(quint64, a);
        QFETCH(quint64, b);
        QFETCH(quint64, expected);
        ModOnesComplement x { a };
        ModOnesComplement &result = (x += ModOnesComplement { b });
        // The operator must return the object itself, not a copy, so that chained updates reach x.
        QCOMPARE(&result, &x);
        CORE_COMPARE_OCT(x.bits, expected);
        // The end-around carry has to be folded in and then cleared; a leftover carry bit would
        // disturb later use of the value.
        QCOMPARE(x.bits & ModOnesComplement::carryBit, 0ULL);
    }

    // The results match adding the negated operand, including which zero appears: +0 - +0 is +0
    // plus -0, giving -0, while +0 - -0 is +0 plus +0, giving +0.
    void subtraction_data()
    {
        QTest::addColumn<quint64>("a");
        QTest::addColumn<quint64>("b");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("x - x = -0") << quint64(quarter) << quint64(quarter) << quint64(minusZero);
        QTest::newRow("-x - -x = -0")
            << quint64(form(true, 77)) << quint64(form(true, 77)) << quint64(minusZero);
        QTest::newRow("0.25 - 0.5")
            << quint64(quarter) << quint64(half) << quint64(form(true, quarter));
        QTest::newRow("0.25 - -0.5")
            << quint64(quarter) << quint64(form(true, half)) << quint64(threeQuarters);
        QTest::newRow("+0 - +0 = -0") << quint64(0) << quint64(0) << quint64(minusZero);
        QTest::newRow("+0 - -0 = +0") << quint64(0) << quint64(minusZero) << quint64(0);
        // -1.25 does not fit, so the signs become 10 while the value bits still hold the inverted
        // 0.25 left over after dropping the whole unit.
        QTest::newRow("-0.5 - 0.75: negative overflow")
            << quint64(form(true, half)) << quint64(threeQuarters)
            << quint64(ModOnesComplement::highSignBit | (valueMask ^ quarter));
    }
    void subtraction()
    {
        QFETCH(quint64, a);
        QFETCH(quint64, b);
        QFETCH(quint64, expected);
        ModOnesComplement x { a };
        const ModOnesComplement y { b };
        ModOnesComplement &result = (x -= y);
        QCOMPARE(&result, &x);
        CORE_COMPARE_OCT(x.bits, expected);
        // The right operand must not be negated in place on the way to the result.
        CORE_COMPARE_OCT(y.bits, b);
    }

    // Building an Adder from an adder-form value must carry over the sign bits as well as the
    // value bits.
    void adderConstructor()
    {
        const VORN::Adder zero(ModOnesComplement { 0 });
        QCOMPARE(zero.bits, 0ULL);
        const VORN::Adder value(ModOnesComplement { form(true, quarter) });
        CORE_COMPARE_OCT(value.bits, form(true, quarter));
    }

    // Half 1 is the upper 18 bits (18-35) and half 2 the lower 18 (0-17), matching how word()
    // packs them.
    void halfWords_data()
    {
        QTest::addColumn<quint64>("word");
        QTest::addColumn<quint64>("left");
        QTest::addColumn<quint64>("right");
        QTest::newRow("left all 1") << quint64(0777777ULL << 18) << quint64(0777777) << quint64(0);
        QTest::newRow("right all 1") << quint64(0777777) << quint64(0) << quint64(0777777);
        QTest::newRow("mixed") << quint64(word(0123456, 0654321)) << quint64(0123456)
                               << quint64(0654321);
        // Bits 36-63 are all 1 here, so half 1 has to be masked after the shift.
        QTest::newRow("bits above 35 not in half 1")
            << quint64(0xFFFFFFF000000000ULL | word(1, 2)) << quint64(1) << quint64(2);
    }
    void halfWords()
    {
        QFETCH(quint64, word);
        QFETCH(quint64, left);
        QFETCH(quint64, right);
        const VORN::Word w { word };
        CORE_COMPARE_OCT(w[1], left);
        CORE_COMPARE_OCT(w[2], right);
        CORE_COMPARE_OCT(w.bits, word);
    }

    // Writing one half changes only its 18 bits, and what is written is what
    // operator[] reads back.
    void setHalf()
    {
        // The F lies in bits 56-59, outside the 36-bit word, and must outlast each write below.
        VORN::Word w { 0xF00000000000000ULL | word(0111111, 0222222) };
        w.setHalf(1, 0777777);
        CORE_COMPARE_OCT(w.bits, 0xF00000000000000ULL | word(0777777, 0222222));
        // The low 18 bits of this value are octal 0432126; anything above them must not spill into
        // half 1.
        w.setHalf(2, 0x7FFFFFF123456ULL); // only the low 18 bits count
        CORE_COMPARE_OCT(w[2], 0x7FFFFFF123456ULL & 0777777);
        CORE_COMPARE_OCT(w[1], 0777777);
        w.setHalf(1, 0);
        CORE_COMPARE_OCT(w.bits, 0xF00000000000000ULL | (0x7FFFFFF123456ULL & 0777777));
    }

    // A half-word address counts halves across the drum: dropping bit 0 gives the word index, and
    // bit 0 picks half 1 when even or half 2 when odd. Address 21 is therefore word 10, half 2.
    void halfAddressHelpers_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<uint>("index");
        QTest::addColumn<int>("half");
        QTest::newRow("0") << quint64(0) << 0u << 1;
        QTest::newRow("1") << quint64(1) << 0u << 2;
        QTest::newRow("2i, i = 5") << quint64(10) << 5u << 1;
        QTest::newRow("2047") << quint64(2047) << 1023u << 2;
        // Operation, whole-word flag and sign are all nonzero, so only the low 11 bits may reach
        // the index.
        QTest::newRow("command bits above the address ignored")
            << quint64(cmd(017, 21, true, true)) << 10u << 2;
    }
    void halfAddressHelpers()
    {
        QFETCH(quint64, address);
        QFETCH(uint, index);
        QFETCH(int, half);
        QCOMPARE(VORN::wordIndexOf(address), index);
        QCOMPARE(int(VORN::halfOf(address)), half);
    }

    void commandFields()
    {
        // This packs to octal 0637777: sign in bit 17, operation in bits 12-16, whole-word flag in
        // bit 11, address in bits 0-10. The set bits around each field reveal a mask that is too
        // wide.
        const std::uint64_t c = cmd(023, 03777, true, true);
        QCOMPARE(VORN::commandOperation(c), 023u);
        QCOMPARE(VORN::commandAddress(c), std::uint16_t(03777));
        QVERIFY(VORN::commandWholeWord(c));
        // Only bit 11 is 0 here, with address bit 10 below it and the sign still 1, so reading a
        // neighbouring bit would show.
        QVERIFY(!VORN::commandWholeWord(cmd(023, 03777, false, true)));
        // The sign sits directly above the operation field and must not be read as a sixth
        // operation bit.
        QCOMPARE(VORN::commandOperation(cmd(0, 03777, true, true)), 0u);
    }
};

// Supplies a main that runs the slots without creating an application object. The .moc include
// that follows brings in the meta-object code needed for a Q_OBJECT class defined in a .cpp file.
QTEST_APPLESS_MAIN(TestArithmetic)
#include "test_arithmetic.moc"
