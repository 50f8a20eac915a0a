// The console as the operator uses it: keys clicked on a real window over a
// real CPU, values read back from the CPU; then the form itself.
#include "blackpushbutton.h"
#include "console_support.h"
#include "digitbutton.h"
#include "pultwidget.h"
#include "switch.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace ConsoleTest;
using Digits = QVector<int>; // left to right; -1 leaves the column unlatched

// Rows of digits pass through QtTest's data tables as meta-type values, so `addColumn<Digits>` and
// `QFETCH` rely on this declaration.
Q_DECLARE_METATYPE(Digits)

class TestPultWidget : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after every test function, and again for each data
    // row, so no latched key or register value carries over from one row to the next.
    void init();
    void cleanup();

    // QtTest pairs a slot ending in _data with the test of the same name: it runs first and fills
    // the rows. The order of the `<<` values in a row must match the order of its addColumn calls.
    void commandSet_data();
    void commandSet();
    void adderSet_data();
    void adderSet();
    void dialingReplacesOnlyItsColumn();
    void reclickingLatchedKeyResendsDigit();
    void dialingWritesNothing();
    void commandResetReleasesAddressKeysOnly();
    void adderResetReleasesWordKeysOnly();
    void resetKeyKeepsDialedValues();
    void signalsOfTheRunKeys_data();
    void signalsOfTheRunKeys();
    void regsUpdatedFollowsTheCpuWrite_data();
    void regsUpdatedFollowsTheCpuWrite();
    void signalIndexes();

    void windowSettings();
    void keysInTheirCells();
    void keyboardHasNothingElse();
    void sideKeys();
    void keyColours_data();
    void keyColours();
    void childGeometry_data();
    void childGeometry();
    void captions_data();
    void captions();
    void blockCells_data();
    void blockCells();
    void blockLayouts();
    void keysWithoutBehaviourChangeNothing();

private:
    // Finds a digit key by object name: kind "addr", column 3, digit 7 gives "addr3_7button".
    // Columns count from the right, so column 1 holds the least significant digit.
    DigitButton *key(const char *kind, int column, int digit) const
    {
        return child<DigitButton>(pult.get(),
            QStringLiteral("%1%2_%3button").arg(QLatin1String(kind)).arg(column).arg(digit));
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(pult.get(), name); }
    // Goes through a real mouse press and release, so checking, group exclusivity and the clicked
    // signals run as they do for an operator.
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void click(const char *name) { click(button(name)); }
    // Dials `digits` left to right onto the columns of `kind`.
    void dial(const char *kind, const Digits &digits)
    {
        // The vector's length sets the numbering: with six digits, index 0 goes to column 6 and
        // index 5 to column 1. Pass one entry per column of the keyboard, or the digits end up
        // aligned to the right.
        for (int i = 0; i < digits.size(); ++i) {
            // A skipped column keeps whatever it had. In a fresh window that means no key is
            // checked and the column counts as 0.
            if (digits[i] >= 0)
                click(key(kind, digits.size() - i, digits[i]));
        }
    }
    std::uint64_t commandRegister()
    {
        // The return value is copied before the guard is destroyed, so the read happens under the
        // lock. Callers must not hold a guard of their own, and two calls in a row are two
        // separate reads, not one snapshot.
        VORN::CPUGuard guard(cpu.get());
        return cpu->commandRegister;
    }
    std::uint64_t adder()
    {
        VORN::CPUGuard guard(cpu.get());
        // Returns the raw bits, including the carry and anything above it, so the expected values
        // have to account for those too.
        return cpu->adder.bits;
    }

    // Members are destroyed in reverse order: the window, then the CPU whose pointer it was given,
    // then the printer whose address the CPU was given. Keep the declarations in this order.
    RecordingPrinter printer;
    std::unique_ptr<VORN::CPU> cpu;
    std::unique_ptr<PultWIdget> pult;
};

void TestPultWidget::init()
{
    // The CPU comes first because the window's constructor takes its pointer.
    cpu = std::make_unique<VORN::CPU>(&printer);
    pult = std::make_unique<PultWIdget>(cpu.get());
    pult->show();
    // The clicks need a window that is really on screen. If this fails, QtTest skips the test
    // function for that row.
    QVERIFY(QTest::qWaitForWindowExposed(pult.get()));
}

void TestPultWidget::cleanup()
{
    // The window goes before the CPU, so it never holds a pointer to a destroyed one.
    pult.reset();
    cpu.reset();
}

void TestPultWidget::commandSet_data()
{
    QTest::addColumn<Digits>("digits");
    QTest::addColumn<quint64>("command");
    // Each key supplies three bits, so the six digits read as one octal number: 1,6,0,0,1,2
    // becomes 0160012.
    QTest::newRow("016 0012") << Digits { 1, 6, 0, 0, 1, 2 } << quint64(0160012);
    QTest::newRow("all sevens") << Digits { 7, 7, 7, 7, 7, 7 } << quint64(0777777);
    // The third digit from the left is column 4, shifted by 9 bits: 4 << 9 is 04000, bit 11.
    QTest::newRow("whole-word flag") << Digits { -1, -1, 4, -1, -1, -1 } << quint64(04000);
    // Column 6 is shifted by 15 bits: 4 << 15 is 0400000, bit 17, the top bit of the 18 that can
    // be dialed.
    QTest::newRow("sign") << Digits { 4, -1, -1, -1, -1, -1 } << quint64(0400000);
    QTest::newRow("nothing dialed") << Digits { -1, -1, -1, -1, -1, -1 } << quint64(0);
    QTest::newRow("address 3777") << Digits { 0, 0, 3, 7, 7, 7 } << quint64(03777);
}

void TestPultWidget::commandSet()
{
    QFETCH(Digits, digits);
    QFETCH(quint64, command);
    dial("addr", digits);
    click("commandSetButton");
    QCOMPARE(commandRegister(), command);
    // The operation is the five bits above the low twelve. 0160012 >> 12 is 016; for the sign row
    // 0400000 >> 12 is 040, and the mask leaves 0, so bit 17 is not part of the operation.
    QCOMPARE(VORN::commandOperation(commandRegister()), unsigned((command >> 12) & 037));
    // The same command can be set again.
    {
        // The register is zeroed without the window taking part. The second click must write the
        // dialed value again, which shows that setting neither uses up the digits nor skips a
        // value it has already sent.
        VORN::CPUGuard guard(cpu.get());
        cpu->commandRegister = 0;
    }
    click("commandSetButton");
    QCOMPARE(commandRegister(), command);
}

// The twelve digits are dialed as sign and magnitude: 4 in the leftmost digit is the sign, and the
// other 35 bits are the magnitude. The adder holds ones' complement, so a negative number arrives
// with its magnitude inverted and both sign bits set.
void TestPultWidget::adderSet_data()
{
    const quint64 value = VORN::ModOnesComplement::valueMask;
    const quint64 signs = VORN::ModOnesComplement::signBits;
    const quint64 carry = VORN::ModOnesComplement::carryBit;
    QTest::addColumn<Digits>("digits");
    QTest::addColumn<quint64>("before");
    QTest::addColumn<quint64>("after");
    const Digits zeros(12, 0);
    Digits plusOne = zeros;
    plusOne[11] = 1;
    // Just the sign key is pressed here; the eleven undialed columns count as 0. Inverting a zero
    // magnitude sets every value bit, which is the -0 expected below.
    Digits minusZero(12, -1);
    minusZero[0] = 4;
    Digits minusOne = plusOne;
    minusOne[0] = 4;
    QTest::newRow("+1") << plusOne << quint64(0) << quint64(1);
    QTest::newRow("-0") << minusZero << quint64(0) << (value | signs);
    // Magnitude 1 inverted leaves every value bit set except bit 0.
    QTest::newRow("-1") << minusOne << quint64(0) << ((value & ~1ULL) | signs);
    // The adder starts with the carry and a 5 in it. Dialing zeros must replace both, so the write
    // is not an OR into the old contents.
    QTest::newRow("+0 over a carry") << zeros << (carry | 5) << quint64(0);
    QTest::newRow("largest +") << Digits { 3, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7 } << quint64(0)
                               << value;
    // A magnitude of all ones inverts to zero, so the sign bits alone remain.
    QTest::newRow("largest -") << Digits { 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7 } << quint64(0)
                               << signs;
    // Digit 2 in column 12 is 2 << 33, that is bit 34, the highest value bit. Out of a 35-bit
    // fraction that bit weighs one half.
    QTest::newRow("0.5") << Digits { 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } << quint64(0)
                         << quint64(1ULL << 34);
    // Bits above the carry are not the adder's: they stay.
    QTest::newRow("high bits kept")
        << plusOne << ((1ULL << 40) | carry | signs) << ((1ULL << 40) | 1);
}

void TestPultWidget::adderSet()
{
    QFETCH(Digits, digits);
    QFETCH(quint64, before);
    QFETCH(quint64, after);
    {
        // Seeds the adder before dialing, so the row can tell which old bits the set key replaces
        // and which it keeps.
        VORN::CPUGuard guard(cpu.get());
        cpu->adder.bits = before;
    }
    dial("reg", digits);
    click("adderSetButton");
    QCOMPARE(adder(), after);
    // Setting the adder must leave the keys latched. Index i is column 12 - i, so index 0 is
    // checked on reg12.
    for (int i = 0; i < digits.size(); ++i) {
        if (digits[i] >= 0)
            QVERIFY(key("reg", 12 - i, digits[i])->isChecked());
    }
}

// A new digit must clear its column's old bits before its own go in, and must leave the
// neighbouring columns alone.
void TestPultWidget::dialingReplacesOnlyItsColumn()
{
    dial("addr", { 1, 2, 3, 4, 5, 6 });
    // Column 3 held 4 and now gets 7, then 0. If digits were merged with OR, the 0 would change
    // nothing and the column would still read 7.
    click(key("addr", 3, 7));
    click(key("addr", 3, 0));
    click(key("addr", 1, 7));
    click("commandSetButton");
    // From 123456, column 3 ends as 0 and column 1 as 7, which gives 0123057.
    QCOMPARE(commandRegister(), quint64(0123057));
    QVERIFY(key("addr", 3, 0)->isChecked());
    QVERIFY(!key("addr", 3, 4)->isChecked());
    QVERIFY(!key("addr", 3, 7)->isChecked());

    // Index 9 of 12 is column 3. The 5 dialed there is replaced by 2, so the adder gets 2 << 6 =
    // 0200; merged bits would give 7 << 6 = 0700.
    dial("reg", { -1, -1, -1, -1, -1, -1, -1, -1, -1, 5, -1, -1 });
    click(key("reg", 3, 2));
    click("adderSetButton");
    QCOMPARE(adder(), quint64(0200));
}

// Clicking a checked key of an exclusive group leaves it checked and toggles nothing, yet
// idClicked is emitted again. Code listening to idClicked must therefore cope with the same digit
// twice.
void TestPultWidget::reclickingLatchedKeyResendsDigit()
{
    auto *group = child<QButtonGroup>(pult.get(), "reg3group");
    QSignalSpy ids(group, &QButtonGroup::idClicked);
    click(key("reg", 3, 5));
    click(key("reg", 3, 5));
    QCOMPARE(ids.count(), 2);
    QCOMPARE(ids.at(1).at(0).toInt(), 5);
    QVERIFY(key("reg", 3, 5)->isChecked());
    click("adderSetButton");
    // The repeated 5 is stored once, not added or shifted in: 5 << 6 is 0500.
    QCOMPARE(adder(), quint64(5 << 6));
}

// Dialed digits stay in the window until a set key is clicked; until then neither the registers
// nor regsUpdated may react.
void TestPultWidget::dialingWritesNothing()
{
    const quint64 command = commandRegister();
    const quint64 sum = adder();
    QSignalSpy updated(pult.get(), &PultWIdget::regsUpdated);
    dial("addr", { 7, 7, 7, 7, 7, 7 });
    dial("reg", Digits(12, 7));
    QCOMPARE(updated.count(), 0);
    QCOMPARE(commandRegister(), command);
    QCOMPARE(adder(), sum);
}

void TestPultWidget::commandResetReleasesAddressKeysOnly()
{
    dial("addr", { 1, 6, 0, 0, 1, 2 });
    // The word keys are latched as a control: the address reset must leave all twelve of them
    // checked.
    dial("reg", Digits(12, 3));
    click("commandSetButton");
    QSignalSpy updated(pult.get(), &PultWIdget::regsUpdated);
    click("commandResetButton");
    QCOMPARE(updated.count(), 0);
    // The reset key works on the keyboard, not on the CPU: the command already set stays in the
    // register.
    QCOMPARE(commandRegister(), quint64(0160012));
    // Clicks alone cannot empty an exclusive group once a key in it is checked, so a null
    // checkedButton() shows that the reset really released the latched key.
    for (int column = 1; column <= 6; ++column)
        QCOMPARE(
            child<QButtonGroup>(pult.get(), QString("addr%1group").arg(column))->checkedButton(),
            nullptr);
    for (int column = 1; column <= 12; ++column)
        QVERIFY(key("reg", column, 3)->isChecked());
    // The dialed command is cleared: setting it now writes 0.
    click("commandSetButton");
    QCOMPARE(commandRegister(), quint64(0));
    // The groups are exclusive again.
    click(key("addr", 2, 1));
    // The second click must release the first key. If the reset left exclusivity off, both 1 and 4
    // would stay checked.
    click(key("addr", 2, 4));
    QVERIFY(!key("addr", 2, 1)->isChecked());
}

// The mirror of the address test: the word keys are released, the address keys stay latched and
// the adder keeps its value.
void TestPultWidget::adderResetReleasesWordKeysOnly()
{
    Digits minusOne(12, 0);
    minusOne[0] = 4;
    minusOne[11] = 1;
    dial("reg", minusOne);
    dial("addr", { 2, 2, 2, 2, 2, 2 });
    click("adderSetButton");
    const quint64 set = adder();
    click("adderResetButton");
    QCOMPARE(adder(), set);
    for (int column = 1; column <= 12; ++column)
        QCOMPARE(
            child<QButtonGroup>(pult.get(), QString("reg%1group").arg(column))->checkedButton(),
            nullptr);
    for (int column = 1; column <= 6; ++column)
        QVERIFY(key("addr", column, 2)->isChecked());
    click("adderSetButton");
    // A zero here shows that the sign digit was cleared too. With the 4 of column 12 left over,
    // setting would write -0, which has every value bit and both sign bits set.
    QCOMPARE(adder(), quint64(0));
}

// The console's reset clears the CPU's registers but not the dialed digits, so clicking both set
// keys afterwards restores the same values without dialing again.
void TestPultWidget::resetKeyKeepsDialedValues()
{
    dial("addr", { 1, 6, 0, 0, 1, 2 });
    Digits minusOne(12, 0);
    minusOne[0] = 4;
    minusOne[11] = 1;
    dial("reg", minusOne);
    click("commandSetButton");
    click("adderSetButton");
    {
        // Gives the counter and status nonzero values and takes the CPU out of the stopped state,
        // so that each check after the reset has something to detect.
        VORN::CPUGuard guard(cpu.get());
        cpu->programCounter = 0123;
        cpu->status = 3;
        cpu->clearStop();
    }
    click(child<QAbstractButton>(pult.get(), "resetButton"));
    {
        // One guard covers all five checks, so they see a single state of the CPU. A failing
        // QCOMPARE returns from the function, and the guard's destructor releases the lock on that
        // path as well.
        VORN::CPUGuard guard(cpu.get());
        QCOMPARE(quint64(cpu->commandRegister), quint64(0));
        QCOMPARE(quint64(cpu->adder.bits), quint64(0));
        QCOMPARE(unsigned(cpu->programCounter), 0u);
        QCOMPARE(unsigned(cpu->status), 0u);
        QVERIFY(cpu->isStopped());
    }
    QVERIFY(key("addr", 6, 1)->isChecked());
    QVERIFY(key("reg", 12, 4)->isChecked());
    click("commandSetButton");
    click("adderSetButton");
    QCOMPARE(commandRegister(), quint64(0160012));
    QCOMPARE(
        adder(), (VORN::ModOnesComplement::valueMask & ~1ULL) | VORN::ModOnesComplement::signBits);
}

// Each row names a key and the signal it must emit. An empty signal means silence: the two
// keyboard resets change no register, so there is nothing to announce.
void TestPultWidget::signalsOfTheRunKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("signal");
    QTest::newRow("start") << "startButton"
                           << "start";
    QTest::newRow("stop") << "stopButton"
                          << "stop";
    QTest::newRow("single step") << "singleStepButton"
                                 << "singleStep";
    QTest::newRow("reset") << "resetButton"
                           << "regsUpdated";
    QTest::newRow("command set") << "commandSetButton"
                                 << "regsUpdated";
    QTest::newRow("adder set") << "adderSetButton"
                               << "regsUpdated";
    QTest::newRow("command reset") << "commandResetButton"
                                   << "";
    QTest::newRow("adder reset") << "adderResetButton"
                                 << "";
}

// Each key emits its one signal once and no other; stop works while idle.
void TestPultWidget::signalsOfTheRunKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, signal);
    QSignalSpy start(pult.get(), &PultWIdget::start);
    QSignalSpy stop(pult.get(), &PultWIdget::stop);
    QSignalSpy singleStep(pult.get(), &PultWIdget::singleStep);
    QSignalSpy regsUpdated(pult.get(), &PultWIdget::regsUpdated);
    // The single-step key logs a debug line that starts with a QThread address. The address
    // differs from run to run, hence the pattern. This must come before the click, and QtTest
    // fails the row if the message never appears.
    if (key == "singleStepButton")
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^QThread\\(0x[0-9a-f]+"));
    // Looked up as QAbstractButton because the rows mix plain QPushButton keys with
    // BlackPushButton ones.
    click(child<QAbstractButton>(pult.get(), key));
    // All four counts are checked on every row, so a stray signal fails the test, and so does a
    // slot connected twice, which would count 2.
    QCOMPARE(start.count(), signal == "start" ? 1 : 0);
    QCOMPARE(stop.count(), signal == "stop" ? 1 : 0);
    QCOMPARE(singleStep.count(), signal == "singleStep" ? 1 : 0);
    QCOMPARE(regsUpdated.count(), signal == "regsUpdated" ? 1 : 0);
}

void TestPultWidget::regsUpdatedFollowsTheCpuWrite_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("command set") << "commandSetButton";
    QTest::newRow("adder set") << "adderSetButton";
    QTest::newRow("reset") << "resetButton";
}

// The lamps relit from regsUpdated() must see the new values, and the slot
// must not hold the CPU lock while emitting (the receiver takes it).
void TestPultWidget::regsUpdatedFollowsTheCpuWrite()
{
    QFETCH(QString, key);
    dial("addr", { 0, 2, 0, 0, 0, 5 });
    dial("reg", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6 });
    {
        VORN::CPUGuard guard(cpu.get());
        // 0777 differs from both dialed values and from 0, so the receiver can tell a register
        // that was written from one that was left alone.
        cpu->commandRegister = 0777;
        cpu->adder.bits = 0777;
    }
    // The starting value 1 matches none of the expected results, so a signal that never arrives
    // fails the test instead of passing by chance.
    quint64 seenCommand = 1, seenAdder = 1;
    // Sender and receiver live in the same thread, so the lambda runs inside the emit and has
    // captured both registers by the time the click returns.
    connect(pult.get(), &PultWIdget::regsUpdated, this, [&] {
        VORN::CPUGuard guard(cpu.get());
        seenCommand = cpu->commandRegister;
        seenAdder = cpu->adder.bits;
    });
    click(child<QAbstractButton>(pult.get(), key));
    if (key == "commandSetButton") {
        // Digits 0,2,0,0,0,5 make 020005. The adder still holds its marker, since the command key
        // writes its own register alone.
        QCOMPARE(seenCommand, quint64(020005));
        QCOMPARE(seenAdder, quint64(0777));
    } else if (key == "adderSetButton") {
        QCOMPARE(seenCommand, quint64(0777));
        QCOMPARE(seenAdder, quint64(6));
    } else {
        QCOMPARE(seenCommand, quint64(0));
        QCOMPARE(seenAdder, quint64(0));
    }
}

// Pins the order of the window's signals and slots. moc numbers signals first and then slots, in
// order of declaration, so inserting, removing or moving one shifts the indexes checked here.
void TestPultWidget::signalIndexes()
{
    const QMetaObject *meta = pult->metaObject();
    // methodOffset() skips the methods inherited from the base classes, so index 0 is the window's
    // first own method.
    const int offset = meta->methodOffset();
    const char *names[] = { "start()", "stop()", "singleStep()", "regsUpdated()" };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(meta->method(offset + i).methodSignature(), QByteArray(names[i]));
        QCOMPARE(meta->method(offset + i).methodType(), QMetaMethod::Signal);
    }
    QCOMPARE(
        meta->method(offset + 4).methodSignature(), QByteArray("on_singleStepButton_clicked()"));
    // Indexes 10 to 27 leave room for exactly 18 slots, one for each of the 6 address and 12 word
    // columns.
    QCOMPARE(
        meta->method(offset + 10).methodSignature(), QByteArray("on_addr1group_idClicked(int)"));
    QCOMPARE(
        meta->method(offset + 27).methodSignature(), QByteArray("on_reg12group_idClicked(int)"));
    QCOMPARE(
        meta->method(offset + 29).methodSignature(), QByteArray("on_adderResetButton_clicked()"));
    QCOMPARE(meta->methodCount() - offset, 30);
}

void TestPultWidget::windowSettings()
{
    QCOMPARE(pult->objectName(), QString("PultWIdget"));
    QCOMPARE(pult->windowTitle(), QString("Пульт"));
    QVERIFY(pult->isWindow());
    QCOMPARE(pult->parentWidget(), nullptr);
    QCOMPARE(pult->size(), QSize(837, 402));
    QCOMPARE(pult->font().family(), QString("Sans Serif"));
    QCOMPARE(pult->font().pointSize(), 8);
    // With no layout on the window, its direct children keep the fixed positions that
    // childGeometry() checks.
    QCOMPARE(pult->layout(), nullptr);
    const QPalette p = pult->palette();
    QCOMPARE(p.color(QPalette::Active, QPalette::Window), QColor("#a0a0a0"));
    QCOMPARE(p.color(QPalette::Active, QPalette::Button), QColor("#000000"));
    QCOMPARE(p.color(QPalette::Inactive, QPalette::ButtonText), QColor("#ffffff"));
    QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText), QColor("#6a6864"));
    QCOMPARE(p.color(QPalette::Disabled, QPalette::Base), QColor("#a0a0a0"));
    QCOMPARE(p.color(QPalette::Active, QPalette::Midlight), QColor("#505050"));
    auto *logo = child<QLabel>(pult.get(), "label");
    // The picture is far larger than its label, 1226x510 against 251x111, so without scaling just
    // a part of it would show.
    QVERIFY(logo->hasScaledContents());
    QCOMPARE(logo->pixmap().size(), QSize(1226, 510));
    QVERIFY(logo->text().isEmpty());
}

void TestPultWidget::keysInTheirCells()
{
    auto *frame = child<QFrame>(pult.get(), "frame");
    auto *grid = child<QGridLayout>(pult.get(), "gridLayout_5");
    QCOMPARE(frame->layout(), grid);
    QCOMPARE(frame->frameShape(), QFrame::Panel);
    QCOMPARE(frame->frameShadow(), QFrame::Sunken);
    // The base turns a column number into a grid column as base - n: addr6 to addr1 fill grid
    // columns 1 to 6, and reg12 to reg1 fill 9 to 20. Numbers therefore rise from right to left,
    // as digits do.
    for (const auto &[kind, columns, base] : { std::tuple<const char *, int, int> { "addr", 6, 7 },
             std::tuple<const char *, int, int> { "reg", 12, 21 } }) {
        for (int n = 1; n <= columns; ++n) {
            auto *group = child<QButtonGroup>(pult.get(), QString("%1%2group").arg(kind).arg(n));
            QVERIFY(group->exclusive());
            QCOMPARE(group->parent(), pult.get());
            QCOMPARE(group->buttons().size(), 8);
            for (int d = 0; d < 8; ++d) {
                DigitButton *k = key(kind, n, d);
                const Cell cell = cellOf(grid, grid->itemAt(grid->indexOf(k)));
                // Digit 7 is in the top row and 0 in the bottom one.
                QCOMPARE(cell.row, 7 - d);
                QCOMPARE(cell.column, base - n);
                QCOMPARE(k->text(), QString::number(d));
                QCOMPARE(k->group(), group);
                // The group's id is the digit itself. idClicked hands this id to the column's
                // slot, so a wrong id would dial a wrong value even with the right caption.
                QCOMPARE(group->id(k), d);
                QCOMPARE(k->parentWidget(), frame);
                QCOMPARE(k->size(), QSize(18, 18));
                // Equal minimum and maximum sizes keep the grid from stretching the keys.
                QCOMPARE(k->minimumSize(), QSize(18, 18));
                QCOMPARE(k->maximumSize(), QSize(18, 18));
                QVERIFY(k->isCheckable());
                QVERIFY(!k->isChecked());
            }
        }
    }
    // 18 columns of 8 keys make 144. The count catches any digit key outside the names looked up
    // above.
    QCOMPARE(pult->findChildren<DigitButton *>().size(), 144);
}

// Looks at the grid from the other side: it walks over every item and checks that the digit
// columns hold nothing but single-cell digit keys.
void TestPultWidget::keyboardHasNothingElse()
{
    auto *grid = child<QGridLayout>(pult.get(), "gridLayout_5");
    QCOMPARE(grid->rowCount(), 8);
    QCOMPARE(grid->columnCount(), 22);
    int keys = 0;
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        QVERIFY2(column != 8, "column 8 stays empty");
        // Columns 0, 7 and 21 are left out because they hold the nested layouts that sideKeys()
        // checks.
        const bool keyColumn = (column >= 1 && column <= 6) || (column >= 9 && column <= 20);
        if (keyColumn) {
            // widget() is null for a nested layout or a spacer, and the cast of null is null, so
            // those fail here too.
            QVERIFY(qobject_cast<DigitButton *>(grid->itemAt(i)->widget()));
            QCOMPARE(rowSpan, 1);
            QCOMPARE(columnSpan, 1);
            ++keys;
        }
    }
    QCOMPARE(keys, 144);
}

void TestPultWidget::sideKeys()
{
    auto *grid = child<QGridLayout>(pult.get(), "gridLayout_5");
    const struct
    {
        const char *layout;
        int column;
        const char *top, *topText, *bottom, *bottomText;
    } sides[] = { { "verticalLayout_3", 0, "commandResetButton", "Вз", "commandSetButton", "И" },
        { "verticalLayout_2", 7, "commandResetButton_3", "+", "commandResetButton_4", "-" },
        { "verticalLayout_5", 21, "adderResetButton", "Вз", "adderSetButton", "И" } };
    for (const auto &side : sides) {
        auto *layout = child<QVBoxLayout>(pult.get(), side.layout);
        const Cell cell = cellOf(grid, layout);
        QCOMPARE(cell.column, side.column);
        QCOMPARE(cell.row, 0);
        // Each pair is a vertical layout spanning all eight digit rows, with the reset or + key
        // above the set or - key.
        QCOMPARE(cell.rowSpan, 8);
        QCOMPARE(layout->count(), 2);
        QCOMPARE(layout->itemAt(0)->widget(), button(side.top));
        QCOMPARE(layout->itemAt(1)->widget(), button(side.bottom));
        QCOMPARE(button(side.top)->text(), QString(side.topText));
        QCOMPARE(button(side.bottom)->text(), QString(side.bottomText));
    }
    for (const char *set : { "commandSetButton", "adderSetButton" }) {
        // A palette stores its colours separately for each state, so the brown face has to be
        // checked in all three.
        for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            QCOMPARE(button(set)->palette().color(group, QPalette::Button), QColor("#7a3d00"));
    }
    QCOMPARE(button("adderResetButton")->palette().color(QPalette::Button), QColor("#000000"));
}

void TestPultWidget::keyColours_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("digit");
    const QColor red("#ff2a00"), black("#000000"), white("#ffffff");
    QTest::newRow("addr6 red") << "addr" << 6 << red << white;
    QTest::newRow("addr5 red") << "addr" << 5 << red << white;
    QTest::newRow("addr4 black") << "addr" << 4 << black << white;
    for (int n : { 3, 2, 1 })
        QTest::addRow("addr%d black", n) << "addr" << n << black << white;
    // The word keyboard is split into two halves by colour: columns 12 to 7 are white with black
    // digits, columns 6 to 1 black with white digits.
    for (int n = 12; n >= 7; --n)
        QTest::addRow("reg%d white", n) << "reg" << n << white << black;
    for (int n = 6; n >= 1; --n)
        QTest::addRow("reg%d black", n) << "reg" << n << black << white;
}

void TestPultWidget::keyColours()
{
    QFETCH(QString, kind);
    QFETCH(int, column);
    QFETCH(QColor, face);
    QFETCH(QColor, digit);
    const QColor disabledText("#6a6864");
    for (int d = 0; d < 8; ++d) {
        const QPalette p = key(qPrintable(kind), column, d)->palette();
        // The face colour is the same in every state; the digit alone turns grey when the key is
        // disabled.
        for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            QCOMPARE(p.color(group, QPalette::Button), face);
        QCOMPARE(p.color(QPalette::Active, QPalette::ButtonText), digit);
        QCOMPARE(p.color(QPalette::Inactive, QPalette::ButtonText), digit);
        QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText), disabledText);
        // White keys need a dark WindowText of their own, because the window's is white.
        if (face == QColor(Qt::white)) {
            QCOMPARE(p.color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
            QCOMPARE(p.color(QPalette::Disabled, QPalette::WindowText), disabledText);
            QCOMPARE(p.color(QPalette::Active, QPalette::BrightText), QColor(Qt::white));
        } else {
            // Not given: the window's.
            QCOMPARE(p.color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
        }
    }
}

void TestPultWidget::childGeometry_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("as built") << QSize(837, 402);
    QTest::newRow("larger") << QSize(1400, 900);
    QTest::newRow("smaller") << QSize(300, 200);
}

void TestPultWidget::childGeometry()
{
    QFETCH(QSize, windowSize);
    pult->resize(windowSize);
    // Lets pending resize and layout events run before the geometry is read.
    QCoreApplication::processEvents();
    const struct
    {
        const char *name;
        QRect geometry;
    } children[] = { { "gridLayoutWidget", { 330, 330, 311, 61 } },
        { "gridLayoutWidget_2", { 20, 170, 141, 82 } },
        { "gridLayoutWidget_3", { 10, 310, 156, 82 } },
        { "gridLayoutWidget_4", { 160, 310, 161, 82 } },
        { "verticalLayoutWidget_2", { 650, 200, 61, 51 } }, { "frame", { 170, 132, 471, 171 } },
        { "gridLayoutWidget_5", { 650, 310, 180, 82 } }, { "label", { 290, 10, 251, 111 } } };
    QStringList order;
    // children() lists objects in order of creation unless a widget is raised or lowered. The list
    // also contains the button groups, hence the filter. Comparing the whole list shows any extra
    // or missing child widget as well.
    for (QObject *o : pult->children()) {
        if (o->isWidgetType())
            order << o->objectName();
    }
    QCOMPARE(order,
        QStringList(
            { "gridLayoutWidget", "gridLayoutWidget_2", "gridLayoutWidget_3", "gridLayoutWidget_4",
                "verticalLayoutWidget_2", "frame", "gridLayoutWidget_5", "label" }));
    for (const auto &c : children)
        QCOMPARE(child<QWidget>(pult.get(), c.name)->geometry(), c.geometry);
}

void TestPultWidget::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    const char *rows[][2] = { { "label_17", "начальный" }, { "label_15", "пуск" },
        { "label_16", "начальный" }, { "label_18", "сброс" }, { "label_10", "остановка" },
        { "label_11", "пуск" }, { "label_12", "однотактный" }, { "label_14", "режим" },
        { "label_20", "блокировка" }, { "label_21", "записи" }, { "label_22", "стирание" },
        { "label_24", "остановка" }, { "label_27", "блокировка" }, { "label_23", "при обращении" },
        { "label_28", "записи" }, { "label_30", "остановка" }, { "label_32", "блокировка" },
        { "label_29", "при обращении" }, { "label_33", "записи" }, { "label_34", "стирание" },
        { "label_37", "блокировка" }, { "label_35", "пропуск" }, { "label_38", "сброса" },
        { "label_36", "такта" }, { "label_39", "регистра команд" } };
    // These captions are in normal weight; the three block headings added below are the bold ones.
    for (const auto &row : rows)
        QTest::newRow(row[0]) << row[0] << QString::fromUtf8(row[1]) << false;
    QTest::newRow("label_19") << "label_19"
                              << "МАГНИТНЫЙ БАРАБАН" << true;
    QTest::newRow("label_25") << "label_25"
                              << "МАГНИТНАЯ ЛЕНТА" << true;
    QTest::newRow("label_31") << "label_31"
                              << "ПЕРФОЛЕНТА" << true;
}

void TestPultWidget::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    auto *label = child<QLabel>(pult.get(), name);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->font().pointSize(), 8);
}

void TestPultWidget::blockCells_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("columnSpan");
    QTest::addColumn<QString>("holder"); // the key's own horizontal layout; "" for a label
    const struct
    {
        const char *grid, *name;
        int row, column, columnSpan;
        const char *holder;
    } cells[] = { { "gridLayout", "label_17", 0, 0, 1, "" },
        { "gridLayout", "label_15", 1, 0, 1, "" },
        { "gridLayout", "pushButton_4", 2, 0, 1, "horizontalLayout_14" },
        { "gridLayout", "label_16", 0, 1, 1, "" }, { "gridLayout", "label_18", 1, 1, 1, "" },
        { "gridLayout", "resetButton", 2, 1, 1, "horizontalLayout_15" },
        { "gridLayout", "label_10", 1, 3, 1, "" },
        { "gridLayout", "stopButton", 2, 3, 1, "horizontalLayout_9" },
        { "gridLayout", "label_11", 1, 4, 1, "" },
        { "gridLayout", "startButton", 2, 4, 1, "horizontalLayout_10" },
        { "gridLayout", "label_12", 0, 5, 1, "" }, { "gridLayout", "label_14", 1, 5, 1, "" },
        { "gridLayout", "singleStepButton", 2, 5, 1, "horizontalLayout_11" },
        { "gridLayout_2", "label_19", 0, 0, 2, "" }, { "gridLayout_2", "label_20", 1, 0, 1, "" },
        { "gridLayout_2", "label_21", 2, 0, 1, "" }, { "gridLayout_2", "label_22", 2, 1, 1, "" },
        { "gridLayout_2", "checkBox", 3, 0, 1, "horizontalLayout_12" },
        { "gridLayout_2", "pushButton_6", 3, 1, 1, "horizontalLayout_13" },
        { "gridLayout_3", "label_25", 0, 0, 2, "" }, { "gridLayout_3", "label_24", 1, 0, 1, "" },
        { "gridLayout_3", "label_27", 1, 1, 1, "" }, { "gridLayout_3", "label_23", 2, 0, 1, "" },
        { "gridLayout_3", "label_28", 2, 1, 1, "" },
        { "gridLayout_3", "checkBox_2", 3, 0, 1, "horizontalLayout_16" },
        { "gridLayout_3", "checkBox_3", 3, 1, 1, "horizontalLayout_17" },
        { "gridLayout_4", "label_31", 0, 0, 2, "" }, { "gridLayout_4", "label_30", 1, 0, 1, "" },
        { "gridLayout_4", "label_32", 1, 1, 1, "" }, { "gridLayout_4", "label_29", 2, 0, 1, "" },
        { "gridLayout_4", "label_33", 2, 1, 1, "" },
        { "gridLayout_4", "checkBox_4", 3, 0, 1, "horizontalLayout_18" },
        { "gridLayout_4", "checkBox_5", 3, 1, 1, "horizontalLayout_19" },
        { "gridLayout_6", "label_37", 0, 2, 1, "" }, { "gridLayout_6", "label_35", 1, 0, 1, "" },
        { "gridLayout_6", "label_38", 1, 2, 1, "" }, { "gridLayout_6", "label_36", 2, 0, 1, "" },
        { "gridLayout_6", "label_39", 2, 2, 1, "" },
        { "gridLayout_6", "pushButton_8", 3, 0, 1, "horizontalLayout_24" },
        { "gridLayout_6", "checkBox_19", 3, 1, 1, "horizontalLayout_23" },
        { "gridLayout_6", "checkBox_20", 3, 2, 1, "horizontalLayout_22" } };
    for (const auto &c : cells)
        QTest::newRow(c.name) << c.grid << c.name << c.row << c.column << c.columnSpan << c.holder;
}

void TestPultWidget::blockCells()
{
    QFETCH(QString, grid);
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, columnSpan);
    QFETCH(QString, holder);
    auto *layout = child<QGridLayout>(pult.get(), grid);
    auto *widget = child<QWidget>(pult.get(), name);
    // A label is itself the grid item, while a key sits one level deeper in its own horizontal
    // layout, so the item found here can be either a widget or a layout.
    QLayoutItem *item = gridItemHolding(layout, widget);
    QVERIFY(item);
    const Cell cell = cellOf(layout, item);
    QCOMPARE(cell.row, row);
    QCOMPARE(cell.column, column);
    QCOMPARE(cell.rowSpan, 1);
    QCOMPARE(cell.columnSpan, columnSpan);
    if (holder.isEmpty()) {
        QCOMPARE(item->widget(), widget);
        // Labels end here; the rest applies to keys and switches, which have a holder layout.
        return;
    }
    QCOMPARE(item->layout(), child<QHBoxLayout>(pult.get(), holder));
    QCOMPARE(item->layout()->count(), 1);
    QCOMPARE(widget->minimumSize(), widget->maximumSize());
    // The class decides the look: push keys are 18x18 with a hand cursor, and anything else must
    // be a Switch, 24x24 and without text.
    if (auto *key = qobject_cast<BlackPushButton *>(widget)) {
        QCOMPARE(key->size(), QSize(18, 18));
        QCOMPARE(key->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(key->text(), QString("PushButton"));
    } else {
        QVERIFY(qobject_cast<Switch *>(widget));
        QCOMPARE(widget->size(), QSize(24, 24));
        QVERIFY(qobject_cast<Switch *>(widget)->text().isEmpty());
    }
}

// Each block fills its container without margins; the run-control row has
// its one spacer; the few size policies the form sets.
void TestPultWidget::blockLayouts()
{
    for (const char *name : { "gridLayout", "gridLayout_2", "gridLayout_3", "gridLayout_4",
             "verticalLayout_4", "gridLayout_6" })
        QCOMPARE(child<QLayout>(pult.get(), name)->contentsMargins(), QMargins());
    auto *keyboard = child<QGridLayout>(pult.get(), "gridLayout_5");
    // The style's defaults for a layout on a child widget.
    QWidget window;
    // The frame needs a parent, because a style may give a layout on a top-level window other
    // margins than one on a child widget.
    auto *plain = new QFrame(&window);
    // Lives on the stack after the window, so it is destroyed first and has detached itself by the
    // time the window deletes the frame.
    QGridLayout defaults(plain);
    QCOMPARE(keyboard->contentsMargins(), defaults.contentsMargins());
    QCOMPARE(keyboard->spacing(), defaults.spacing());

    auto *run = child<QGridLayout>(pult.get(), "gridLayout");
    QCOMPARE(run->rowCount(), 3);
    QCOMPARE(run->columnCount(), 6);
    int spacers = 0;
    for (int i = 0; i < run->count(); ++i) {
        QSpacerItem *spacer = run->itemAt(i)->spacerItem();
        if (!spacer)
            continue;
        ++spacers;
        const Cell cell = cellOf(run, run->itemAt(i));
        QCOMPARE(cell.row, 2);
        // The spacer sits between the reset key in column 1 and the stop key in column 3 and takes
        // up the spare width, which keeps the two groups of keys apart.
        QCOMPARE(cell.column, 2);
        QCOMPARE(spacer->sizeHint(), QSize(40, 20));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }
    QCOMPARE(spacers, 1);

    auto *erase = child<QVBoxLayout>(pult.get(), "verticalLayout_4");
    QCOMPARE(erase->count(), 2);
    QCOMPARE(erase->itemAt(0)->widget(), child<QLabel>(pult.get(), "label_34"));
    QCOMPARE(erase->itemAt(1)->layout(), child<QHBoxLayout>(pult.get(), "horizontalLayout_20"));
    QCOMPARE(erase->itemAt(1)->layout()->itemAt(0)->widget(),
        child<BlackPushButton>(pult.get(), "pushButton_7"));

    for (const char *name : { "label_10", "label_11", "label_12", "label_15", "label_16" }) {
        const QSizePolicy policy = child<QLabel>(pult.get(), name)->sizePolicy();
        QCOMPARE(policy.horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(policy.verticalPolicy(), QSizePolicy::Minimum);
    }
    const QSizePolicy start = child<BlackPushButton>(pult.get(), "startButton")->sizePolicy();
    QCOMPARE(start.horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(start.verticalPolicy(), QSizePolicy::Minimum);
    for (const char *name : { "label_14", "label_17", "label_18" }) {
        const QSizePolicy policy = child<QLabel>(pult.get(), name)->sizePolicy();
        // Compared with a fresh QLabel instead of a fixed value: these captions keep the class
        // default, unlike the five above.
        QCOMPARE(policy.verticalPolicy(), QLabel().sizePolicy().verticalPolicy());
    }
    QCOMPARE(child<BlackPushButton>(pult.get(), "stopButton")->sizePolicy(),
        BlackPushButton(nullptr).sizePolicy());
}

void TestPultWidget::keysWithoutBehaviourChangeNothing()
{
    // Dialed but not yet set, so the clicks below could disturb the registers or the dialed
    // digits; the end of the test checks both.
    dial("addr", { 0, 1, 2, 3, 4, 5 });
    dial("reg", Digits(12, 1));
    VORN::Word drum0;
    quint64 command, sum;
    unsigned counter;
    {
        VORN::CPUGuard guard(cpu.get());
        drum0 = cpu->drum[0];
        command = cpu->commandRegister;
        sum = cpu->adder.bits;
        counter = cpu->programCounter;
    }
    QSignalSpy regsUpdated(pult.get(), &PultWIdget::regsUpdated);
    QSignalSpy start(pult.get(), &PultWIdget::start);
    for (const char *name : { "pushButton_4", "pushButton_6", "pushButton_7", "pushButton_8",
             "commandResetButton_3", "commandResetButton_4", "checkBox", "checkBox_2", "checkBox_3",
             "checkBox_4", "checkBox_5", "checkBox_19", "checkBox_20" }) {
        auto *b = child<QAbstractButton>(pult.get(), name);
        // A disabled button ignores clicks, and the test would then pass without having tried
        // anything.
        QVERIFY2(b->isEnabled(), name);
        click(b);
    }
    QCOMPARE(regsUpdated.count(), 0);
    QCOMPARE(start.count(), 0);
    {
        VORN::CPUGuard guard(cpu.get());
        QCOMPARE(cpu->drum[0].bits, drum0.bits);
        QCOMPARE(quint64(cpu->commandRegister), command);
        QCOMPARE(quint64(cpu->adder.bits), sum);
        QCOMPARE(unsigned(cpu->programCounter), counter);
    }
    click("commandSetButton");
    click("adderSetButton");
    QCOMPARE(commandRegister(), quint64(012345));
    // Twelve ones leave the sign bit of the top digit clear, so the number is positive and is
    // stored as dialed.
    QCOMPARE(adder(), quint64(0111111111111));
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestPultWidget)
#include "test_pult_widget.moc"
