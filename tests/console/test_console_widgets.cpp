// The console widgets as the forms and owners use them: fixed sizes, button
// groups, clicks anywhere on the key.
#include "blackbutton.h"
#include "blackpushbutton.h"
#include "digitbutton.h"
#include "switch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

// Checks the console keys outside their forms, first in button groups and under mouse clicks, then
// by painting them into images. Each test builds its own widgets, so no state passes from one to
// the next. The click tests that aim at a point show the window and wait for it first, while calls
// to click() and grabs work on widgets that were never shown.
class TestConsoleWidgets : public QObject
{
    Q_OBJECT

private slots:
    void digitKeysLatchInExclusiveGroups();
    void releaseKeysUnlatchesWithoutClick();
    void switchTogglesOnClickAnywhere();
    void switchesJoinNonExclusiveGroups();
    void blackKeysClick_data();
    void blackKeysClick();
    void keysPaintInEveryState();
};

// Digit keys behave like a latch: pressing one releases the one before, and the group reports the
// digit as its id.
void TestConsoleWidgets::digitKeysLatchInExclusiveGroups()
{
    QWidget window;
    QButtonGroup group(&window);
    DigitButton *keys[8];
    for (int digit = 0; digit < 8; ++digit) {
        keys[digit] = new DigitButton(&window);
        keys[digit]->setFixedSize(18, 18);
        // The step of 20 is wider than the 18 of a key, so the keys do not overlap and each click
        // reaches the one meant.
        keys[digit]->move(20 * digit, 0);
        keys[digit]->setText(QString::number(digit));
        QVERIFY(keys[digit]->isCheckable());
        group.addButton(keys[digit]);
        // Without an id addButton picks a negative one, so the digit has to be set after it.
        group.setId(keys[digit], digit);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy ids(&group, &QButtonGroup::idClicked);

    QTest::mouseClick(keys[5], Qt::LeftButton);
    QVERIFY(keys[5]->isChecked());
    QTest::mouseClick(keys[2], Qt::LeftButton, {}, QPoint(1, 1)); // a corner counts
    QVERIFY(keys[2]->isChecked());
    QVERIFY(!keys[5]->isChecked());
    // Clicking the latched key again keeps it latched and reports it again.
    QTest::mouseClick(keys[2], Qt::LeftButton);
    QVERIFY(keys[2]->isChecked());
    // Two different keys and one repeat give three reports, 5, 2 and 2: a repeated digit must not
    // get lost.
    QCOMPARE(ids.count(), 3);
    QCOMPARE(ids.at(0).at(0).toInt(), 5);
    QCOMPARE(ids.at(1).at(0).toInt(), 2);
    QCOMPARE(ids.at(2).at(0).toInt(), 2);
}

// An exclusive group does not let its checked button be unchecked directly, so the test also makes
// sure that the group is still exclusive after the release.
void TestConsoleWidgets::releaseKeysUnlatchesWithoutClick()
{
    QWidget window;
    QButtonGroup group(&window);
    auto *a = new DigitButton(&window);
    auto *b = new DigitButton(&window);
    group.addButton(a, 0);
    group.addButton(b, 1);
    QSignalSpy ids(&group, &QButtonGroup::idClicked);

    releaseKeys(&group); // nothing latched: nothing happens
    b->click();
    releaseKeys(&group);
    QCOMPARE(group.checkedButton(), nullptr);
    QVERIFY(group.exclusive());
    // Only the click on b is counted; the two releases must not look like a digit being entered.
    QCOMPARE(ids.count(), 1);
    a->click();
    b->click();
    QVERIFY(!a->isChecked()); // still exclusive afterwards
}

// A plain check box answers only within the click area its style gives. Both points here lie near
// opposite corners of the 24 by 24 widget, so the whole face must respond.
void TestConsoleWidgets::switchTogglesOnClickAnywhere()
{
    Switch sw;
    sw.setFixedSize(24, 24);
    sw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sw));
    QVERIFY(qobject_cast<QCheckBox *>(&sw));
    QCOMPARE(sw.sizeHint(), QSize(24, 24));
    QSignalSpy toggled(&sw, &QCheckBox::toggled);

    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(22, 22));
    QVERIFY(sw.isChecked());
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(2, 3));
    QVERIFY(!sw.isChecked());
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
}

// In a group that is not exclusive, the second switch must leave the first one on, and the group
// still reports each click with the button it came from.
void TestConsoleWidgets::switchesJoinNonExclusiveGroups()
{
    QWidget window;
    QButtonGroup group(&window);
    group.setExclusive(false);
    auto *a = new Switch(&window);
    auto *b = new Switch(&window);
    group.addButton(a, 3);
    group.addButton(b, 7);
    QSignalSpy clicked(&group, &QButtonGroup::buttonClicked);
    a->click();
    b->click();
    QVERIFY(a->isChecked() && b->isChecked());
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(qvariant_cast<QAbstractButton *>(clicked.at(1).at(0)), b);
}

void TestConsoleWidgets::blackKeysClick_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::newRow("BlackPushButton") << "BlackPushButton" << QSize(18, 18);
    QTest::newRow("BlackButton") << "BlackButton" << QSize(22, 22);
}

// Black keys are momentary: they report each click and never stay down.
void TestConsoleWidgets::blackKeysClick()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QWidget window;
    // The cast gives both branches a common pointer type. The window owns the key and deletes it.
    QAbstractButton *key = kind == "BlackButton"
        ? static_cast<QAbstractButton *>(new BlackButton(&window))
        : new BlackPushButton(&window);
    QCOMPARE(key->sizeHint(), size);
    key->setMinimumSize(size);
    key->setMaximumSize(size);
    key->setText(QStringLiteral("PushButton"));
    QVERIFY(!key->isCheckable());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(key, &QAbstractButton::clicked);
    QTest::mouseClick(key, Qt::LeftButton);
    // A point near the lower left corner, (1, 16) for the small key and (1, 20) for the large one.
    QTest::mouseClick(key, Qt::LeftButton, {}, QPoint(1, size.height() - 2));
    QCOMPARE(clicked.count(), 2);
    QVERIFY(!key->isChecked());
}

// Painting must not depend on a size or state the forms do not give.
void TestConsoleWidgets::keysPaintInEveryState()
{
    DigitButton digit;
    digit.setText("7");
    Switch sw;
    BlackPushButton push;
    BlackButton black;
    for (QAbstractButton *button :
        { static_cast<QAbstractButton *>(&digit), static_cast<QAbstractButton *>(&sw),
            static_cast<QAbstractButton *>(&push), static_cast<QAbstractButton *>(&black) }) {
        // These include the sizes used in the forms as well as a flat one and a single pixel,
        // where margins taken off the size could leave nothing to draw in.
        for (const QSize size : { QSize(18, 18), QSize(24, 24), QSize(40, 12), QSize(1, 1) }) {
            button->resize(size);
            for (bool enabled : { true, false }) {
                button->setEnabled(enabled);
                // Two toggles for each size bring a checkable key back to where it began, so it is
                // grabbed checked while enabled and released while disabled.
                if (button->isCheckable())
                    button->setChecked(!button->isChecked());
                const QImage image = button->grab().toImage();
                // The image is as large as the widget at a device pixel ratio of 1, since grab
                // scales by that ratio.
                QCOMPARE(image.size(), size);
            }
        }
    }
    // A latched key looks different from a released one.
    digit.resize(18, 18);
    // The loop left the key disabled and one pixel large. Both are set back, so that the two
    // images differ in the latched state alone.
    digit.setEnabled(true);
    digit.setChecked(false);
    const QImage released = digit.grab().toImage();
    digit.setChecked(true);
    QVERIFY(digit.grab().toImage() != released);
    sw.resize(24, 24);
    sw.setEnabled(true);
    sw.setChecked(false);
    const QImage off = sw.grab().toImage();
    sw.setChecked(true);
    QVERIFY(sw.grab().toImage() != off);
}

QTEST_MAIN(TestConsoleWidgets)
#include "test_console_widgets.moc"
