// The real program: `emulator` started on a virtual X screen of its own; its
// windows are closed as a window manager closes them (WM_DELETE_WINDOW), and
// the process must end by its event loop with exit code 0 within seconds.
// (The same end while a printing run is going is tested in-process, in
// test_teardown, where the run can be started through the windows.)
#include "xscreen.h"

#include <QProcess>
#include <QtTest>

namespace {

const char *const titles[] = { "Магнитный барабан (ОЗУ)", "Пульт", "PanelWidget", "Правая панель",
    "Цифровое печатающее устройство" };

} // namespace

class TestBinary : public QObject
{
    Q_OBJECT

    XScreen::Server xvfb;
    QByteArray display;

private slots:
    void initTestCase()
    {
        if (XScreen::Server::program().isEmpty())
            QSKIP("Xvfb is not installed");
        display = xvfb.start();
        QVERIFY2(!display.isEmpty(), "Xvfb gave no display");
    }

    void closingTheWindowsEndsTheProgram_data()
    {
        QTest::addColumn<bool>("oneByOne");
        QTest::newRow("all at once") << false;
        QTest::newRow("one window after another") << true;
    }

    void closingTheWindowsEndsTheProgram()
    {
        QFETCH(bool, oneByOne);
        XScreen::Client x(display);
        QVERIFY(x.ok());

        QProcess emulator;
        XScreen::endsWithTheTest(emulator);
        emulator.setProcessEnvironment(XScreen::environmentFor(display));
        emulator.setProcessChannelMode(QProcess::SeparateChannels);
        emulator.start(EMULATOR_PATH, QStringList());
        QVERIFY(emulator.waitForStarted(5000));

        std::map<QString, xcb_window_t> windows;
        const bool appeared
            = QTest::qWaitFor([&] { return (windows = x.windows()).size() >= 5; }, 10000);
        QVERIFY2(appeared,
            qPrintable("the five windows did not appear: "
                + QString::fromLocal8Bit(emulator.readAllStandardError().right(2000))));
        for (const char *title : titles)
            QVERIFY2(windows.count(QString::fromUtf8(title)), title);

        for (std::size_t i = 0; i < std::size(titles); ++i) {
            const bool lastOne = i + 1 == std::size(titles);
            if (oneByOne && lastOne) {
                QTest::qWait(500);
                QCOMPARE(emulator.state(), QProcess::Running);
            }
            x.close(windows.at(QString::fromUtf8(titles[i])));
        }

        const bool finished = emulator.waitForFinished(5000);
        if (!finished) {
            emulator.kill();
            emulator.waitForFinished(5000);
        }
        QVERIFY2(finished, "the emulator did not end within 5 s");
        QCOMPARE(emulator.exitStatus(), QProcess::NormalExit);
        const QByteArray errors = emulator.readAllStandardError();
        QVERIFY2(emulator.exitCode() == 0,
            qPrintable(QString("exit code %1; its last words: %2")
                           .arg(emulator.exitCode())
                           .arg(QString::fromLocal8Bit(errors.right(2000)))));
    }
};

QTEST_MAIN(TestBinary)
#include "test_binary.moc"
