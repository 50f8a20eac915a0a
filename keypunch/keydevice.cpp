/*
 * Composes one tape frame from key presses and hands it to the reader on the punch key. The digit
 * keys carry their digit as button id, so a click leads through its group's slot to setDigit(),
 * which overwrites one column. The frame keeps its contents between punches until the return key
 * blanks it.
 */
#include "keydevice.h"

#include "controlreaddevice.h"
#include "digitbutton.h"
#include "ui_keydevice.h"

#include <QButtonGroup>

namespace {

constexpr int AndColumn = 0;
constexpr int SignColumn = 1;
// As holes, with the top row in bit 3: 8 is row 0, 4 is row 1 and 2 is row 2.
constexpr quint8 AndCode = 8;
constexpr quint8 ZoneCode = 2;
constexpr quint8 MinusCode = 4;

} // namespace

KeyDevice::KeyDevice(ControlReadDevice *reader, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::KeyDevice)
    , reader(reader)
{
    // Also connects the on_<object>_<signal> slots by name, so renaming a slot or a form object
    // breaks its connection.
    ui->setupUi(this);
    keyGroups = { ui->keys1group, ui->keys2group, ui->keys3group, ui->keys4group, ui->keys5group,
        ui->keys6group, ui->keys7group, ui->keys8group, ui->keys9group };
    // A key's id is its digit; the form names keys reg<group>_<digit>button.
    for (int group = 1; group <= keyGroups.size(); ++group) {
        for (int digit = 0; digit <= 9; ++digit) {
            const QString name = QStringLiteral("reg%1_%2button").arg(group).arg(digit);
            auto *key = findChild<DigitButton *>(name);
            Q_ASSERT(key);
            // Ids that Qt assigns by itself are negative; without this call the slots would not
            // receive digits.
            keyGroups[group - 1]->setId(key, digit);
        }
    }
}

KeyDevice::~KeyDevice()
{
    delete ui;
}

// Groups 1 to 9 map to columns 10 down to 2, so a digit never touches columns 0 and 1. Group 3
// with digit 7 puts 7 into column 8.
void KeyDevice::setDigit(int group, int digit)
{
    composedFrame.columns[11 - group] = quint8(digit);
}

void KeyDevice::on_keys1group_idClicked(int id)
{
    setDigit(1, id);
}
void KeyDevice::on_keys2group_idClicked(int id)
{
    setDigit(2, id);
}
void KeyDevice::on_keys3group_idClicked(int id)
{
    setDigit(3, id);
}
void KeyDevice::on_keys4group_idClicked(int id)
{
    setDigit(4, id);
}
void KeyDevice::on_keys5group_idClicked(int id)
{
    setDigit(5, id);
}
void KeyDevice::on_keys6group_idClicked(int id)
{
    setDigit(6, id);
}
void KeyDevice::on_keys7group_idClicked(int id)
{
    setDigit(7, id);
}
void KeyDevice::on_keys8group_idClicked(int id)
{
    setDigit(8, id);
}
void KeyDevice::on_keys9group_idClicked(int id)
{
    setDigit(9, id);
}

void KeyDevice::on_andButton_clicked()
{
    composedFrame.columns[AndColumn] = AndCode;
}

void KeyDevice::on_punchButton_clicked()
{
    // The frame is passed by value, so pressing the key again punches the same frame once more.
    reader->punch(composedFrame);
}

void KeyDevice::on_zoneButton_clicked()
{
    composedFrame.columns[SignColumn] = ZoneCode;
}

void KeyDevice::on_returnButton_clicked()
{
    for (QButtonGroup *group : std::as_const(keyGroups))
        releaseKeys(group);
    // Cleared together with the latches, so that the next punch does not carry digits whose keys
    // are up.
    composedFrame = TapeFrame();
}

void KeyDevice::on_minusButton_clicked()
{
    composedFrame.columns[SignColumn] = MinusCode;
}
