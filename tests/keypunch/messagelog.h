/*
 * Diverts Qt's global message handler for the length of a scope: the static handler finds the live
 * log through one shared pointer, stores matching messages and forwards the rest to the handler it
 * displaced.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the messages of one type while it lives; others pass through.
class MessageLog
{
public:
    explicit MessageLog(QtMsgType type)
        : previous(qInstallMessageHandler(handler))
    {
        current() = this;
        this->type = type;
    }
    ~MessageLog()
    {
        qInstallMessageHandler(previous);
        // The pointer is cleared, not restored, so two logs must not live at once.
        current() = nullptr;
    }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    QStringList lines;

private:
    static MessageLog *&current()
    {
        static MessageLog *log = nullptr;
        return log;
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        MessageLog *log = current();
        if (log && type == log->type)
            log->lines << message;
        else if (log && log->previous)
            log->previous(type, context, message);
    }

    QtMsgType type;
    QtMessageHandler previous;
};
