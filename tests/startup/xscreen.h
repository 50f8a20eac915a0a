// The real program on a virtual X screen of its own: the server, the
// environment the program gets there, and a client that does to its windows
// what a window manager would. The tests that use it keep to one thread:
// QProcess starts children as vfork does, and the race checker then ends a
// threaded parent.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>

#include <xcb/xcb.h>

#include <sys/prctl.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

namespace XScreen {

// A child that ends with this process, even when the test is killed at its
// time-out, so that no server or program is left behind.
inline void endsWithTheTest(QProcess &process)
{
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// The X server of the test, stopped when it goes.
class Server
{
public:
    Server() = default;
    ~Server()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(5000);
        }
    }
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Xvfb's path; empty when it is not installed.
    static QString program() { return QStandardPaths::findExecutable("Xvfb"); }

    // Starts the server on a display it picks; returns that display (":N"),
    // or nothing when it did not come up within seconds.
    QByteArray start()
    {
        endsWithTheTest(process);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program(),
            { "-displayfd", "1", "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp" });
        if (!process.waitForStarted(5000))
            return {};
        const QDeadlineTimer deadline(10000);
        while (!process.canReadLine() && !deadline.hasExpired())
            process.waitForReadyRead(100);
        const QByteArray number
            = process.canReadLine() ? process.readLine().trimmed() : QByteArray();
        return number.isEmpty() ? QByteArray() : ':' + number;
    }

private:
    QProcess process;
};

// The environment of a program on the screen.
inline QProcessEnvironment environmentFor(const QByteArray &display)
{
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
    environment.insert(
        "TSAN_OPTIONS", environment.value("TSAN_OPTIONS") + " ignore_noninstrumented_modules=1");
    return environment;
}

// A client of the screen that finds the program's windows by title and does
// to them what a window manager does.
class Client
{
public:
    explicit Client(const QByteArray &display)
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
    ~Client() { xcb_disconnect(connection); }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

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

    // Brings the window to the top and gives it the keyboard, as a window
    // manager does on a click; returns its place on the screen.
    QRect raiseAndFocus(xcb_window_t window)
    {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        QRect place;
        auto *geometry
            = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        auto *origin = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
        if (geometry && origin)
            place = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        return place;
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

protected:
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

private:
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t wmProtocols = XCB_ATOM_NONE;
    xcb_atom_t wmDeleteWindow = XCB_ATOM_NONE;
};

} // namespace XScreen
