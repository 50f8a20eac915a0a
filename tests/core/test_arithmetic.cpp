#include "vorn_cpu.h"

#include <QtTest>

using VORN::Fraction;
using VORN::ModOnesComplement;

class TestArithmetic : public QObject
{
    Q_OBJECT

private slots:
    void negativeZero()
    {
        Fraction f{Fraction::signBit};
        QCOMPARE(f.toModOnesComplement().bits, 0x7FFFFFFFFULL | ModOnesComplement::signBits);
    }
};

QTEST_APPLESS_MAIN(TestArithmetic)
#include "test_arithmetic.moc"
