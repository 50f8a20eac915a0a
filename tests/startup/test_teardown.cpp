// The orderly end: the operator closes the windows while the machine runs,
// prints, or stands; the event loop returns 0 and the machine is taken apart
// promptly, also when the run thread is blocked in a print.
#include "machine_support.h"

#include <QApplication>
#include <QTimer>

using namespace MachineTest;

class TestTeardown : public QObject
{
    Q_OBJECT

private slots:
    void closingAllWindowsEndsEverything_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("standing") << "standing";
        QTest::newRow("running") << "running";
        QTest::newRow("printing") << "printing";
        QTest::newRow("printing, adder too") << "printing2";
    }

    void closingAllWindowsEndsEverything()
    {
        QFETCH(QString, state);
        auto *machine = new EmulatorMachine;
        {
            Operator op(*machine);
            StopCounter counter(*machine);
            machine->show();
            for (QWidget *window : std::initializer_list<QWidget *> { &machine->drumWidget,
                     &machine->pult, &machine->panel, &machine->auxControls, &machine->printer })
                QVERIFY(QTest::qWaitForWindowExposed(window));

            // 01: jump to 02, 02: jump to 01.
            op.enter(001, "220002");
            op.enter(002, "220001");
            if (state == "printing")
                op.setSwitch("printMode1", true);
            if (state == "printing2")
                op.setSwitch("printMode2", true);
            op.pressConsoleKey("resetButton");
            if (state != "standing") {
                op.pressConsoleKey("startButton");
                QTRY_VERIFY_WITH_TIMEOUT(counter.tacts > 1, 5000);
            }
            if (state.startsWith("printing")) {
                // A second line is held for 640 ms, so the run thread now
                // waits in a print most of the time.
                QTRY_VERIFY_WITH_TIMEOUT(op.printedLines().size() >= 2, 5000);
            }

            QTimer::singleShot(0, [machine] {
                machine->drumWidget.close();
                machine->pult.close();
                machine->panel.close();
                machine->auxControls.close();
                machine->printer.close();
            });
            QTimer guard;
            guard.setSingleShot(true);
            connect(&guard, &QTimer::timeout, [] { qApp->exit(99); });
            guard.start(10000);
            QCOMPARE(qApp->exec(), 0);
            QVERIFY(machine->runThread.isRunning());
        }
        withinTimeout(5000, "machine teardown", [machine] { delete machine; });
    }
};

QTEST_MAIN(TestTeardown)
#include "test_teardown.moc"
