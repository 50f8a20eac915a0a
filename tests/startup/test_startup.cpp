// The whole machine as the program starts it: its five windows, the order in
// which they appear, the event loop that ends with the last of them, and the
// order in which a single step reaches the windows on the GUI thread.
#include "machine_support.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

using namespace MachineTest;

namespace {

// Sees every event the GUI thread delivers, before and after its receiver
// handles it, so that a test can tell which queued slot calls arrived, in
// which order, and what each of them did.
class ObservingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    std::function<void(QObject *receiver, bool delivered)> onMetaCall;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall || !onMetaCall)
            return QApplication::notify(receiver, event);
        const auto observe = onMetaCall; // a handler may clear it
        observe(receiver, false);
        const bool result = QApplication::notify(receiver, event);
        observe(receiver, true);
        return result;
    }
};

ObservingApplication *observingApp()
{
    return static_cast<ObservingApplication *>(qApp);
}

// Records the windows of the machine as they receive their Show event.
class ShowRecorder : public QObject
{
public:
    explicit ShowRecorder(std::vector<QWidget *> windows)
        : windows(std::move(windows))
    {
        qApp->installEventFilter(this);
    }
    ~ShowRecorder() override { qApp->removeEventFilter(this); }

    std::vector<QWidget *> shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            for (QWidget *window : windows)
                if (watched == window)
                    shown.push_back(window);
        return false;
    }

private:
    std::vector<QWidget *> windows;
};

std::vector<QWidget *> windowsOf(EmulatorMachine &machine)
{
    return { &machine.drumWidget, &machine.pult, &machine.panel, &machine.auxControls,
        &machine.printer };
}

// A loop of two jumps, so that a run goes on until it is stopped.
//   00  nop     (the command register after reset)
//   01  022 0002  jump to 02
//   02  022 0001  jump to 01
void putLoop(EmulatorMachine &machine)
{
    VORN::CPUGuard guard(&machine.cpu);
    machine.cpu.drum[0].bits = 0220002;
    machine.cpu.drum[1].bits = quint64(0220001) << 18;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void windowsAppearInOrderWithTitles()
    {
        EmulatorMachine machine;
        const std::vector<QWidget *> windows = windowsOf(machine);
        for (QWidget *window : windows) {
            QVERIFY(window->isWindow());
            QVERIFY(!window->parentWidget());
            QVERIFY(!window->isVisible());
        }

        ShowRecorder recorder(windows);
        machine.show();
        QCOMPARE(recorder.shown.size(), windows.size());
        for (std::size_t i = 0; i < windows.size(); ++i)
            QVERIFY2(recorder.shown[i] == windows[i],
                qPrintable(
                    QString("window %1 shown as %2").arg(i).arg(recorder.shown[i]->windowTitle())));

        const QStringList titles = { "Магнитный барабан (ОЗУ)", "Пульт", "PanelWidget",
            "Правая панель", "Цифровое печатающее устройство" };
        for (std::size_t i = 0; i < windows.size(); ++i) {
            QCOMPARE(windows[i]->windowTitle(), titles[int(i)]);
            QVERIFY(QTest::qWaitForWindowExposed(windows[i]));
        }
        QVERIFY(machine.runThread.isRunning());
        QVERIFY(machine.wrapper.thread() == &machine.runThread);
    }

    void lastWindowClosedEndsTheLoop_data()
    {
        QTest::addColumn<int>("last");
        const char *names[] = { "drum", "console", "lamps", "right-hand panel", "printer" };
        for (int i = 0; i < 5; ++i)
            QTest::newRow(names[i]) << i;
    }

    // Four windows closed: the loop and the machine's run go on. The fifth
    // closed: the loop returns 0.
    void lastWindowClosedEndsTheLoop()
    {
        QFETCH(int, last);
        QVERIFY(QApplication::quitOnLastWindowClosed());
        EmulatorMachine machine;
        Operator op(machine);
        StopCounter counter(machine);
        putLoop(machine);
        machine.show();
        const std::vector<QWidget *> windows = windowsOf(machine);
        for (QWidget *window : windows)
            QVERIFY(QTest::qWaitForWindowExposed(window));
        op.pressConsoleKey("resetButton");
        op.pressConsoleKey("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(counter.tacts > 0, 5000);

        bool loopRanWithOneWindow = false;
        bool othersHidden = false;
        int tactsAfterFour = -1;
        int tactsLater = -1;
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 5; ++i)
                if (i != last)
                    windows[i]->close();
            tactsAfterFour = counter.tacts;
        });
        QTimer::singleShot(300, [&] {
            loopRanWithOneWindow = true;
            tactsLater = counter.tacts;
            othersHidden = true;
            for (int i = 0; i < 5; ++i)
                if ((i == last) != windows[i]->isVisible())
                    othersHidden = false;
            windows[last]->close();
        });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { qApp->exit(99); });
        guard.start(10000);

        QCOMPARE(qApp->exec(), 0);
        QVERIFY(loopRanWithOneWindow);
        QVERIFY(othersHidden);
        QVERIFY2(tactsLater > tactsAfterFour,
            qPrintable(QString("tacts %1 then %2").arg(tactsAfterFour).arg(tactsLater)));
        for (QWidget *window : windows)
            QVERIFY(!window->isVisible());
    }

    // The three queued calls of a single step, as the GUI thread delivers
    // them: before each lamp refresh the adder gets a mark of its own, and
    // before the drum rebuild a drum word does, so each call is seen to have
    // done its work, not just to have arrived.
    void singleStepRefreshesLampsDrumLamps()
    {
        EmulatorMachine machine;
        Operator op(machine);
        machine.show();
        QVERIFY(QTest::qWaitForWindowExposed(&machine.drumWidget));
        op.pressConsoleKey("resetButton");
        {
            VORN::CPUGuard guard(&machine.cpu);
            machine.cpu.drum[0].bits = 0020004; // 01: load half-word 04
            QCOMPARE(machine.cpu.printMode, 0);
        }
        QApplication::processEvents();

        struct Call
        {
            QString what;
            bool onGuiThread;
            bool didItsWork;
        };
        std::vector<Call> calls;
        quint64 adderMark = 0;
        const quint64 drumMarks[] = { 0111111, 0222222, 0333333 };
        int drumMarkIndex = 0;
        QObject *const lamps = &machine.panel;
        QObject *const drum = &machine.drumWidget;
        QThread *const guiThread = QThread::currentThread();

        observingApp()->onMetaCall = [&](QObject *receiver, bool delivered) {
            if (receiver != lamps && receiver != drum)
                return;
            if (!delivered) {
                VORN::CPUGuard guard(&machine.cpu);
                if (receiver == lamps) {
                    adderMark = 01000 + 0100 * quint64(calls.size());
                    machine.cpu.adder.bits = adderMark;
                } else {
                    machine.cpu.drum[3].setHalf(2, drumMarks[drumMarkIndex]);
                }
                return;
            }
            Call call;
            call.onGuiThread = QThread::currentThread() == guiThread;
            if (receiver == lamps) {
                call.what = "lamps";
                call.didItsWork = litLamps(&machine.panel, "adderRegisterPanel") == adderMark;
            } else {
                call.what = "drum";
                call.didItsWork
                    = op.shown(7) == QString("%1").arg(drumMarks[drumMarkIndex], 6, 8, QChar('0'));
                ++drumMarkIndex;
            }
            calls.push_back(call);
        };

        StopCounter counter(machine);
        op.pressConsoleKey("singleStepButton");
        QTRY_VERIFY_WITH_TIMEOUT(counter.stops == 1, 5000);
        QTest::qWait(200); // nothing more may follow
        observingApp()->onMetaCall = nullptr;

        QStringList order;
        for (const Call &call : calls) {
            order << call.what;
            QVERIFY(call.onGuiThread);
            QVERIFY2(call.didItsWork, qPrintable(call.what));
        }
        QCOMPARE(order, QStringList({ "lamps", "drum", "lamps" }));
        QCOMPARE(counter.tacts, 1);

        // The step itself: the nop after reset, then the fetch of 01.
        QCOMPARE(litLamps(&machine.panel, "programCounterPanel"), quint64(1));
        QCOMPARE(litLamps(&machine.panel, "commandRegisterPanel"), quint64(0020004));
        QVERIFY(op.printedLines().isEmpty());
    }
};

int main(int argc, char *argv[])
{
    ObservingApplication app(argc, argv);
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
