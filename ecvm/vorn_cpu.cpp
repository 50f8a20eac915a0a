#include "vorn_cpu.h"

#include <cassert>
#include <cstdlib>
#include <ctime>
#include <iostream>

namespace VORN {

namespace {

constexpr std::uint8_t omegaBit = 1;
constexpr std::uint8_t phiBit = 2;
constexpr std::uint16_t stopAddressEnableBit = 1U << 11;

// Writes `width` bits of `value` as 0 and 1, most significant first.
char *putBinary(char *out, unsigned long long value, unsigned width)
{
    for (unsigned i = width; i-- > 0;)
        *out++ = (value >> i) & 1 ? '1' : '0';
    return out;
}

// Value bits of an adder form incremented or decremented modulo 2^35; the
// sign and carry bits are left alone, so this is no end-around addition.
void stepValueBits(ModOnesComplement &value, unsigned long long delta)
{
    const auto mask = ModOnesComplement::valueMask;
    value.bits = (value.bits & ~mask) | ((value.bits + delta) & mask);
}

} // namespace

CPU::CPU(IPrintDevice *printer) : adder(ModOnesComplement{0})
{
    arithmUnitRegister.bits = 0;
    for (Word &word : drum)
        word.bits = 0;
    commandRegister = 0;

    multiplierRegister.bits = 0;
    controlSwitches = 0;
    programCounter = 0;
    operationCode = 0;
    extraRegister = 0;
    extraAdder = 0;
    controlAddress = 0;
    voltageState = 0;
    voltages[0] = voltages[1] = 0.0f;
    blockPhi = false;
    stopOnPhi = false;
    printMode = 0;
    this->printer = printer;

    std::srand(static_cast<unsigned>(std::time(nullptr)));

    for (Operation &operation : operations)
        operation = nullptr;
    operations[000] = &CPU::opNop;
    operations[001] = &CPU::opAdd;
    operations[002] = &CPU::opLoad;
    operations[003] = &CPU::opSubtract;
    operations[004] = &CPU::opSubtractModuli;
    operations[005] = &CPU::opMultiplyAdd;
    operations[006] = &CPU::opMultiply;
    operations[016] = &CPU::opStore;
    operations[017] = &CPU::opTestZero;
    operations[021] = &CPU::opJumpIfOmega;
    operations[022] = &CPU::opJump;
    operations[023] = &CPU::opSkipIfSwitch;

    // The machine wakes with noise in its registers. rand() is never
    // negative and never above 2^31 - 1, so the adder is a plain positive
    // number and the arithmetic unit register has sign 0.
    adder.bits = static_cast<unsigned long long>(std::rand()) & ModOnesComplement::valueMask;
    const long long noise = std::rand();
    arithmUnitRegister.bits = static_cast<unsigned long long>(noise < 0 ? -noise : noise)
            & Fraction::magnitudeMask;
    programCounter = static_cast<unsigned>(std::rand()) & halfAddressMask;
    commandRegister = static_cast<unsigned long long>(std::rand()) & halfWordMask;

    status = 0;
    modes = 0;
    stopAddress = 0;
}

void CPU::reset()
{
    adder.bits &= ~ModOnesComplement::adderMask;
    arithmUnitRegister.bits &= ~Fraction::fractionMask;
    programCounter = 0;
    operationCode = 0;
    status = 0;
    commandRegister &= ~halfWordMask;
    modes = 1;
}

void CPU::clearDrum()
{
    for (Word &word : drum)
        word.bits = 0;
}

void CPU::setControlAddress(unsigned int switches)
{
    const unsigned int newVal = (switches & ~(1U << 11)) >> 1;
    assert(newVal < drumWordsNumber);
    // Without assertions a wider value would make controlWord() point past
    // the drum; keep the old address instead.
    if (newVal >= drumWordsNumber)
        return;
    controlAddress = newVal;
}

void CPU::setVoltage(unsigned char index, float value)
{
    assert((index == 1) || (index == 2));
    if (index != 1 && index != 2) // without assertions: no write outside voltages
        return;
    voltages[index - 1] = value;
    const float mean = (voltages[0] + voltages[1]) * 0.5f;
    voltageState = mean < 110 ? 0 : mean < 220 ? 1 : 2;
}

bool CPU::tact()
{
    std::unique_lock<std::mutex> lock(mutex);
    return tact(lock);
}

bool CPU::step()
{
    std::unique_lock<std::mutex> lock(mutex);
    const bool result = tact(lock);
    setStop();
    return result;
}

// The lock is let go around each print: the printer may hold the caller for
// 640 ms and the windows must go on reading the machine meanwhile.
bool CPU::tact(std::unique_lock<std::mutex> &lock)
{
    IPrintDevice *const device = printer;
    execute();
    if (printMode > 1 && device) {
        const std::uint64_t word = adderWord();
        lock.unlock();
        device->printWord(word);
        lock.lock();
    }
    status = static_cast<std::uint8_t>((status & ~phiBit) | (adder.isOverflow() ? phiBit : 0));
    fetch();
    if (printMode > 0 && device) {
        const std::uint16_t address = programCounter;
        const std::uint64_t command = commandRegister;
        lock.unlock();
        device->printCommand(address, command);
        lock.lock();
    }
    return !isStopped();
}

std::uint64_t CPU::adderWord() const
{
    if (adder.isOverflow())
        return adder.valueBits();
    Fraction fraction{0};
    fraction.fromModOnesComplement(adder);
    return fraction.bits;
}

void CPU::printAdder()
{
    std::unique_lock<std::mutex> lock(mutex);
    const std::uint64_t word = adderWord();
    IPrintDevice *const device = printer;
    lock.unlock();
    if (device)
        device->printWord(word);
}

void CPU::printCurrentCommand()
{
    std::unique_lock<std::mutex> lock(mutex);
    const std::uint16_t address = programCounter;
    const std::uint64_t command = commandRegister;
    IPrintDevice *const device = printer;
    lock.unlock();
    if (device)
        device->printCommand(address, command);
}

void CPU::execute()
{
    const unsigned op = commandOperation(commandRegister);
    operationCode = op;
    if (operations[op]) {
        (this->*operations[op])();
        return;
    }
    std::cout << "Неизвестная операция: " << op << std::endl;
    advance(1);
}

void CPU::fetch()
{
    commandRegister = drum[wordIndexOf(programCounter)][halfOf(programCounter)];
    if ((stopAddress & stopAddressEnableBit) && (stopAddress & halfAddressMask) == programCounter)
        setStop();
    if (blockPhi || !(status & phiBit))
        return;
    if (stopOnPhi)
        setStop();
    else
        advance(1);
}

void CPU::readOperand(Fraction &target)
{
    const Word word = drum[wordIndexOf(commandRegister)];
    if (commandWholeWord(commandRegister)) {
        target.bits = word.bits;
        return;
    }
    const unsigned long long half = word[halfOf(commandRegister)] & halfWordMask;
    target.bits = (target.bits & ~wordMask) | (half << halfWordBits);
}

void CPU::opNop()
{
    advance(1);
}

void CPU::opAdd()
{
    readOperand(arithmUnitRegister);
    adder += arithmUnitRegister.toModOnesComplement();
    setOmega(adder.isNegative());
    advance(1);
}

void CPU::opLoad()
{
    readOperand(arithmUnitRegister);
    adder.bits = (adder.bits & ~ModOnesComplement::adderMask)
            | arithmUnitRegister.toModOnesComplement().bits;
    setOmega(arithmUnitRegister.sign());
    advance(1);
}

void CPU::opSubtract()
{
    readOperand(arithmUnitRegister);
    adder -= arithmUnitRegister.toModOnesComplement();
    setOmega(adder.isNegative());
    advance(1);
}

// |adder| - |operand|. An adder in overflow has no absolute value (its
// negation throws); it is left as it was, so the run goes on and φ keeps
// showing the overflow.
void CPU::opSubtractModuli()
{
    readOperand(arithmUnitRegister);
    if (!adder.isOverflow()) {
        ModOnesComplement b = adder;
        if (b.isNegative())
            b = -b;
        b -= ModOnesComplement{arithmUnitRegister.magnitude()};
        adder.bits = b.bits;
    }
    setOmega(adder.isNegative());
    advance(1);
}

void CPU::opMultiplyAdd()
{
    readOperand(multiplierRegister);
    multiply();
    setOmega(adder.isNegative());
    advance(1);
}

// An adder in overflow converts to nothing, so the multiplicand is the
// fresh fraction's +0.
void CPU::opMultiply()
{
    readOperand(multiplierRegister);
    Fraction fraction{0};
    fraction.fromModOnesComplement(adder);
    adder.bits = 0;
    arithmUnitRegister = fraction;
    multiply();
    setOmega(adder.isNegative());
    advance(1);
}

// An adder in overflow converts to nothing, so +0 is stored.
void CPU::opStore()
{
    Fraction fraction{0};
    fraction.fromModOnesComplement(adder);
    Word &word = drum[wordIndexOf(commandRegister)];
    if (commandWholeWord(commandRegister))
        word.bits = fraction.bits;
    else
        word.setHalf(halfOf(commandRegister), fraction.bits >> halfWordBits);
    setOmega(adder.isNegative());
    advance(1);
}

void CPU::opTestZero()
{
    readOperand(arithmUnitRegister);
    setOmega(arithmUnitRegister.magnitude() == 0);
    advance(1);
}

void CPU::opJumpIfOmega()
{
    if (status & omegaBit)
        jump();
    else
        advance(1);
}

void CPU::opJump()
{
    jump();
}

void CPU::opSkipIfSwitch()
{
    const unsigned k = commandRegister & 07;
    advance((controlSwitches >> k) & 1 ? 2 : 1);
}

// 35 steps of shift and add. ДРГ (extraRegister) catches the bits shifted out
// of the multiplicand, ДСМ (extraAdder) sums them, carries into the adder at
// 64 and rounds the result at the end.
void CPU::multiply()
{
    constexpr auto magnitudeMask = Fraction::magnitudeMask;
    constexpr auto fractionMask = Fraction::fractionMask;

    extraRegister = 0;
    extraAdder = 0;
    const bool negative = arithmUnitRegister.sign() != multiplierRegister.sign();
    arithmUnitRegister.bits = (arithmUnitRegister.bits & ~Fraction::signBit)
            | (negative ? Fraction::signBit : 0);

    for (int stepNumber = 0; stepNumber < 35; ++stepNumber) {
        traceMultiply();

        const unsigned long long a = arithmUnitRegister.magnitude();
        extraRegister = static_cast<unsigned>((a & 1) * 32 + (extraRegister >> 1));
        arithmUnitRegister.bits = (arithmUnitRegister.bits & ~magnitudeMask) | (a >> 1);

        multiplierRegister.bits = (multiplierRegister.bits & ~fractionMask)
                | ((multiplierRegister.bits << 1) & fractionMask);

        if (multiplierRegister.sign()) {
            const unsigned r = extraRegister;
            extraAdder = (extraAdder + (negative ? 63 - r : r)) % 128;
            const unsigned long long shifted = a >> 1;
            adder += negative ? ModOnesComplement{((~shifted) & magnitudeMask)
                                                  | ModOnesComplement::signBits}
                              : ModOnesComplement{shifted};
        }
        if (extraAdder >= 64) {
            stepValueBits(adder, 1);
            extraAdder = extraAdder - 64;
        }
    }

    if (adder.isPositive() && extraAdder >= 32)
        stepValueBits(adder, 1);
    else if (adder.isNegative() && extraAdder <= 31)
        stepValueBits(adder, ModOnesComplement::valueMask); // -1 modulo 2^35

    arithmUnitRegister.bits &= ~fractionMask;
}

void CPU::traceMultiply() const
{
    // "РГАУ " is the longest prefix: 9 bytes of UTF-8.
    char line[64];
    auto emit = [&line](char *end) {
        std::cout.write(line, end - line);
        std::cout << std::endl;
    };
    auto withPrefix = [&line](const char *prefix) {
        char *out = line;
        while (*prefix)
            *out++ = *prefix++;
        return out;
    };
    auto putWord = [](char *out, unsigned long long bits) {
        out = putBinary(out, bits >> halfWordBits, halfWordBits);
        *out++ = ' ';
        return putBinary(out, bits, halfWordBits);
    };

    emit(putWord(withPrefix("СМ "), adder.bits));
    emit(putWord(withPrefix("РГАУ "), arithmUnitRegister.bits));
    emit(putBinary(withPrefix("РГМ "), multiplierRegister.bits >> 27, 9));
    emit(putBinary(withPrefix("ДРГ "), extraRegister, 6));
    emit(putBinary(withPrefix("ДСМ "), extraAdder, 7));
}

} // namespace VORN
