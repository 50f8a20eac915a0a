// The cell editors: NumberDelegate's masks and validators, the overwrite-only
// line edit, IntDelegate's spin box, and how an edit in a view ends.
#include "intdelegate.h"
#include "numberdelegate.h"
#include "replacelineedit.h"

#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

namespace {

// What the view says when a delegate commits or closes an editor it has
// already taken back.
const QRegularExpression strayEditor(QStringLiteral("does not belong to this view"));

// How often the delegate committed this editor.
int commitsOf(const QSignalSpy &commits, const QWidget *editor)
{
    // The editor is the first argument of both commitData and closeEditor, so the view test below
    // also counts closings with this helper. The pointers are compared and not followed, so an
    // editor the view has meanwhile deleted can still be counted.
    int count = 0;
    for (const QList<QVariant> &arguments : commits) {
        if (arguments.at(0).value<QWidget *>() == editor)
            ++count;
    }
    return count;
}

// A shown table, every cell holding the text, edited through the delegate as
// in the drum window. Only a view installs the delegate as its editors' event
// filter, and so brings in the keys the delegate itself handles.
bool showTable(QTableWidget &table, QAbstractItemDelegate *delegate, const QString &text)
{
    // The table takes ownership of the items. The texts go in before callers attach their spies,
    // so the filling leaves nothing to count.
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column)
            table.setItem(row, column, new QTableWidgetItem(text));
    }
    // A view does not own its delegate; the callers here make the delegate a child of the table so
    // that both go together.
    table.setItemDelegate(delegate);
    table.show();
    // Focus and key handling need an active window, not merely an exposed one. A timeout returns
    // false, which the callers turn into a failure.
    return QTest::qWaitForWindowActive(&table);
}

} // namespace

// The earlier tests call a delegate directly, with a bare QWidget as parent; the last two run it
// inside a shown QTableWidget, where the view opens, commits and closes the editor. A slot ending
// in _data fills the rows for the slot of the same name without it, which then runs once per row.
class TestCellEditors : public QObject
{
    Q_OBJECT

private slots:
    void masksAndPatterns_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("refused");
        // The mask character 9 admits 0 to 9, so in octal the mask fixes the length and the
        // pattern keeps 8 and 9 out. The refused text has the right length and a wrong last digit.
        QTest::newRow("octal: six digits 0-7") << 8 << "999999"
                                               << "[0-7]{6}"
                                               << "017777"
                                               << "017778";
        // Here the refused text is wrong by length: 90990 has valid digits, but one more than the
        // four the pattern takes.
        QTest::newRow("decimal: four digits, not six") << 10 << "9999"
                                                       << "[0-9]{4}"
                                                       << "9099"
                                                       << "90990";
        // B in a Qt mask stands for a required 0 or 1, so here mask and pattern agree on the
        // digits. The refused text ends in 2.
        QTest::newRow("binary: eighteen digits") << 2 << QString(18, 'B') << "[01]{18}"
                                                 << "101010101010101010"
                                                 << "101010101010101012";
    }
    void masksAndPatterns()
    {
        QFETCH(int, base);
        QFETCH(QString, mask);
        QFETCH(QString, pattern);
        QFETCH(QString, accepted);
        QFETCH(QString, refused);

        QWidget parent;
        NumberDelegate delegate(18, base, nullptr);
        // Locals are destroyed in reverse order, so the editor goes before the delegate and the
        // parent. Declared the other way round, the parent would delete its child first and the
        // scoped pointer would delete it again.
        QScopedPointer<QWidget> editor(delegate.createEditor(&parent, {}, {}));
        auto *lineEdit = qobject_cast<ReplaceLineEdit *>(editor.data());
        QVERIFY(lineEdit);
        // QLineEdit reports the mask with its blank character appended.
        QCOMPARE(lineEdit->inputMask().section(';', 0, 0), mask);

        auto *validator = qobject_cast<const QRegularExpressionValidator *>(lineEdit->validator());
        QVERIFY(validator);
        QCOMPARE(validator->regularExpression().pattern(), pattern);
        QCOMPARE(validator->regularExpression().patternOptions(),
            QRegularExpression::NoPatternOption); // case sensitive

        // The whole text must match: a longer or wrong text is no match.
        int cursor = 0;
        QCOMPARE(validator->validate(accepted, cursor), QValidator::Acceptable);
        QCOMPARE(validator->validate(refused, cursor), QValidator::Invalid);
        // One digit short is a partial match: Intermediate lets typing go on but is not acceptable
        // input. For octal that is 01777. validate() takes its text by non-const reference, hence
        // the named variable.
        QString shorter = accepted.left(accepted.size() - 1);
        QCOMPARE(validator->validate(shorter, cursor), QValidator::Intermediate);
        // The match is anchored at the start too: an x before a good number is Invalid at once,
        // since no further typing could complete it.
        QString prefixed = QLatin1Char('x') + accepted;
        QCOMPARE(validator->validate(prefixed, cursor), QValidator::Invalid);
    }

    void otherRadixHasNoMaskNorValidator()
    {
        QWidget parent;
        NumberDelegate delegate(18, 16, nullptr);
        QScopedPointer<QWidget> editor(delegate.createEditor(&parent, {}, {}));
        auto *lineEdit = qobject_cast<ReplaceLineEdit *>(editor.data());
        QVERIFY(lineEdit);
        QVERIFY(lineEdit->inputMask().isEmpty());
        QVERIFY(!lineEdit->validator());
        // With neither mask nor validator the editor starts empty and takes letters as well as
        // digits, so the text is exactly what was typed.
        QTest::keyClicks(lineEdit, "3ffff");
        QCOMPARE(lineEdit->text(), QString("3ffff"));
    }

    void editorsShareTheDelegatesValidator()
    {
        QWidget parent;
        // The delegate and both editors are left to the parent to delete, so no scoped pointer
        // holds them here.
        auto *delegate = new NumberDelegate(18, 8, &parent);
        QWidget *first = delegate->createEditor(&parent, {}, {});
        QWidget *second = delegate->createEditor(&parent, {}, {});
        const QValidator *validator = static_cast<QLineEdit *>(first)->validator();
        QVERIFY(validator);
        QCOMPARE(static_cast<QLineEdit *>(second)->validator(), validator);
        // Ownership by the delegate lets one editor be closed and deleted while the validator
        // stays for the others.
        QCOMPARE(validator->parent(), delegate);
    }

    void octalEditorRefusesEightAndNine()
    {
        QWidget parent;
        NumberDelegate delegate(18, 8, nullptr);
        QScopedPointer<QWidget> editor(delegate.createEditor(&parent, {}, {}));
        auto *lineEdit = static_cast<QLineEdit *>(editor.data());
        lineEdit->setText("000000");
        lineEdit->setCursorPosition(0);
        // Both keys pass the mask and are refused by the validator, which must leave the cursor as
        // well as the text where it was.
        QTest::keyClicks(lineEdit, "8");
        QTest::keyClicks(lineEdit, "9");
        QCOMPARE(lineEdit->text(), QString("000000"));
        QCOMPARE(lineEdit->cursorPosition(), 0);
        // 7 overwrites the digit at position 0 and moves the cursor to 1; 8 is then refused there.
        QTest::keyClicks(lineEdit, "78");
        QCOMPARE(lineEdit->text(), QString("700000"));
        QCOMPARE(lineEdit->cursorPosition(), 1);
    }

    void backspaceAndDeleteDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }
    void backspaceAndDeleteDoNothing()
    {
        QFETCH(int, key);
        // With and without a mask: an unmasked line edit would delete too.
        for (const QString &mask : { QString("999999"), QString() }) {
            ReplaceLineEdit edit;
            edit.setInputMask(mask);
            edit.setText("123456");
            edit.setCursorPosition(3);
            QTest::keyClick(&edit, Qt::Key(key));
            QCOMPARE(edit.text(), QString("123456"));
            // The cursor is checked as well, because under a mask a plain line edit moves it on
            // Backspace.
            QCOMPARE(edit.cursorPosition(), 3);
            // Deleting a selection is a separate case in a line edit, so the key is tried again on
            // the whole text. selectAll moves the cursor to the end, so its position is not
            // compared this time.
            edit.selectAll();
            QTest::keyClick(&edit, Qt::Key(key));
            QCOMPARE(edit.text(), QString("123456"));
        }
    }

    void otherKeysReachTheLineEdit()
    {
        ReplaceLineEdit edit;
        edit.setInputMask("999999");
        edit.setText("123456");
        edit.setCursorPosition(3);
        QTest::keyClick(&edit, Qt::Key_Left);
        QCOMPARE(edit.cursorPosition(), 2);
        // Position 6 lies after the last mask character, so the digits typed next need Home first:
        // from 0, 77 replaces the 1 and 2 of 123456.
        QTest::keyClick(&edit, Qt::Key_End);
        QCOMPARE(edit.cursorPosition(), 6);
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClicks(&edit, "77");
        QCOMPARE(edit.text(), QString("773456")); // overwritten, not inserted
    }

    void typingOverASelectionOverwrites_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // Typing drops the selection and starts at its first position, so the 3456 behind the
        // typed pair survives.
        QTest::newRow("masked: from the selection's start") << "999999"
                                                            << "773456";
        QTest::newRow("unmasked: replaces the selection") << ""
                                                          << "77";
    }
    void typingOverASelectionOverwrites()
    {
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QWidget parent;
        NumberDelegate delegate(18, 8, nullptr);
        QScopedPointer<QWidget> editor(delegate.createEditor(&parent, {}, {}));
        auto *lineEdit = static_cast<QLineEdit *>(editor.data());
        // The row's mask replaces the delegate's octal one, while the validator stays. In the
        // unmasked row 77 is a partial match of six octal digits, so the validator lets it stand.
        lineEdit->setInputMask(mask);
        lineEdit->setText("123456");
        lineEdit->selectAll();
        QTest::keyClicks(lineEdit, "77");
        QCOMPARE(lineEdit->text(), expected);
    }

    void editorDataAndModelData()
    {
        QStandardItemModel model(1, 1);
        const QModelIndex index = model.index(0, 0);
        // The cell holds text rather than a number, so both directions must carry the leading
        // zeros.
        model.setData(index, "000005");

        QWidget parent;
        NumberDelegate delegate(18, 8, nullptr);
        QScopedPointer<QWidget> editor(delegate.createEditor(&parent, {}, index));
        auto *lineEdit = static_cast<QLineEdit *>(editor.data());
        delegate.setEditorData(lineEdit, index);
        QCOMPARE(lineEdit->text(), QString("000005"));

        lineEdit->setText("000017");
        // The delegate prints the text it stores as a debug message, quotes included. The
        // expectation must be set before the call, and the test fails if the message does not
        // come.
        QTest::ignoreMessage(QtDebugMsg, "\"000017\"");
        delegate.setModelData(lineEdit, &model, index);
        QCOMPARE(model.data(index, Qt::EditRole).toString(), QString("000017"));
    }

    void editingFinishedCommitsAndCloses()
    {
        QWidget parent;
        NumberDelegate delegate(18, 8, nullptr);
        QScopedPointer<QWidget> editor(delegate.createEditor(&parent, {}, {}));
        auto *lineEdit = static_cast<QLineEdit *>(editor.data());
        QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
        QSignalSpy closes(&delegate, &QAbstractItemDelegate::closeEditor);

        // An incomplete text is not finished: nothing is committed.
        lineEdit->setText("0001");
        // QLineEdit emits editingFinished on Return only for acceptable input, and 0001 leaves two
        // of the six positions blank.
        QTest::keyClick(lineEdit, Qt::Key_Return);
        QCOMPARE(commits.count(), 0);

        lineEdit->setText("000001");
        QTest::keyClick(lineEdit, Qt::Key_Return);
        QCOMPARE(commits.count(), 1);
        QCOMPARE(commits.at(0).at(0).value<QWidget *>(), lineEdit);
        QCOMPARE(closes.count(), 1);
        QCOMPARE(closes.at(0).at(0).value<QWidget *>(), lineEdit);
        // NoHint asks the view to close the editor without going on to another cell.
        QCOMPARE(closes.at(0).at(1).value<QAbstractItemDelegate::EndEditHint>(),
            QAbstractItemDelegate::NoHint);

        // Closed once: the focus-out that follows a close finishes it again.
        emit lineEdit->editingFinished();
        QCOMPARE(commits.count(), 1);
        QCOMPARE(closes.count(), 1);
    }

    void intDelegateSpinBox_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("stored");
        // The cell's text becomes a number on the way in and text again on the way out, so
        // "stored" is what an untouched edit leaves. 500 becomes 100 because QSpinBox holds a
        // value to its range.
        QTest::newRow("a number") << "12" << 12 << "12";
        QTest::newRow("no number gives 0") << "abc" << 0 << "0";
        QTest::newRow("above the maximum is held at it") << "500" << 100 << "100";
    }
    void intDelegateSpinBox()
    {
        QFETCH(QString, cell);
        QFETCH(int, shown);
        QFETCH(QString, stored);

        QStandardItemModel model(1, 1);
        const QModelIndex index = model.index(0, 0);
        model.setData(index, cell);

        QWidget parent;
        // Minimum, maximum and step follow the parent. With a minimum of -5, the 0 shown for "abc"
        // must be the result of the conversion and cannot be the lower bound.
        IntDelegate delegate(nullptr, -5, 100, 5);
        QScopedPointer<QWidget> editor(delegate.createEditor(&parent, {}, index));
        auto *spinBox = qobject_cast<QSpinBox *>(editor.data());
        QVERIFY(spinBox);
        QCOMPARE(spinBox->minimum(), -5);
        QCOMPARE(spinBox->maximum(), 100);
        QCOMPARE(spinBox->singleStep(), 5);

        delegate.setEditorData(spinBox, index);
        QCOMPARE(spinBox->value(), shown);
        delegate.setModelData(spinBox, &model, index);
        QCOMPARE(model.data(index, Qt::EditRole).toString(), stored);

        // The spies start after the direct calls above, so they count just what editingFinished
        // sets off.
        QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
        QSignalSpy closes(&delegate, &QAbstractItemDelegate::closeEditor);
        emit spinBox->editingFinished();
        QCOMPARE(commits.count(), 1);
        QCOMPARE(closes.count(), 1);
        emit spinBox->editingFinished(); // closed already
        QCOMPARE(commits.count(), 1);
    }

    // However an edit in the view ends, the delegate commits the editor once
    // (none for Escape), and never again after the view has closed it. The
    // queued events are let run: a late commit would come from there.
    void editInTheViewCommitsOnce_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key"); // 0: a click on another cell
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("stored"); // the cell's text afterwards
        QTest::addColumn<int>("commits");
        QTest::addColumn<QPoint>("current"); // column and row afterwards

        const Qt::KeyboardModifiers none;
        const QString zeros("000000");
        const QString digits("123456");
        // QPoint holds the column as x and the row as y, so (0, 1) is the first cell of the middle
        // row in a table of three rows and two columns. Backtab from there leads to the last cell
        // of the row above, (1, 0).
        const QPoint edited(0, 1);
        QTest::newRow("Return") << zeros << digits << int(Qt::Key_Return) << none << digits << 1
                                << edited;
        QTest::newRow("keypad Enter")
            << zeros << digits << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << digits << 1 << edited;
        QTest::newRow("Tab: on to the next cell")
            << zeros << digits << int(Qt::Key_Tab) << none << digits << 1 << QPoint(1, 1);
        QTest::newRow("Backtab: back to the previous cell")
            << zeros << digits << int(Qt::Key_Backtab) << none << digits << 1 << QPoint(1, 0);
        QTest::newRow("focus loss: a click on another cell")
            << zeros << digits << 0 << none << digits << 1 << QPoint(1, 2);
        QTest::newRow("Escape: closed, not committed")
            << zeros << digits << int(Qt::Key_Escape) << none << zeros << 0 << edited;
        // Two digits short of the mask: Return does not finish the edit.
        const QString shortText("0001");
        // The typed 12 overwrites the first two digits of 0001, giving 1201 and two blanks. The
        // input is not acceptable, so the cell keeps its old text.
        QTest::newRow("Return on an incomplete text: stays open")
            << shortText << QString("12") << int(Qt::Key_Return) << none << shortText << 0
            << edited;
    }
    void editInTheViewCommitsOnce()
    {
        QFETCH(QString, cell);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, stored);
        QFETCH(int, commits);
        QFETCH(QPoint, current);
        // This must come before the view is used: from here on its warning about an editor it does
        // not hold fails the test instead of merely being printed.
        QTest::failOnWarning(strayEditor);

        QTableWidget table(3, 2);
        auto *delegate = new NumberDelegate(18, 8, &table);
        QVERIFY(showTable(table, delegate, "000000"));
        QSignalSpy committed(delegate, &QAbstractItemDelegate::commitData);
        QSignalSpy closed(delegate, &QAbstractItemDelegate::closeEditor);
        QSignalSpy changed(&table, &QTableWidget::cellChanged);

        QTableWidgetItem *item = table.item(1, 0);
        // Setting the text emits cellChanged itself, so the spy is cleared before the edit begins.
        item->setText(cell);
        changed.clear();
        table.setCurrentItem(item);
        table.editItem(item);
        // An opened editor takes the focus, which is how it is found here. If the focus stayed
        // elsewhere the cast gives null and the check fails.
        auto *editor = qobject_cast<ReplaceLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, typed);
        // Noted before the ending key, since afterwards the view may have closed the editor and it
        // must not be read.
        const bool complete = editor->hasAcceptableInput();
        // An announced message that does not arrive fails the test, so it is announced only for
        // the rows that commit.
        if (commits)
            QTest::ignoreMessage(QtDebugMsg, qPrintable('"' + stored + '"'));
        if (key) {
            QTest::keyClick(editor, Qt::Key(key), modifiers);
        } else {
            // visualItemRect is in viewport coordinates, so the click goes to the viewport and not
            // to the table. It takes the focus from the editor, which ends the edit.
            const QRect other = table.visualItemRect(table.item(current.y(), current.x()));
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, other.center());
        }
        QCoreApplication::processEvents();

        QCOMPARE(commitsOf(committed, editor), commits);
        // Closing follows completeness, not commits: Escape on a full text closes without a
        // commit, whereas the short text is neither committed nor closed.
        QCOMPARE(commitsOf(closed, editor), complete ? 1 : 0);
        QCOMPARE(QApplication::focusWidget() == editor, !complete);
        // cellChanged follows the write to the model, so this count shows whether a commit reached
        // the cell.
        QCOMPARE(changed.count(), commits);
        QCOMPARE(item->text(), stored);
        QCOMPARE(table.currentColumn(), current.x());
        QCOMPARE(table.currentRow(), current.y());
    }

    void spinBoxInTheViewCommitsOnceOnReturn()
    {
        QTest::failOnWarning(strayEditor);
        QTableWidget table(2, 1);
        auto *delegate = new IntDelegate(&table, 0, 100, 5);
        QVERIFY(showTable(table, delegate, "10"));
        QSignalSpy committed(delegate, &QAbstractItemDelegate::commitData);

        QTableWidgetItem *item = table.item(0, 0);
        table.setCurrentItem(item);
        table.editItem(item);
        auto *editor = qobject_cast<QSpinBox *>(table.indexWidget(table.currentIndex()));
        QVERIFY(editor);
        // Up adds the step of 5 to the cell's 10, so the 15 checked below can only come from this
        // edit.
        QTest::keyClick(editor, Qt::Key_Up);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();

        QCOMPARE(commitsOf(committed, editor), 1);
        QCOMPARE(item->text(), QString("15"));
    }
};

// QTEST_MAIN creates the QApplication that widgets need and runs the private slots. The .moc file
// is included because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCellEditors)
#include "test_celleditors.moc"
