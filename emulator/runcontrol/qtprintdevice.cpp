#include "qtprintdevice.h"

#include "ui_qtprintdevice.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMutexLocker>

namespace {

constexpr int lineHoldMs = 640;
const QString indent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");

QChar digit(std::uint64_t value)
{
    return QChar(char('0' + value));
}

// QWaitCondition lets the mutex go and takes it back inside Qt, where
// ThreadSanitizer, which sees QMutex only through its inline code, cannot
// follow; tell it. Without the sanitizer these calls are empty.
bool waitOn(QWaitCondition &condition, QMutex &mutex,
    QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever))
{
    QtTsan::mutexPreUnlock(&mutex, 0u);
    QtTsan::mutexPostUnlock(&mutex, 0u);
    const bool woken = condition.wait(&mutex, deadline);
    QtTsan::mutexPreLock(&mutex, 0u);
    QtTsan::mutexPostLock(&mutex, 0u, 0);
    return woken;
}

} // namespace

QtPrintDevice::QtPrintDevice(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_PrintDevice)
    , radix(10)
    , worker(new Worker(this))
{
    ui->setupUi(this);
    connect(worker, &Worker::print, this, &QtPrintDevice::printBuffer, Qt::QueuedConnection);
}

QtPrintDevice::~QtPrintDevice()
{
    stopWorker();
    delete worker;
    delete ui;
}

void QtPrintDevice::startWorker()
{
    worker->start(QThread::InheritPriority);
}

void QtPrintDevice::stopWorker()
{
    {
        QMutexLocker locker(&mutex);
        stopping = true;
        bufferFilled.wakeAll();
        bufferEmpty.wakeAll();
        // The released callers still need the mutex on their way out; the
        // last one wakes bufferEmpty again.
        while (callers > 0)
            waitOn(bufferEmpty, mutex);
    }
    worker->wait();
    // The worker's last step was letting the mutex go; taking it once more
    // shows ThreadSanitizer what QThread::wait() already ensures, that the
    // worker is done with this object.
    QMutexLocker locker(&mutex);
}

void QtPrintDevice::setMode(bool octal)
{
    radix = octal ? 8 : 10;
}

QString QtPrintDevice::formatWord(std::uint64_t word) const
{
    QString text;
    if (radix == 8) {
        //   |35 ... 18| |17 ... 0|  six octal digits each; the sign is the
        //                           top bit of the first
        for (int shift = 33; shift >= 0; shift -= 3) {
            text += digit((word >> shift) & 07);
            if (shift == 18)
                text += QLatin1Char(' ');
        }
        return text;
    }
    text += (word >> 35) & 1 ? QLatin1Char('-') : QLatin1Char(' ');
    // Groups 34-31 ... 6-3 of four magnitude bits, then bits 2-0 with a zero
    // bit below; a group above 9 prints as its value minus 10.
    for (int shift = 31; shift >= 3; shift -= 4)
        text += digit(((word >> shift) & 017) % 10);
    text += digit(((word & 07) << 1) % 10);
    return text;
}

QString QtPrintDevice::formatCommand(std::uint64_t command)
{
    //   |17|16 15|14 12|11|10 9|8 6|5 3|2 0|
    //   |sg| op digits |WW|  address digits |   bit 11 is not printed
    QString text;
    text += command & VORN::commandSignBit ? QLatin1Char('-') : QLatin1Char(' ');
    text += digit((command >> 15) & 03);
    text += digit((command >> 12) & 07);
    text += QLatin1Char(' ');
    text += digit((command >> 9) & 03);
    for (int shift = 6; shift >= 0; shift -= 3)
        text += digit((command >> shift) & 07);
    return text;
}

bool QtPrintDevice::waitForFreeBuffer()
{
    while (!stopping && !buffer.isEmpty())
        waitOn(bufferEmpty, mutex);
    return !stopping;
}

void QtPrintDevice::sendBuffer(const char *debugText)
{
    bufferFilled.wakeAll();
    qDebug() << debugText << buffer;
}

void QtPrintDevice::printWord(std::uint64_t word)
{
    QMutexLocker locker(&mutex);
    ++callers;
    if (waitForFreeBuffer()) {
        buffer = indent + formatWord(word);
        sendBuffer("printWord Sent");
    }
    if (--callers == 0 && stopping)
        bufferEmpty.wakeAll();
}

void QtPrintDevice::printCommand(std::uint16_t address, std::uint64_t command)
{
    QMutexLocker locker(&mutex);
    ++callers;
    if (waitForFreeBuffer()) {
        for (int shift = 9; shift >= 0; shift -= 3)
            buffer += digit((address >> shift) & 07);
        buffer += indent;
        buffer += formatCommand(command);
        sendBuffer("printCommand Sent");
    }
    if (--callers == 0 && stopping)
        bufferEmpty.wakeAll();
}

void QtPrintDevice::printBuffer(QString line)
{
    const QString paragraph
        = QStringLiteral("<p><strong>") + line + QStringLiteral("</strong></p>");
    qDebug() << paragraph;
    ui->textArea->append(paragraph);
}

// The operator's text is shown as typed: markup in it is escaped, so that a
// stray '<' cannot swallow or restyle the rest of the printout.
void QtPrintDevice::on_addCommentButton_clicked()
{
    ui->textArea->append(QStringLiteral("<p><em>") + ui->commentLine->text().toHtmlEscaped()
        + QStringLiteral("</em></p>"));
}

QtPrintDevice::Worker::Worker(QtPrintDevice *owner)
    : QThread(nullptr)
    , owner(owner)
{
}

void QtPrintDevice::Worker::run()
{
    QtPrintDevice &printer = *owner;
    for (;;) {
        QMutexLocker locker(&printer.mutex);
        qDebug() << "Wait" << printer.buffer;
        while (printer.buffer.isEmpty() && !printer.stopping)
            waitOn(printer.bufferFilled, printer.mutex);
        if (printer.stopping)
            return;
        qDebug() << "Received" << printer.buffer;
        printer.printTimer.start();
        emit print(printer.buffer);
        // The hold is a wait with a time-out rather than a sleep, so that
        // stopWorker() can end it. elapsed() rounds down: 640 means at least
        // 640 ms. The mutex is free meanwhile; callers then wait on
        // bufferEmpty instead of on the mutex, which ends the same way.
        for (qint64 left;
             !printer.stopping && (left = lineHoldMs - printer.printTimer.elapsed()) > 0;)
            waitOn(printer.bufferFilled, printer.mutex, QDeadlineTimer(left, Qt::PreciseTimer));
        if (printer.stopping)
            return;
        printer.buffer.clear();
        printer.bufferEmpty.wakeAll();
    }
}
