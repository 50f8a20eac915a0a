// The drum window: visible rows, cell texts shown whole, editing through the
// real delegate, the radix switch and the window's width, clearing and the
// CPU lock.
#include "drumwidget.h"
#include "replacelineedit.h"
#include "vorn_cpu.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

namespace {

// A word fills one table row and has two addresses, one per half: word n holds 2n and 2n + 1.
// Positions and headers below are such half-word addresses, so the last row starts at 2046.
constexpr int drumWords = 1024;
// The constant has 28 bits and the shift is 36, so it fills the 64-bit value exactly above the two
// 18-bit halves.
constexpr quint64 highBits = 0xABCDEF0ULL << 36; // outside the word, must never change

// Multiplying by octal 0123 (83) gives each word its own left half, so a row taken from the wrong
// word shows. The largest, 1023 * 83 = 84909, fits in 18 bits, so the mask cuts nothing off and no
// two words share a value.
quint64 leftOf(int n)
{
    return (quint64(n) * 0123) & VORN::halfWordMask;
}
// Right halves count down from all ones: word 0 has 777777 and word 1 has 777776. They stay far
// above the left halves, so swapped columns would show as well.
quint64 rightOf(int n)
{
    return VORN::halfWordMask - quint64(n);
}

// A drum in its own heap block, so that a read past word 1023 is caught by
// the address sanitizer.
std::vector<VORN::Word> patternDrum()
{
    // Layout of a word: the right half in bits 0 to 17, the left half in bits 18 to 35, the
    // foreign high bits above.
    std::vector<VORN::Word> drum(drumWords);
    for (int n = 0; n < drumWords; ++n)
        drum[n].bits = highBits | (leftOf(n) << 18) | rightOf(n);
    return drum;
}

// Pads with zeros to six digits, as the cells do: 5 gives 000005. A longer number would not be
// cut.
QString octal(quint64 value)
{
    return QString::number(value, 8).rightJustified(6, '0');
}

// The clear question answered without a person.
class AnsweringDrumWidget : public DrumWidget
{
public:
    using DrumWidget::DrumWidget;
    // The default is No, so a test that presses the clear button must ask for the clearing
    // explicitly.
    bool answer = false;
    int asked = 0;

protected:
    // Replaces the modal question, which would otherwise block the test until someone pressed a
    // button. Counting the calls shows whether the window asked at all.
    bool confirmClear() override
    {
        ++asked;
        return answer;
    }
};

// A Qt message handler is a plain function with no context argument, so the list it fills is
// reached through this global. It is set only while the handler is installed.
QStringList *capturedDebug = nullptr;
void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg && capturedDebug)
        capturedDebug->append(message);
}

} // namespace

// The window works directly on the drum's storage, so the tests change words through the vector
// and read the window's writes from it. The vector must therefore not be resized or replaced while
// a window exists; init() builds a new pair for each test row and cleanup() deletes the window.
class TestDrumWidget : public QObject
{
    Q_OBJECT

    std::vector<VORN::Word> drum;
    // Owned by the fixture and created without a parent, so cleanup() has to delete it.
    AnsweringDrumWidget *window = nullptr;

    QTableWidget *table() const { return window->findChild<QTableWidget *>("drumView"); }
    // A missing item gives a text of its own, so that a failure tells an unfilled cell from one
    // with an empty text.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = table()->item(row, column);
        return item ? item->text() : QString("<none>");
    }
    QString header(int row) const
    {
        const QTableWidgetItem *item = table()->verticalHeaderItem(row);
        return item ? item->text() : QString("<none>");
    }
    // Heights are reckoned in rows rather than pixels because the row height depends on the style
    // and the font.
    int rowHeight() const { return table()->verticalHeader()->defaultSectionSize(); }

    // Gives a hidden window's table an exact height: no layout runs until
    // the window is shown.
    void setTableHeight(int pixels) { table()->resize(table()->width(), pixels); }

    void showWindow()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void clickRadix(const char *name)
    {
        auto *button = window->findChild<QRadioButton *>(name);
        QVERIFY(button);
        // A radio button takes clicks on its indicator and label only, which
        // keep to its left end however wide a wide window makes it.
        const int middle = button->height() / 2;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(middle, middle));
        // Guards against a click that missed the button, after which a test would go on in the
        // wrong radix.
        QVERIFY(button->isChecked());
    }

    // QItemDelegate elides a text wider than its cell less the grid line and
    // a focus-frame margin on each side. Both columns must also lie wholly
    // in the viewport, with no horizontal scroll bar taking a row's height.
    void verifyCellsWhole()
    {
        QTableWidget *view = table();
        // The row header takes the width of new addresses, and the columns
        // the width it leaves, only once the events are run.
        QTRY_COMPARE(view->verticalHeader()->width(), view->verticalHeader()->sizeHint().width());
        // The columns must fill the viewport exactly: a shorter total leaves a gap, and a longer
        // one brings in the horizontal scroll bar.
        QTRY_COMPARE(view->horizontalHeader()->length(), view->viewport()->width());
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        QVERIFY(view->rowCount() > 0);
        const QFontMetricsF metrics(view->font());
        // Worked example: with a frame margin of 2 this is 3, so a column of 150 px with a grid
        // line leaves 150 - 1 - 6 = 143 px for the text.
        const int margin
            = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int grid = view->showGrid() ? 1 : 0;
        for (int column = 0; column < 2; ++column) {
            const int room = view->columnWidth(column) - grid - 2 * margin;
            for (int row = 0; row < view->rowCount(); ++row) {
                const QString text = cell(row, column);
                // A fractional width is rounded up: 142.3 px needs 143, and rounding down could
                // pass a text that is then elided.
                const int needed = int(std::ceil(metrics.horizontalAdvance(text)));
                QVERIFY2(needed <= room,
                    qPrintable(QString("%1 needs %2 px, cell (%3, %4) of a %5 px wide window "
                                       "leaves %6")
                                   .arg(text)
                                   .arg(needed)
                                   .arg(row)
                                   .arg(column)
                                   .arg(window->width())
                                   .arg(room)));
                // Asks Qt's own eliding for the same width. It works with whole-pixel metrics, so
                // it is checked besides the fractional measurement above.
                QCOMPARE(QFontMetrics(view->font()).elidedText(text, Qt::ElideRight, room), text);
            }
        }
    }

    // Opens the editor as an operator would. The cell must be in view, since the clicks go to its
    // middle. The result belongs to the view and is null if no editor opened or if it is of
    // another class.
    ReplaceLineEdit *openEditor(int row, int column)
    {
        const QModelIndex index = table()->model()->index(row, column);
        const QPoint centre = table()->visualRect(index).center();
        // The first click makes the cell current; the double click is what starts the edit.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, centre);
        return qobject_cast<ReplaceLineEdit *>(table()->indexWidget(index));
    }

private slots:
    void init()
    {
        // Each editor is committed and closed once; a second round would
        // reach the view for an editor it no longer holds.
        QTest::failOnWarning(QRegularExpression("QAbstractItemView"));
        // The order counts: the assignment gives the vector new storage, so data() may be taken
        // only afterwards.
        drum = patternDrum();
        window = new AnsweringDrumWidget(drum.data());
        window->resize(306, 645);
    }
    void cleanup()
    {
        // Runs after a failed test too, so a check that returns early leaves no window behind for
        // the next row.
        delete window;
        window = nullptr;
    }

    void form()
    {
        QCOMPARE(window->windowTitle(), QString("Магнитный барабан (ОЗУ)"));
        QVERIFY(window->isWindow());
        QCOMPARE(table()->columnCount(), 2);
        QCOMPARE(table()->horizontalHeaderItem(0)->text(), QString("00"));
        QCOMPARE(table()->horizontalHeaderItem(1)->text(), QString("01"));
        QCOMPARE(table()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(table()->rowCount(), 0); // filled by the first resize only

        auto *scroll = window->findChild<QScrollBar *>("drumScroll");
        QVERIFY(scroll);
        QCOMPARE(scroll->orientation(), Qt::Vertical);
        QCOMPARE(scroll->minimum(), 0);
        // 2046 is the address of the last word's left half, 2 * 1023. A single step of 2 moves by
        // one word and a page of 16 by eight words.
        QCOMPARE(scroll->maximum(), 2046);
        QCOMPARE(scroll->singleStep(), 2);
        QCOMPARE(scroll->pageStep(), 16);
        QCOMPARE(scroll->value(), 0);

        auto *group = window->findChild<QButtonGroup *>("formatGroup");
        QVERIFY(group);
        auto *oct = window->findChild<QRadioButton *>("octSwitch");
        auto *bin = window->findChild<QRadioButton *>("binSwitch");
        // The button ids are the radixes themselves, 8 and 2, so the id of the checked button can
        // serve as the number base.
        QCOMPARE(group->id(oct), 8);
        QCOMPARE(group->id(bin), 2);
        QVERIFY(oct->isChecked());
        QCOMPARE(oct->text(), QString("Восьмеричное"));
        QCOMPARE(bin->text(), QString("Двоичное"));
        QCOMPARE(window->findChild<QPushButton *>("clearButton")->text(), QString("Стереть"));
        QCOMPARE(window->findChild<QGroupBox *>("groupBox")->title(), QString("Представление"));
    }

    void visibleRows_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("heightRows");
        QTest::addColumn<int>("extraPixels");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstHeader");
        QTest::addColumn<QString>("lastHeader");
        QTest::addColumn<int>("firstWord");
        // The table holds height / row height - 1 rows, limited to the words left on the drum. 31
        // rows high gives 30, the last at address 58, octal 072. One pixel less makes the quotient
        // 30 and the result 29.
        QTest::newRow("0, 31 rows high: 30 rows") << 0 << 31 << 0 << 30 << "00"
                                                  << "072" << 0;
        QTest::newRow("0, a pixel under 31 rows") << 0 << 31 << -1 << 29 << "00"
                                                  << "070" << 0;
        // An odd position keeps odd addresses in the headers but still shows whole words: 1 / 2
        // gives word 0, and the tenth row has 1 + 18 = 19, octal 023.
        QTest::newRow("1, 11 rows high: odd headers") << 1 << 11 << 0 << 10 << "01"
                                                      << "023" << 0;
        QTest::newRow("2046: the last word only") << 2046 << 31 << 0 << 1 << "03776"
                                                  << "03776" << 1023;
        QTest::newRow("2046, two rows high") << 2046 << 2 << 0 << 1 << "03776"
                                             << "03776" << 1023;
        QTest::newRow("2045: right half of 1022") << 2045 << 31 << 0 << 1 << "03775"
                                                  << "03775" << 1022;
        // Here the drum's end sets the limit and not the height: (2046 - 2000) / 2 + 1 = 24 rows.
        // From 2001 the last odd address is 2045, which makes 23.
        QTest::newRow("2000: up to word 1023") << 2000 << 31 << 0 << 24 << "03720"
                                               << "03776" << 1000;
        QTest::newRow("2001: up to word 1022") << 2001 << 31 << 0 << 23 << "03721"
                                               << "03775" << 1000;
        // Height and drum end meet here: the 30th row has 1988 + 58 = 2046, the last word.
        QTest::newRow("1988: 30 rows end at 1023") << 1988 << 31 << 0 << 30 << "03704"
                                                   << "03776" << 994;
        // The formula gives 0 - 1 = -1 for this height, which must end as an empty table and not
        // as a negative row count.
        QTest::newRow("lower than one row") << 100 << 1 << -1 << 0 << ""
                                            << "" << 0;
        QTest::newRow("one row high") << 100 << 1 << 0 << 0 << ""
                                      << "" << 0;
        QTest::newRow("a pixel under two rows") << 2046 << 2 << -1 << 0 << ""
                                                << "" << 0;
    }
    void visibleRows()
    {
        QFETCH(int, position);
        QFETCH(int, heightRows);
        QFETCH(int, extraPixels);
        QFETCH(int, rows);
        QFETCH(QString, firstHeader);
        QFETCH(QString, lastHeader);
        QFETCH(int, firstWord);

        // The height has to be set first, because setPosition fills the table for the height it
        // finds.
        setTableHeight(heightRows * rowHeight() + extraPixels);
        window->setPosition(position);

        QCOMPARE(table()->rowCount(), rows);
        // With no rows there is no header or cell to compare.
        if (rows == 0)
            return;
        QCOMPARE(header(0), firstHeader);
        QCOMPARE(header(rows - 1), lastHeader);
        for (int i = 0; i < rows; ++i) {
            const int w = firstWord + i;
            // The header is a 0 followed by the address in octal, without padding, so address 0
            // reads 00 and 2046 reads 03776.
            QCOMPARE(header(i), "0" + QString::number(position + 2 * i, 8));
            QCOMPARE(cell(i, 0), octal(leftOf(w)));
            QCOMPARE(cell(i, 1), octal(rightOf(w)));
        }
    }

    void positionOutsideTheDrumIsClamped_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("firstHeader");
        QTest::addColumn<int>("rows");
        // At 11 rows high a full table has 10 rows, so -7 must act like position 0. Both large
        // values end at 2046, where a single word is left; 2047 is a half-word address but not a
        // valid position.
        QTest::newRow("negative") << -7 << "00" << 10;
        QTest::newRow("past the end") << 5000 << "03776" << 1;
        QTest::newRow("just past the end") << 2047 << "03776" << 1;
    }
    void positionOutsideTheDrumIsClamped()
    {
        QFETCH(int, position);
        QFETCH(QString, firstHeader);
        QFETCH(int, rows);
        setTableHeight(11 * rowHeight());
        window->setPosition(position);
        QCOMPARE(table()->rowCount(), rows);
        QCOMPARE(header(0), firstHeader);
    }

    void cellTexts_data()
    {
        QTest::addColumn<quint64>("bits");
        QTest::addColumn<QString>("radix");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // One word appears in both cells: 5 lies wholly in the right half, so the left cell must
        // be all zeros, padded to 6 digits in octal and 18 in binary.
        QTest::newRow("octal 0 and 5") << quint64(5) << "octSwitch"
                                       << "000000"
                                       << "000005";
        QTest::newRow("binary 0 and 5")
            << quint64(5) << "binSwitch" << QString(18, '0') << "000000000000000101";
        QTest::newRow("octal left half full, high bits hidden")
            << (highBits | (0777777ULL << 18)) << "octSwitch"
            << "777777"
            << "000000";
        QTest::newRow("binary left half full")
            << (0777777ULL << 18) << "binSwitch" << QString(18, '1') << QString(18, '0');
    }
    void cellTexts()
    {
        QFETCH(quint64, bits);
        QFETCH(QString, radix);
        QFETCH(QString, left);
        QFETCH(QString, right);
        // The word is set before the window is shown, because the first resize is what reads the
        // drum into the table.
        drum[0].bits = bits;
        showWindow();
        clickRadix(radix.toLatin1().constData());
        QCOMPARE(cell(0, 0), left);
        QCOMPARE(cell(0, 1), right);
    }

    void octalKeepsTheOpeningSize()
    {
        DrumWidget fresh(drum.data()); // the form's own size, not init's
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(fresh.size(), QSize(306, 645));
    }

    void cellsShowAllTheirDigits_data()
    {
        QTest::addColumn<QString>("face"); // empty: the system's face
        QTest::addColumn<QString>("radix");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("position");
        const QSize opening(306, 645);
        // DejaVu Sans is the system's "Sans Serif" here; PT Sans is narrower.
        for (const char *face : { "", "PT Sans" }) {
            // The face's name goes in front of the row names so that the two passes of the loop
            // have distinct tags.
            const QByteArray name = *face ? QByteArray(face) + ", " : QByteArray();
            QTest::newRow(name + "binary, opening size") << face << "binSwitch" << opening << 0;
            // 200 px is less than binary needs, so this row relies on the window refusing to
            // become that narrow.
            QTest::newRow(name + "binary, narrower") << face << "binSwitch" << QSize(200, 645) << 0;
            QTest::newRow(name + "binary, wider") << face << "binSwitch" << QSize(900, 645) << 0;
            QTest::newRow(name + "binary, tall") << face << "binSwitch" << QSize(306, 1000) << 0;
            QTest::newRow(name + "binary, short") << face << "binSwitch" << QSize(306, 300) << 0;
            // Five-digit addresses widen the row header.
            QTest::newRow(name + "binary, end of the drum")
                << face << "binSwitch" << opening << 1988;
            QTest::newRow(name + "octal, opening size") << face << "octSwitch" << opening << 0;
            QTest::newRow(name + "octal, wider") << face << "octSwitch" << QSize(900, 645) << 0;
            QTest::newRow(name + "octal, end of the drum")
                << face << "octSwitch" << opening << 1988;
        }
    }
    void cellsShowAllTheirDigits()
    {
        QFETCH(QString, face);
        QFETCH(QString, radix);
        QFETCH(QSize, size);
        QFETCH(int, position);
        if (!face.isEmpty()) {
            QFont font = window->font();
            font.setFamily(face);
            window->setFont(font);
            // Qt silently substitutes a missing face, so the family really in use is compared
            // before the widths are judged.
            if (QFontInfo(table()->font()).family() != face)
                QSKIP("The face is not installed here");
        }
        showWindow();
        clickRadix(radix.toLatin1().constData());
        // The resize comes after the radix switch, so the size is tried against the limits of the
        // radix chosen.
        window->resize(size);
        window->setPosition(position);
        verifyCellsWhole();
        // Only octal must take every size in the table as it is; in binary the minimum width may
        // hold the window wider than asked.
        if (radix == "octSwitch")
            QCOMPARE(window->size(), size);
    }

    // Binary widens the window only as far as its columns need, and keeps it
    // from being narrowed below that; octal gives back the width it had,
    // unless the operator has narrowed the window since.
    void radixSwitchSizesTheWindow_data()
    {
        QTest::addColumn<int>("octalWidth");
        QTest::addColumn<int>("operatorWidth"); // set in binary; 0 leaves it
        QTest::addColumn<int>("restored");
        QTest::newRow("opening size") << 306 << 0 << 306;
        QTest::newRow("widened further in binary") << 306 << 900 << 306;
        QTest::newRow("wide enough for binary") << 900 << 0 << 900;
        // Expects 500 back and not 900, since a width chosen by the operator outweighs the
        // remembered one. The row needs a binary minimum of at most 500, or the window could not
        // be made that narrow.
        QTest::newRow("narrowed in binary") << 900 << 500 << 500;
    }
    void radixSwitchSizesTheWindow()
    {
        QFETCH(int, octalWidth);
        QFETCH(int, operatorWidth);
        QFETCH(int, restored);
        window->resize(octalWidth, 645);
        showWindow();

        clickRadix("binSwitch");
        // Read from the window instead of being written down, because the width of 18 digits
        // depends on the font in use.
        const int binaryMinimum = window->minimumWidth();
        QCOMPARE(window->width(), std::max(octalWidth, binaryMinimum));
        QCOMPARE(window->height(), 645);
        verifyCellsWhole();
        // A width far below the minimum must stop at it.
        window->resize(100, 645);
        QCOMPARE(window->width(), binaryMinimum);
        // Puts back the width that binary gave, so that the trial above does not count as
        // narrowing by the operator.
        window->resize(std::max(octalWidth, binaryMinimum), 645);
        if (operatorWidth)
            window->resize(operatorWidth, 645);

        clickRadix("octSwitch");
        QCOMPARE(window->size(), QSize(restored, 645));
        // Binary's minimum must be lifted again, or octal could not return to its opening width of
        // 306.
        QVERIFY(window->minimumWidth() <= 306);
        verifyCellsWhole();

        // The second switch starts from the restored width and must come to the same minimum, so
        // nothing adds up from one switch to the next.
        clickRadix("binSwitch");
        QCOMPARE(window->width(), std::max(restored, binaryMinimum));
        QCOMPARE(window->minimumWidth(), binaryMinimum);
        verifyCellsWhole();
    }

    void binaryCellsStayWholeWhenTheFaceGrows()
    {
        showWindow();
        clickRadix("binSwitch");
        const int before = window->width();
        QFont font = window->font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        window->setFont(font);
        // The new font reaches the table and the window's width through events, so the growth is
        // waited for. A window that kept its old minimum would cut the larger digits.
        QTRY_VERIFY(window->width() > before);
        verifyCellsWhole();
    }

    void tableFillsItsHeightWhenShown()
    {
        QCOMPARE(table()->rowCount(), 0);
        showWindow();
        const int rows = table()->rowCount();
        QVERIFY2(rows > 0, "the first resize fills the table");
        // The same height / row height - 1 as in visibleRows, this time with the height the layout
        // gives.
        QCOMPARE(rows, table()->height() / rowHeight() - 1);

        window->resize(window->width(), window->height() + 10 * rowHeight());
        QTRY_COMPARE(table()->rowCount(), table()->height() / rowHeight() - 1);
        // Ten row heights were added; asking for nine more rows leaves one for the way the layout
        // shares out the height.
        QVERIFY(table()->rowCount() >= rows + 9);
    }

    void scrollBarMovesTheTable()
    {
        showWindow();
        QStringList lines;
        capturedDebug = &lines;
        // Takes the place of the test library's own handler, so it is put back before the first
        // check.
        const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
        auto *scroll = window->findChild<QScrollBar *>("drumScroll");
        scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
        qInstallMessageHandler(previous);
        capturedDebug = nullptr;

        // One pair of messages per move, 0 to 2 to 18. The whole list is compared, so a
        // setPosition that set off another round through the scroll bar would show as extra lines.
        QCOMPARE(lines,
            QStringList({ "void DrumWidget::on_drumScroll_valueChanged(int) 2",
                "void DrumWidget::setPosition(int) 2",
                "void DrumWidget::on_drumScroll_valueChanged(int) 18",
                "void DrumWidget::setPosition(int) 18" }));
        // 18 is octal 22, and 18 / 2 gives word 9 for the first row.
        QCOMPARE(header(0), QString("022"));
        QCOMPARE(cell(0, 0), octal(leftOf(9)));
    }

    void fillingTheTableWritesNothingBack()
    {
        setTableHeight(11 * rowHeight());
        // A cellChanged during filling would reach the slot that parses a cell and writes it to
        // the drum, so the window has to keep its own filling silent.
        QSignalSpy changes(table(), &QTableWidget::cellChanged);
        window->updateView();
        window->setPosition(3);
        QCOMPARE(table()->rowCount(), 10);
        QCOMPARE(changes.count(), 0);
    }

    void editThroughTheDelegate_data()
    {
        QTest::addColumn<QString>("radix");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("word");
        QTest::addColumn<quint64>("half");
        QTest::newRow("777777 into column 0")
            << "octSwitch" << 0 << 3 << 0 << "777777" << 3 << quint64(0777777);
        // The word is position / 2 + row: 10 / 2 + 1 = 6 here, and 11 / 2 + 0 = 5 in the next row,
        // where the division drops the odd half.
        QTest::newRow("column 1 at position 10")
            << "octSwitch" << 10 << 1 << 1 << "012345" << 6 << quint64(012345);
        QTest::newRow("odd position") << "octSwitch" << 11 << 0 << 0 << "000001" << 5 << quint64(1);
        // Each three binary digits make one octal digit: 101 and 010 alternate, which gives
        // 525252.
        QTest::newRow("binary column 1")
            << "binSwitch" << 0 << 2 << 1 << "101010101010101010" << 2 << quint64(0525252);
    }
    void editThroughTheDelegate()
    {
        QFETCH(QString, radix);
        QFETCH(int, position);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, word);
        QFETCH(quint64, half);

        showWindow();
        clickRadix(radix.toLatin1().constData());
        window->setPosition(position);
        const std::vector<VORN::Word> before = drum;

        ReplaceLineEdit *editor = openEditor(row, column);
        QVERIFY(editor);
        QVERIFY(editor->hasSelectedText()); // as the view opens it
        QTest::keyClicks(editor, typed);
        QCOMPARE(editor->text(), typed);
        QTest::ignoreMessage(QtDebugMsg, qPrintable('"' + typed + '"'));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the editor away through the event loop, so its going is waited for.
        QTRY_VERIFY(!table()->indexWidget(table()->model()->index(row, column)));

        // Column 0 is the left half, 18 bits up. The expected word clears that half and puts in
        // the new one, which leaves the other half and the high bits as they were.
        const int shift = column == 0 ? 18 : 0;
        const quint64 expected
            = (before[word].bits & ~(VORN::halfWordMask << shift)) | (half << shift);
        QCOMPARE(drum[word].bits, expected);
        // A write to a neighbouring word would leave the cell looking right, so the rest of the
        // drum is compared too.
        for (int n = 0; n < drumWords; ++n) {
            if (n != word)
                QCOMPARE(drum[n].bits, before[n].bits);
        }
        QCOMPARE(cell(row, column), typed); // kept as typed, no refresh
    }

    void endingAnEdit_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("written");
        QTest::newRow("Return") << "Return" << true;
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("Tab") << "Tab" << true;
        // Only the focus moves to the clear button; it is not pressed, so no question is asked.
        QTest::newRow("focus to another widget") << "focus" << true;
        QTest::newRow("Escape") << "Escape" << false;
    }
    void endingAnEdit()
    {
        QFETCH(QString, end);
        QFETCH(bool, written);
        showWindow();
        const quint64 before = drum[2].bits;
        ReplaceLineEdit *editor = openEditor(2, 1);
        QVERIFY(editor);
        QTest::keyClicks(editor, "000123");
        if (end == "Return")
            QTest::keyClick(editor, Qt::Key_Return);
        else if (end == "Enter")
            QTest::keyClick(editor, Qt::Key_Enter);
        else if (end == "Tab")
            QTest::keyClick(editor, Qt::Key_Tab);
        else if (end == "Escape")
            QTest::keyClick(editor, Qt::Key_Escape);
        else
            window->findChild<QPushButton *>("clearButton")->setFocus();
        QTRY_VERIFY(!table()->indexWidget(table()->model()->index(2, 1)));
        // Column 1 is the right half, so the lowest 18 bits become 0123 and the rest stays. After
        // Escape the whole word must be unchanged.
        QCOMPARE(drum[2].bits, written ? (before & ~VORN::halfWordMask) | 0123 : before);
    }

    void octalEditorRefusesEightAndNine()
    {
        showWindow();
        ReplaceLineEdit *editor = openEditor(0, 1);
        QVERIFY(editor);
        const QString shown = cell(0, 1);
        QCOMPARE(editor->text(), shown);
        // Home drops the selection the view opened with and puts the cursor on the first digit.
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClicks(editor, "89");
        QCOMPARE(editor->text(), shown);
        QCOMPARE(editor->cursorPosition(), 0);
        // Word 0 shows 777777 on the right, so the 1 gives 177777: overwritten, with the length
        // kept.
        QTest::keyClicks(editor, "1");
        QCOMPARE(editor->text(), "1" + shown.mid(1));
    }

    void backspaceAndDeleteChangeNothing()
    {
        showWindow();
        ReplaceLineEdit *editor = openEditor(1, 0);
        QVERIFY(editor);
        const QString shown = cell(1, 0);
        // Home and two steps right place the cursor inside the text, where both Backspace and
        // Delete would have a digit to remove.
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Right);
        QTest::keyClick(editor, Qt::Key_Right);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(editor->text(), shown);
        QCOMPARE(editor->cursorPosition(), 2);
    }

    void emptiedCellWritesZero()
    {
        showWindow();
        const std::vector<VORN::Word> before = drum;
        ReplaceLineEdit *editor = openEditor(4, 0);
        QVERIFY(editor);
        // The validator keeps the editor's own keys from ever emptying it.
        editor->setText(QString());
        QTest::ignoreMessage(QtDebugMsg, "\"\"");
        // The delegate is called directly because Return does not finish an edit whose text is not
        // acceptable.
        table()->itemDelegate()->setModelData(
            editor, table()->model(), table()->model()->index(4, 0));
        // Empty counts as zero for the edited half alone; the right half and the high bits stay.
        QCOMPARE(drum[4].bits, before[4].bits & ~(VORN::halfWordMask << 18));
    }

    void cellTextWritesHalfWord_data()
    {
        QTest::addColumn<QString>("radix");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("half");
        QTest::newRow("empty gives 0") << "octSwitch" << 1 << "" << quint64(0);
        // A text that does not parse as a whole gives 0; the leading 12 is not salvaged.
        QTest::newRow("unparsable gives 0") << "octSwitch" << 0 << "12x" << quint64(0);
        QTest::newRow("8 is no octal digit") << "octSwitch" << 1 << "000008" << quint64(0);
        QTest::newRow("incomplete text") << "octSwitch" << 0 << "17" << quint64(017);
        // Seven octal digits are 21 bits, of which the lowest 18 are kept: 1234567 becomes 234567.
        QTest::newRow("bits above 18 dropped") << "octSwitch" << 0 << "1234567" << quint64(0234567);
        QTest::newRow("binary") << "binSwitch" << 1 << "11" << quint64(3);
        QTest::newRow("binary refuses 2") << "binSwitch" << 1 << "12" << quint64(0);
    }
    void cellTextWritesHalfWord()
    {
        QFETCH(QString, radix);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(quint64, half);
        showWindow();
        clickRadix(radix.toLatin1().constData());
        window->setPosition(20);
        const quint64 before = drum[12].bits;
        // Setting the item's text goes past the editor with its mask and validator and straight to
        // the window's cellChanged slot. Row 2 at position 20 is word 20 / 2 + 2 = 12.
        table()->item(2, column)->setText(text);
        const int shift = column == 0 ? 18 : 0;
        QCOMPARE(drum[12].bits, (before & ~(VORN::halfWordMask << shift)) | (half << shift));
    }

    void otherColumnWritesNothing()
    {
        showWindow();
        const std::vector<VORN::Word> before = drum;
        QTest::ignoreMessage(QtWarningMsg, "Недопустимый номер столбца 2");
        // The table has no column 2, so the slot is called by name. invokeMethod returns false if
        // no slot matches, which keeps the test from passing without having run anything.
        QVERIFY(QMetaObject::invokeMethod(
            window, "on_drumView_cellChanged", Q_ARG(int, 0), Q_ARG(int, 2)));
        for (int n = 0; n < drumWords; ++n)
            QCOMPARE(drum[n].bits, before[n].bits);
    }

    void radixSwitchRebuildsTableAndEditor()
    {
        showWindow();
        const std::vector<VORN::Word> before = drum;

        clickRadix("binSwitch");
        QCOMPARE(cell(0, 1), QString::number(rightOf(0), 2).rightJustified(18, '0'));
        ReplaceLineEdit *editor = openEditor(0, 0);
        QVERIFY(editor);
        // The editor's mask shows that the delegate was changed along with the texts; new texts
        // alone would not prove it.
        QCOMPARE(editor->inputMask().section(';', 0, 0), QString(18, 'B'));
        // Escape leaves the drum untouched, and the editor must be gone before the next switch so
        // that this test sees no open one.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!table()->indexWidget(table()->model()->index(0, 0)));

        clickRadix("octSwitch");
        QCOMPARE(cell(0, 1), octal(rightOf(0)));
        editor = openEditor(0, 0);
        QVERIFY(editor);
        QCOMPARE(editor->inputMask().section(';', 0, 0), QString("999999"));

        for (int n = 0; n < drumWords; ++n)
            QCOMPARE(drum[n].bits, before[n].bits);
    }

    void radixSwitchWithAnEditorOpen()
    {
        showWindow();
        QVERIFY(openEditor(0, 0));
        // A programmatic switch: the open editor must not outlive its delegate.
        auto *bin = window->findChild<QRadioButton *>("binSwitch");
        // click() does not move the focus, so the editor gets no focus-out that would close it
        // beforehand. The switch itself has to deal with it.
        bin->click();
        QTRY_VERIFY(!table()->indexWidget(table()->model()->index(0, 0)));
        // 18 characters show that the table was refilled in binary while the editor was open.
        QCOMPARE(cell(0, 0).size(), 18);
    }

    void clear_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Нет") << false;
        QTest::newRow("Да") << true;
    }
    void clear()
    {
        QFETCH(bool, answer);
        // Every bit is set, the high ones too, because clearing must zero the whole value and not
        // just its two halves. It also makes all cells alike, so the text of the first can stand
        // for the last below.
        for (VORN::Word &word : drum)
            word.bits = ~0ULL;
        showWindow();
        const QString shown = cell(0, 0);
        window->answer = answer;
        QTest::mouseClick(window->findChild<QPushButton *>("clearButton"), Qt::LeftButton);
        QCOMPARE(window->asked, 1);
        for (int n = 0; n < drumWords; ++n)
            QCOMPARE(drum[n].bits, answer ? 0ULL : ~0ULL);
        QCOMPARE(cell(0, 0), answer ? QString("000000") : shown);
        QCOMPARE(cell(table()->rowCount() - 1, 1), answer ? QString("000000") : shown);
    }

    void clearQuestionBox_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("Нет") << "Нет" << false;
        QTest::newRow("Да") << "Да" << true;
    }
    void clearQuestionBox()
    {
        QFETCH(QString, button);
        QFETCH(bool, cleared);
        // The real box, not the test's answer.
        DrumWidget real(drum.data());
        real.show();
        QVERIFY(QTest::qWaitForWindowExposed(&real));

        QString title, text, defaultText;
        QStringList buttons;
        bool escapeIgnored = false;
        // The box runs its own event loop inside the button's click, so the code after the click
        // waits until it is closed. A timer still fires in that loop and can work the box from
        // there.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Early ticks may find no box or one not yet shown; the timer then simply tries again.
            if (!box || !box->isVisible())
                return;
            // Stopped before any key is sent, so that events handled meanwhile cannot start this
            // function a second time.
            poll.stop();
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            // Escape comes before the real answer, and the visibility right after it tells whether
            // the box ignored the key.
            QTest::keyClick(box, Qt::Key_Escape);
            escapeIgnored = box->isVisible();
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == button) {
                    b->click();
                    return;
                }
            }
            box->done(-1); // never leave the test hanging on the box
        });
        // The timer must be running before the click, which does not return while the box is open.
        poll.start();
        QTest::mouseClick(real.findChild<QPushButton *>("clearButton"), Qt::LeftButton);

        QCOMPARE(title, QString("Очистка ОЗУ"));
        QCOMPARE(text, QString("Очистить все ячейки магнитного барабана?"));
        QCOMPARE(buttons, QStringList({ "Да", "Нет" }));
        QCOMPARE(defaultText, QString("Да"));
        QVERIFY2(escapeIgnored, "Escape must not answer the question");
        // The high bits count here too: No must leave every word exactly as the pattern made it,
        // and Yes must leave plain zeros.
        const std::vector<VORN::Word> fresh = patternDrum();
        for (int n = 0; n < drumWords; ++n)
            QCOMPARE(drum[n].bits, cleared ? 0ULL : fresh[n].bits);
    }

    // Another thread holds the lock and writes word 0; the window's access
    // must wait for it, so the thread's write comes first.
    void accessesWaitForTheLock_data()
    {
        QTest::addColumn<QString>("access");
        QTest::newRow("updateView reads") << "read";
        QTest::newRow("cell write") << "write";
        QTest::newRow("clear") << "clear";
    }
    void accessesWaitForTheLock()
    {
        QFETCH(QString, access);
        std::mutex lock;
        window->setLock(&lock);
        window->answer = true;
        showWindow();

        const quint64 threadWord = (01234ULL << 18) | 04321;
        // Tells the test that the thread holds the lock. Without it the window might get there
        // first and the test would prove nothing.
        std::promise<void> locked;
        std::atomic<bool> released { false };
        // The flag is set while the guard still holds the lock, so an access that waited must see
        // it set. One that did not wait is done well within the 100 ms and finds it false.
        std::thread holder([&] {
            std::lock_guard<std::mutex> guard(lock);
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            drum[0].bits = threadWord;
            released = true;
        });
        locked.get_future().wait();

        if (access == "read")
            window->updateView();
        else if (access == "write")
            table()->item(0, 1)->setText("000007");
        else
            QTest::mouseClick(window->findChild<QPushButton *>("clearButton"), Qt::LeftButton);
        // Read before the join, after which the flag would be true in any case.
        const bool waited = released;
        // Joined before the first check, because a failing check returns, and destroying a thread
        // that is still joinable ends the program.
        holder.join();

        QVERIFY2(waited, "the window went on without the lock");
        // Each result shows the order: the reader sees the thread's 01234, the cell write keeps
        // that left half and puts 7 over 04321, and clearing leaves 0. Had the window gone first,
        // the thread's word would have replaced its write.
        if (access == "read")
            QCOMPARE(cell(0, 0), QString("001234"));
        else if (access == "write")
            QCOMPARE(drum[0].bits, (01234ULL << 18) | 7);
        else
            QCOMPARE(drum[0].bits, 0ULL);
        // try_lock succeeds only if the window let go of the lock after its access; the thread has
        // already ended.
        QVERIFY(lock.try_lock()); // released again
        lock.unlock();
    }
};

// QTEST_MAIN defines main(), so this file and test_celleditors.cpp have to be built as separate
// programs.
QTEST_MAIN(TestDrumWidget)
#include "test_drumwidget.moc"
