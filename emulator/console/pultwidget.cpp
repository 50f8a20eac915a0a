/*
 * Collects digit key presses into two numbers and moves them to the CPU on request. Each column's
 * click slot replaces its three bits through dialDigit() without touching the CPU; the set keys
 * then write the whole number under the CPU lock and emit regsUpdated(). The command and adder
 * reset keys clear only what was dialed, while start, stop and single step merely emit signals.
 */
#include "pultwidget.h"

#include "digitbutton.h"
#include "vorn_cpu.h"

#include <QButtonGroup>
#include <QDebug>
#include <QThread>

#include <utility>

namespace {

// Replaces the three bits of octal column `column` (1 = least significant).
void dialDigit(std::uint64_t &value, int column, int digit)
{
    // Column 12 shifts by 33, so the operands below must be 64 bits wide; columns start at 1.
    const unsigned shift = 3 * unsigned(column - 1);
    // The old digit is cleared first, as OR alone would merge the two: dialing 5 in column 2 of
    // octal 0123 gives 0103, then 0153.
    value = (value & ~(std::uint64_t(7) << shift)) | (std::uint64_t(digit & 7) << shift);
}

} // namespace

PultWIdget::PultWIdget(VORN::CPU *cpu)
    : QWidget(nullptr)
    , cpu(cpu)
    , dialedCommand(0)
    , dialedRegister(0)
{
    ui.setupUi(this);

    // List position is column number minus one; giveIds() builds the key names from it, so the
    // order matters.
    commandGroups = { ui.addr1group, ui.addr2group, ui.addr3group, ui.addr4group, ui.addr5group,
        ui.addr6group };
    registerGroups = { ui.reg1group, ui.reg2group, ui.reg3group, ui.reg4group, ui.reg5group,
        ui.reg6group, ui.reg7group, ui.reg8group, ui.reg9group, ui.reg10group, ui.reg11group,
        ui.reg12group };

    // The form adds the keys without ids; a key's id is its digit, found by
    // the name the form gives it.
    const auto giveIds = [this](const QVector<QButtonGroup *> &groups, const char *prefix) {
        for (int n = 0; n < groups.size(); ++n) {
            for (int digit = 0; digit < 8; ++digit) {
                const QString name = QStringLiteral("%1%2_%3button")
                                         .arg(QLatin1String(prefix))
                                         .arg(n + 1)
                                         .arg(digit);
                auto *key = findChild<DigitButton *>(name);
                Q_ASSERT(key);
                // idClicked() passes this id on as the digit. Left automatic it would be negative,
                // and dialDigit() would mask -2 to 6.
                groups[n]->setId(key, digit);
            }
        }
    };
    giveIds(commandGroups, "addr");
    giveIds(registerGroups, "reg");
}

PultWIdget::~PultWIdget() = default;

void PultWIdget::on_singleStepButton_clicked()
{
    qDebug() << QThread::currentThread();
    emit singleStep();
}

void PultWIdget::on_resetButton_clicked()
{
    {
        // The lock ends with this scope, before regsUpdated(), so a directly connected slot can
        // lock the CPU itself.
        VORN::CPUGuard guard(cpu);
        cpu->reset();
    }
    emit regsUpdated();
}

void PultWIdget::on_startButton_clicked()
{
    emit start();
}

void PultWIdget::on_stopButton_clicked()
{
    emit stop();
}

void PultWIdget::on_commandResetButton_clicked()
{
    for (QButtonGroup *group : std::as_const(commandGroups))
        releaseKeys(group);
    // The number is kept apart from the keys; left alone, the next set would write the old digits.
    // The CPU's command register is not touched.
    dialedCommand = 0;
}

void PultWIdget::on_commandSetButton_clicked()
{
    {
        VORN::CPUGuard guard(cpu);
        cpu->commandRegister = dialedCommand & VORN::halfWordMask;
    }
    emit regsUpdated();
}

void PultWIdget::on_addr1group_idClicked(int digit)
{
    dialDigit(dialedCommand, 1, digit);
}
void PultWIdget::on_addr2group_idClicked(int digit)
{
    dialDigit(dialedCommand, 2, digit);
}
void PultWIdget::on_addr3group_idClicked(int digit)
{
    dialDigit(dialedCommand, 3, digit);
}
void PultWIdget::on_addr4group_idClicked(int digit)
{
    dialDigit(dialedCommand, 4, digit);
}
void PultWIdget::on_addr5group_idClicked(int digit)
{
    dialDigit(dialedCommand, 5, digit);
}
void PultWIdget::on_addr6group_idClicked(int digit)
{
    dialDigit(dialedCommand, 6, digit);
}
void PultWIdget::on_reg1group_idClicked(int digit)
{
    dialDigit(dialedRegister, 1, digit);
}
void PultWIdget::on_reg2group_idClicked(int digit)
{
    dialDigit(dialedRegister, 2, digit);
}
void PultWIdget::on_reg3group_idClicked(int digit)
{
    dialDigit(dialedRegister, 3, digit);
}
void PultWIdget::on_reg4group_idClicked(int digit)
{
    dialDigit(dialedRegister, 4, digit);
}
void PultWIdget::on_reg5group_idClicked(int digit)
{
    dialDigit(dialedRegister, 5, digit);
}
void PultWIdget::on_reg6group_idClicked(int digit)
{
    dialDigit(dialedRegister, 6, digit);
}
void PultWIdget::on_reg7group_idClicked(int digit)
{
    dialDigit(dialedRegister, 7, digit);
}
void PultWIdget::on_reg8group_idClicked(int digit)
{
    dialDigit(dialedRegister, 8, digit);
}
void PultWIdget::on_reg9group_idClicked(int digit)
{
    dialDigit(dialedRegister, 9, digit);
}
void PultWIdget::on_reg10group_idClicked(int digit)
{
    dialDigit(dialedRegister, 10, digit);
}
void PultWIdget::on_reg11group_idClicked(int digit)
{
    dialDigit(dialedRegister, 11, digit);
}
void PultWIdget::on_reg12group_idClicked(int digit)
{
    // Column 12 is bits 33..35: a digit of 4 or more sets the sign, so 5 means minus with bit 33
    // set.
    dialDigit(dialedRegister, 12, digit);
}

// The dialed sign-magnitude number goes into the adder in modified ones'
// complement with a clear carry; adder bits above the carry are kept.
void PultWIdget::on_adderSetButton_clicked()
{
    const VORN::Fraction dialed { dialedRegister & VORN::Fraction::fractionMask };
    const VORN::ModOnesComplement value = dialed.toModOnesComplement();
    {
        // The adder is read and written back to keep its upper bits, so both must happen under one
        // lock. The conversion above uses only local data and stays outside.
        VORN::CPUGuard guard(cpu);
        cpu->adder.bits = (cpu->adder.bits & ~VORN::ModOnesComplement::adderMask)
            | (value.bits & VORN::ModOnesComplement::adderMask);
    }
    emit regsUpdated();
}

void PultWIdget::on_adderResetButton_clicked()
{
    for (QButtonGroup *group : std::as_const(registerGroups))
        releaseKeys(group);
    // The CPU's adder keeps its value until the next set.
    dialedRegister = 0;
}
