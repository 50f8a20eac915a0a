// The keypunch window clicked as the operator does, punching into a real
// control reader.
#include "controlreaddevice.h"
#include "digitbutton.h"
#include "keydevice.h"

#include <QButtonGroup>
#include <QColor>
#include <QPalette>
#include <QGridLayout>
#include <QPushButton>
#include <QTest>

Q_DECLARE_METATYPE(TapeFrame)

class TestKeyDevice : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each of its data rows, so
    // every case starts with a new reader and keypunch and no state carries over from one row to
    // the next.
    void init();
    void cleanup();
    void punchAtStartIsBlank();
    void digitKeySetsItsColumn_data();
    void digitKeySetsItsColumn();
    void keysLatchOnePerGroup();
    void laterSignKeyWins_data();
    void laterSignKeyWins();
    void andStaysUntilReturn();
    void returnReleasesEverything();
    void punchTwiceWritesTwoFrames();
    void windowHasFixedSize();
    void palettes_data();
    void palettes();

private:
    QPushButton *button(const QString &name) const;
    DigitButton *key(int group, int digit) const;
    void click(const QString &name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    void click(int group, int digit) const { QTest::mouseClick(key(group, digit), Qt::LeftButton); }
    TapeFrame lastPunched() const;

    ControlReadDevice *reader = nullptr;
    KeyDevice *keypunch = nullptr;
};

void TestKeyDevice::init()
{
    // The reader comes first because the keypunch takes it as the target of its punches.
    reader = new ControlReadDevice;
    keypunch = new KeyDevice(reader);
    keypunch->show();
    reader->show();
    // The clicks that follow are real mouse events aimed at widget positions, so the window has to
    // be shown and laid out before a test starts.
    QVERIFY(QTest::qWaitForWindowExposed(keypunch));
}

void TestKeyDevice::cleanup()
{
    // Reverse order of creation: the keypunch was given a pointer to the reader, so the reader has
    // to outlive it.
    delete keypunch;
    delete reader;
}

// Looks a key up by object name. A wrong name ends the whole run through qFatal, since QVERIFY can
// only leave a void function and callers use the result unchecked.
QPushButton *TestKeyDevice::button(const QString &name) const
{
    auto *found = keypunch->findChild<QPushButton *>(name);
    if (!found)
        qFatal("no button %s", qPrintable(name));
    return found;
}

// Digit keys are named by group and digit, so group 3, digit 7 is "reg3_7button". A missing key is
// fatal, as in button().
DigitButton *TestKeyDevice::key(int group, int digit) const
{
    auto *found = keypunch->findChild<DigitButton *>(
        QStringLiteral("reg%1_%2button").arg(group).arg(digit));
    if (!found)
        qFatal("no key %d/%d", group, digit);
    return found;
}

// Punching at the end of the tape appends, so the last frame is the last punch.
TapeFrame TestKeyDevice::lastPunched() const
{
    // An empty tape gives a blank frame, the same value as a blank punch, so a test that expects a
    // blank should check the tape size as well.
    const PunchTape &tape = reader->punchTape();
    return tape.isEmpty() ? TapeFrame() : tape.at(tape.size() - 1);
}

void TestKeyDevice::punchAtStartIsBlank()
{
    click("punchButton");
    // The first punch on an empty tape lands on index 2 with two blank frames before it, hence 3
    // and not 1.
    QCOMPARE(reader->punchTape().size(), 3);
    QCOMPARE(lastPunched(), TapeFrame());
}

void TestKeyDevice::digitKeySetsItsColumn_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("digit");
    // Nine groups of ten keys give 90 rows, so each digit key is clicked once as the key under
    // test.
    for (int group = 1; group <= 9; ++group)
        for (int digit = 0; digit <= 9; ++digit)
            QTest::newRow(qPrintable(QStringLiteral("group %1, key %2").arg(group).arg(digit)))
                << group << digit;
}

void TestKeyDevice::digitKeySetsItsColumn()
{
    QFETCH(int, group);
    QFETCH(int, digit);
    // A latched key elsewhere makes "0" distinguishable from an untouched column.
    click(group == 5 ? 4 : 5, 9);
    click(group, digit);
    QVERIFY(key(group, digit)->isChecked());
    QCOMPARE(key(group, digit)->text(), QString::number(digit));
    // Digit 9 on top, and each key stands in the grid column of the frame
    // column it sets.
    auto *grid = keypunch->findChild<QGridLayout *>(QStringLiteral("gridLayout_5"));
    QVERIFY(grid);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(key(group, digit)), &row, &column, &rowSpan, &columnSpan);
    // Rows run down from digit 9 and columns run from group 9 to group 1: group 3, digit 7 sits at
    // row 2, column 8, one cell wide and high.
    QCOMPARE(QList<int>({ row, column, rowSpan, columnSpan }),
        QList<int>({ 9 - digit, 11 - group, 1, 1 }));
    click("punchButton");
    TapeFrame expected;
    // A group's frame column is 11 minus its number, so group 9 sets column 2 and group 1 sets
    // column 10. Columns 0 and 1 belong to the И key and the sign keys.
    expected.columns[11 - (group == 5 ? 4 : 5)] = 9;
    expected.columns[11 - group] = quint8(digit);
    QCOMPARE(lastPunched(), expected);
}

void TestKeyDevice::keysLatchOnePerGroup()
{
    click(3, 5);
    // Group 3 sets column 11 - 3 = 8. The frame is read straight from the keypunch, so nothing
    // needs to be punched here.
    QCOMPARE(int(keypunch->frame().columns[8]), 5);
    QVERIFY(key(3, 5)->isChecked());
    click(3, 2);
    QCOMPARE(int(keypunch->frame().columns[8]), 2);
    QVERIFY(key(3, 2)->isChecked());
    QVERIFY(!key(3, 5)->isChecked());
    // Clicking the latched key again keeps it latched and its digit.
    click(3, 2);
    QVERIFY(key(3, 2)->isChecked());
    QCOMPARE(int(keypunch->frame().columns[8]), 2);
    // Other groups are independent.
    click(2, 7);
    QVERIFY(key(3, 2)->isChecked());
    QVERIFY(key(2, 7)->isChecked());
}

void TestKeyDevice::laterSignKeyWins_data()
{
    // Both sign keys write column 1, with code 2 or 4. The two-key rows show that the second press
    // replaces the first code: if the codes were combined, the result would be 6.
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("code");
    QTest::newRow("З") << QStringList { "zoneButton" } << 2;
    QTest::newRow("-") << QStringList { "minusButton" } << 4;
    QTest::newRow("З then -") << QStringList { "zoneButton", "minusButton" } << 4;
    QTest::newRow("- then З") << QStringList { "minusButton", "zoneButton" } << 2;
}

void TestKeyDevice::laterSignKeyWins()
{
    QFETCH(QStringList, presses);
    QFETCH(int, code);
    for (const QString &name : presses)
        click(name);
    click("punchButton");
    TapeFrame expected;
    expected.columns[1] = quint8(code);
    // The whole frame is compared, so a sign key that also touched another column would fail here.
    QCOMPARE(lastPunched(), expected);
}

void TestKeyDevice::andStaysUntilReturn()
{
    QCOMPARE(button("andButton")->text(), QStringLiteral("И"));
    click("andButton");
    // One punch would not show that the key stays down: the repeats prove that punching leaves
    // code 8 in column 0. Each punch adds a frame at the end, so lastPunched() sees the newest.
    for (int i = 0; i < 3; ++i) {
        click("punchButton");
        QCOMPARE(int(lastPunched().columns[0]), 8);
    }
    click("returnButton");
    // A blank punched frame shows that the release reached what is written to the tape.
    click("punchButton");
    QCOMPARE(lastPunched(), TapeFrame());
}

void TestKeyDevice::returnReleasesEverything()
{
    click("andButton");
    click("minusButton");
    // Latches one key in every group, digit 1 in group 1 up to digit 9 in group 9, so with И and
    // minus all eleven columns are non-zero before the release.
    for (int group = 1; group <= 9; ++group)
        click(group, group);
    click("returnButton");
    QCOMPARE(keypunch->frame(), TapeFrame());
    // The frame alone is not enough: a key could still look pressed while its column reads 0, so
    // the state of each digit key is checked too.
    for (auto *digitKey : keypunch->findChildren<DigitButton *>())
        QVERIFY2(!digitKey->isChecked(), qPrintable(digitKey->objectName()));

    // The groups are exclusive again.
    click(6, 1);
    // An exclusive QButtonGroup does not let its checked button simply be unchecked, so a release
    // that lifts exclusivity has to put it back. If it did not, keys 1 and 3 of group 6 would both
    // stay down.
    click(6, 3);
    QVERIFY(key(6, 3)->isChecked());
    QVERIFY(!key(6, 1)->isChecked());
    QCOMPARE(int(keypunch->frame().columns[5]), 3);
}

void TestKeyDevice::punchTwiceWritesTwoFrames()
{
    click("zoneButton");
    click(9, 1);
    click(1, 9);
    click("punchButton");
    click("punchButton");
    TapeFrame expected;
    // Zone gives 2 in column 1, group 9 digit 1 gives column 2, and group 1 digit 9 gives column
    // 10. Using both outer groups catches a mirrored column order.
    expected.columns[1] = 2;
    expected.columns[2] = 1;
    expected.columns[10] = 9;
    const PunchTape &tape = reader->punchTape();
    // The first punch makes three frames and the second adds one, so the punches are at indexes 2
    // and 3.
    QCOMPARE(tape.size(), 4);
    QCOMPARE(tape.at(2), expected);
    QCOMPARE(tape.at(3), expected);
    // The keys stay latched after a punch.
    QVERIFY(key(9, 1)->isChecked());
    QCOMPARE(keypunch->frame(), expected);
}

void TestKeyDevice::windowHasFixedSize()
{
    QCOMPARE(keypunch->size(), QSize(292, 242));
    // The resize request must have no effect in either direction.
    keypunch->resize(500, 500);
    QCOMPARE(keypunch->size(), QSize(292, 242));
    QCOMPARE(keypunch->windowTitle(), QStringLiteral("Клавишное устройство"));
    // Nine groups of ten keys, with one button group for each group of keys.
    QCOMPARE(keypunch->findChildren<DigitButton *>().size(), 90);
    QCOMPARE(keypunch->findChildren<QButtonGroup *>().size(), 9);
}

void TestKeyDevice::palettes_data()
{
    QTest::addColumn<QStringList>("widgets");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("active"); // also the inactive group
    QTest::addColumn<QColor>("disabled");

    // Object names of all digit keys in a range of groups, built as in key(): groups 7 to 9 give
    // 30 names, and one data row checks them all.
    const auto keysOf = [](int first, int last) {
        QStringList names;
        for (int group = first; group <= last; ++group)
            for (int digit = 0; digit <= 9; ++digit)
                names << QStringLiteral("reg%1_%2button").arg(group).arg(digit);
        return names;
    };
    const QColor black(0, 0, 0), white(255, 255, 255), grey(106, 104, 100);
    const QStringList window { "KeyDevice" }, frame { "frame" };
    const QStringList brown { "punchButton", "andButton" };
    const QStringList high = keysOf(7, 9), middle = keysOf(4, 6), low = keysOf(1, 3);

    QTest::newRow("window Base") << window << int(QPalette::Base) << white << QColor(129, 129, 129);
    QTest::newRow("window Window") << window << int(QPalette::Window) << QColor(129, 129, 129)
                                   << QColor(129, 129, 129);
    QTest::newRow("frame Button") << frame << int(QPalette::Button) << white << white;
    QTest::newRow("frame Mid") << frame << int(QPalette::Mid) << QColor(123, 123, 126)
                               << QColor(123, 123, 126);
    QTest::newRow("frame Base") << frame << int(QPalette::Base) << white << QColor(134, 134, 134);
    QTest::newRow("frame Window") << frame << int(QPalette::Window) << QColor(134, 134, 134)
                                  << QColor(134, 134, 134);
    QTest::newRow("Пр and И Button")
        << brown << int(QPalette::Button) << QColor(122, 61, 0) << QColor(122, 61, 0);
    QTest::newRow("groups 7-9 WindowText") << high << int(QPalette::WindowText) << black << grey;
    QTest::newRow("groups 7-9 Button") << high << int(QPalette::Button) << black << black;
    QTest::newRow("groups 7-9 BrightText") << high << int(QPalette::BrightText) << white << white;
    QTest::newRow("groups 7-9 ButtonText") << high << int(QPalette::ButtonText) << white << grey;
    QTest::newRow("groups 4-6 Button") << middle << int(QPalette::Button) << black << black;
    QTest::newRow("groups 4-6 ButtonText") << middle << int(QPalette::ButtonText) << white << grey;
    QTest::newRow("groups 1-3 ButtonText") << low << int(QPalette::ButtonText) << black << grey;
}

void TestKeyDevice::palettes()
{
    QFETCH(QStringList, widgets);
    QFETCH(int, role);
    QFETCH(QColor, active);
    QFETCH(QColor, disabled);
    for (const QString &name : widgets) {
        // findChild searches only below the keypunch and never returns the keypunch itself, so the
        // window's own name is matched separately.
        QWidget *widget
            = name == keypunch->objectName() ? keypunch : keypunch->findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        const QPalette palette = widget->palette();
        const auto colourRole = QPalette::ColorRole(role);
        // Active and inactive must share one colour, so a window that loses focus looks the same;
        // only disabled may differ.
        for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            const QBrush brush = palette.brush(group, colourRole);
            // A brush carries a colour even when its style paints nothing, so the style is checked
            // before the colour.
            QCOMPARE(brush.style(), Qt::SolidPattern);
            // One row covers up to 30 widgets, so the failure text gives the widget, the palette
            // group and the colour found.
            QVERIFY2(brush.color() == (group == QPalette::Disabled ? disabled : active),
                qPrintable(QStringLiteral("%1 group %2: %3")
                        .arg(name)
                        .arg(int(group))
                        .arg(brush.color().name())));
        }
    }
}

QTEST_MAIN(TestKeyDevice)
#include "test_key_device.moc"
