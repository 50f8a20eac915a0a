// The real program: `emulator` started on a virtual X screen of its own; its
// windows are closed as a window manager closes them (WM_DELETE_WINDOW), and
// the process must end by its event loop with exit code 0 within seconds.
// (The same end while a printing run is going is tested in-process, in
// test_teardown, where the run can be started through the windows.)
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

const char *const titles[] = { "Магнитный барабан (ОЗУ)", "Пульт", "PanelWidget", "Правая панель",
    "Цифровое печатающее устройство" };

// A client of the virtual screen that finds the emulator's windows by title
// and asks them to close.
class XClient
{
public:
    explicit XClient(const QByteArray &display)
    {
        connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(connection))
            return;
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        netWmName = atom("_NET_WM_NAME");
        utf8String = atom("UTF8_STRING");
        wmProtocols = atom("WM_PROTOCOLS");
        wmDeleteWindow = atom("WM_DELETE_WINDOW");
    }
    ~XClient() { xcb_disconnect(connection); }
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool ok() const { return !xcb_connection_has_error(connection) && screen; }

    // The mapped top-level windows by title.
    std::map<QString, xcb_window_t> windows()
    {
        std::map<QString, xcb_window_t> found;
        auto *tree
            = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            auto *attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable)
                continue;
            auto *name = xcb_get_property_reply(connection,
                xcb_get_property(connection, 0, children[i], netWmName, utf8String, 0, 256),
                nullptr);
            if (name) {
                found[QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(name)),
                    xcb_get_property_value_length(name))]
                    = children[i];
                std::free(name);
            }
        }
        std::free(tree);
        return found;
    }

    // What the close button of a window manager does.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = wmProtocols;
        event.data.data32[0] = wmDeleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(
            connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(connection);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    xcb_connection_t *connection = nullptr;
    xcb_screen_t *screen = nullptr;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t wmProtocols = XCB_ATOM_NONE;
    xcb_atom_t wmDeleteWindow = XCB_ATOM_NONE;
};

} // namespace

class TestBinary : public QObject
{
    Q_OBJECT

    QProcess xvfb;
    QByteArray display;

private slots:
    void initTestCase()
    {
        const QString server = QStandardPaths::findExecutable("Xvfb");
        if (server.isEmpty())
            QSKIP("Xvfb is not installed");
        xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        xvfb.start(server,
            { "-displayfd", "1", "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp" });
        QVERIFY(xvfb.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), 10000);
        display = ':' + xvfb.readLine().trimmed();
        QVERIFY2(display.size() > 1, "Xvfb gave no display");
    }
    void cleanupTestCase()
    {
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            xvfb.waitForFinished(5000);
        }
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
        XClient x(display);
        QVERIFY(x.ok());

        QProcess emulator;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromLatin1(display));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // Under the leak checker: what the system's bus library keeps is not ours.
        QString leakOptions = environment.value("LSAN_OPTIONS");
        if (!leakOptions.isEmpty())
            leakOptions += ':';
        environment.insert("LSAN_OPTIONS", leakOptions + "suppressions=" LSAN_SUPPRESSIONS);
        // Under the race checker: as in the tests, accesses made inside the
        // uninstrumented Qt are not checked (the program itself sets no default).
        environment.insert("TSAN_OPTIONS",
            environment.value("TSAN_OPTIONS") + " ignore_noninstrumented_modules=1");
        emulator.setProcessEnvironment(environment);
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
