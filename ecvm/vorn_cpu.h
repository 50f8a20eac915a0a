// The Vorn machine: word types, the printer interface and the CPU.
//
// Plain C++17, no Qt: the emulator's windows include this header, the core
// itself writes only to standard output.
//
// Threads and the CPU lock
// ------------------------
// One CPU object is shared by two threads:
//   - the run thread (run control) calls tact(), step(), clearStop() and
//     setStop();
//   - the GUI thread writes commandRegister, adder, stopAddress,
//     controlSwitches, blockPhi, stopOnPhi and printMode, calls reset(),
//     setControlAddress(), controlWord() and printAdder(), reads the
//     registers for the lamps and reads and writes the drum.
// Every access to the machine state goes under CPU::mutex. tact(), step(),
// printAdder() and printCurrentCommand() take it themselves and release it
// around each call into the printer, because a print may block for 640 ms
// while the printer paces its lines, and the windows must go on reading the
// machine meanwhile; everything else is done by the caller under a CPUGuard,
// held for the shortest time (copy the values out, then draw). Never call
// those four while holding the guard: the mutex is not recursive.
// `operations` and `printer` are set by the constructor and never change;
// they need no lock. The multiplication trace and the unknown-operation line
// go to std::cout from the run thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <type_traits>

// ---------------------------------------------------------------------------
// Bit layouts. Bit 0 is the least significant bit.
//
//   drum word      |35 ........ 18|17 ......... 0|
//                  | half-word 1  | half-word 2  |
//
//   command        |17|16 .. 12|11|10 ......... 0|
//                  |sg| opcode |WW| half address |
//
//   half address   |10 ..... 1| 0|
//                  |word index|hw|   hw 0: left half, 1: right half
//
//   fraction       |35|34 ................... 0|
//                  |sg| magnitude (m / 2^35)   |
//
//   adder form     |37|36|35|34 ............. 0|
//                  |cy| sign |  value bits     |   signs 00 +, 11 -, 01/10 overflow
// ---------------------------------------------------------------------------
namespace VORN {

constexpr unsigned halfWordBits = 18;
constexpr std::uint64_t halfWordMask = (1ULL << halfWordBits) - 1;  // 0777777
constexpr std::uint64_t wordMask = (1ULL << 36) - 1;

constexpr unsigned halfAddressBits = 11;
constexpr std::uint16_t halfAddressMask = (1U << halfAddressBits) - 1;  // 03777
constexpr unsigned halfAddressCount = 1U << halfAddressBits;            // 2048

constexpr std::uint64_t commandWholeWordBit = 1ULL << 11;
constexpr unsigned commandOperationShift = 12;
constexpr std::uint64_t commandOperationMask = 037;
constexpr std::uint64_t commandSignBit = 1ULL << 17;

// Word index and half (1 or 2, as Word::operator[] takes it) of a half address.
constexpr unsigned wordIndexOf(std::uint64_t halfAddress) { return (halfAddress >> 1) & 01777; }
constexpr unsigned char halfOf(std::uint64_t halfAddress)
{
    return static_cast<unsigned char>((halfAddress & 1) + 1);
}
constexpr std::uint16_t commandAddress(std::uint64_t command)
{
    return static_cast<std::uint16_t>(command & halfAddressMask);
}
constexpr unsigned commandOperation(std::uint64_t command)
{
    return static_cast<unsigned>((command >> commandOperationShift) & commandOperationMask);
}
constexpr bool commandWholeWord(std::uint64_t command) { return command & commandWholeWordBit; }

} // namespace VORN

// A sign-magnitude fraction: magnitude in bits 0..N-1 (value m / 2^N), sign
// in bit N; the bits above carry no value. The Vorn uses N = 35.
template <typename T, unsigned N>
struct FixedPointFraction
{
    static constexpr T magnitudeMask = (T(1) << N) - 1;
    static constexpr T signBit = T(1) << N;
    static constexpr T fractionMask = magnitudeMask | signBit;

    // The adder form: value bits 0..N-1, two sign bits N and N+1 (00 plus,
    // 11 minus, differing: overflow), the end-around carry in bit N+2.
    struct ModOnesComplement
    {
        static constexpr T valueMask = magnitudeMask;
        static constexpr T lowSignBit = T(1) << N;
        static constexpr T highSignBit = T(1) << (N + 1);
        static constexpr T signBits = lowSignBit | highSignBit;
        static constexpr T carryBit = T(1) << (N + 2);
        static constexpr T adderMask = valueMask | signBits | carryBit;

        T bits;

        T valueBits() const { return bits & valueMask; }
        bool isPositive() const { return (bits & signBits) == 0; }
        bool isNegative() const { return (bits & signBits) == signBits; }
        bool isOverflow() const { return !isPositive() && !isNegative(); }

        // Negation; the value itself is left unchanged.
        ModOnesComplement operator-() const
        {
            if (isOverflow())
                throw std::overflow_error("Недопустимый знак");
            return ModOnesComplement{(~bits) & (valueMask | signBits)};
        }

        // Addition with end-around carry over bits 0..N+2. Both carries are 0
        // between operations, so the sum never reaches beyond bit N+2 and the
        // carry added back never sets bit N+2 again.
        ModOnesComplement &operator+=(const ModOnesComplement &other)
        {
            const T high = bits & ~adderMask;
            T sum = (bits & adderMask) + (other.bits & adderMask);
            if (sum & carryBit)
                sum = (sum & ~carryBit) + 1;
            bits = high | (sum & adderMask);
            return *this;
        }

        ModOnesComplement &operator-=(const ModOnesComplement &other)
        {
            return *this += -other;
        }
    };

    T bits;

    T magnitude() const { return bits & magnitudeMask; }
    bool sign() const { return bits & signBit; }

    ModOnesComplement toModOnesComplement() const
    {
        if (!sign())
            return ModOnesComplement{magnitude()};
        return ModOnesComplement{((~bits) & magnitudeMask) | ModOnesComplement::signBits};
    }

    // Leaves the fraction as it was when the sign bits differ; bits above
    // the sign are kept.
    void fromModOnesComplement(const ModOnesComplement &value)
    {
        if (value.isPositive())
            bits = (bits & ~fractionMask) | value.valueBits();
        else if (value.isNegative())
            bits = (bits & ~fractionMask) | ((~value.bits) & magnitudeMask) | signBit;
    }
};

namespace VORN {

using Fraction = FixedPointFraction<unsigned long long, 35>;
using ModOnesComplement = Fraction::ModOnesComplement;

// One drum word: bits 0..35, half-word 1 is bits 18..35, half-word 2 bits 0..17.
struct Word
{
    unsigned long long bits;

    // Half-word 1 or 2 in bits 0..17.
    unsigned long long operator[](unsigned char half) const
    {
        return half == 1 ? (bits >> halfWordBits) & halfWordMask : bits & halfWordMask;
    }

    // Writes 18 bits into half 1 or 2; the other half is kept.
    void setHalf(unsigned char half, unsigned long long value)
    {
        const unsigned shift = half == 1 ? halfWordBits : 0;
        bits = (bits & ~(halfWordMask << shift)) | ((value & halfWordMask) << shift);
    }
};

// The adder register: the adder form, read and written in place.
struct Adder : ModOnesComplement
{
    Adder() = default;
    explicit Adder(ModOnesComplement value) : ModOnesComplement(value) {}
};

static_assert(sizeof(Word) == 8 && std::is_trivially_copyable<Word>::value, "Word layout");
static_assert(sizeof(Fraction) == 8 && std::is_trivially_copyable<Fraction>::value,
              "fraction layout");
static_assert(sizeof(ModOnesComplement) == 8
                      && std::is_trivially_copyable<ModOnesComplement>::value,
              "adder form layout");
static_assert(sizeof(Adder) == 8 && std::is_trivially_copyable<Adder>::value, "adder layout");

// The printer as the CPU sees it. Either call may block until the printer
// takes the line; the CPU never holds its lock while calling.
class IPrintDevice
{
public:
    virtual ~IPrintDevice() {}
    virtual void printWord(std::uint64_t word) = 0;
    virtual void printCommand(std::uint16_t address, std::uint64_t command) = 0;
};

class CPU
{
public:
    static constexpr std::size_t drumWordsNumber = 1024;
    using Operation = void (CPU::*)();

    explicit CPU(IPrintDevice *printer);
    ~CPU() {}
    CPU(const CPU &) = delete;
    CPU &operator=(const CPU &) = delete;

    // --- Machine state, all under `mutex` -------------------------------
    Fraction arithmUnitRegister;         // РГАУ; read by the lamps
    Word drum[drumWordsNumber];          // drum window, lamps (controlWord)
    std::uint64_t commandRegister;       // bits 0..17; console writes, lamps read
    Adder adder;                         // СМ; console writes, lamps read
    std::uint16_t stopAddress;           // bits 0..10 address, bit 11 enable
    Operation operations[32];            // by operation code; null: no handler
    std::uint8_t status;                 // bit 0 ω, bit 1 φ
    std::uint8_t modes;                  // bit 0 the stop flag
    std::uint8_t controlSwitches;        // bits 1..7, tested by 023
    std::uint16_t programCounter : 11;   // half address of the next fetch
    std::uint16_t operationCode : 5;     // operation executed last
    Fraction multiplierRegister;         // РГМ
    std::uint16_t extraRegister : 6;     // ДРГ, during multiplication only
    std::uint16_t extraAdder : 7;        // ДСМ, during multiplication only
    std::uint32_t controlAddress;        // word shown as the control register
    int voltageState;                    // 0, 1 or 2 from the mean voltage
    float voltages[2];
    bool blockPhi;                       // φ has no effect on the fetch
    bool stopOnPhi;                      // φ stops instead of skipping
    int printMode;                       // 0 none, 1 commands, 2 also the adder
    IPrintDevice *printer;               // not owned; may be null (no printing)

    // The CPU lock; see the header comment. Mutable state above, nothing else.
    std::mutex mutex;

    // --- Called with the lock held (CPUGuard) ----------------------------
    void reset();
    void clearStop() { modes &= ~1u; }
    void setStop() { modes |= 1u; }
    bool isStopped() const { return modes & 1u; }
    void clearDrum();
    Word *controlWord() { return &drum[controlAddress]; }
    void setControlAddress(unsigned int switches);
    void setVoltage(unsigned char index, float value);

    // --- Take the lock themselves; call without holding it ----------------
    // One tact; true while the stop flag is clear afterwards.
    bool tact();
    // One tact, then the stop flag is set.
    bool step();
    // Prints the adder as a word.
    void printAdder();
    // Prints the program counter and the command register.
    void printCurrentCommand();

    // --- Parts of a tact, lock held ----------------------------------------
    void execute();
    void fetch();
    void readOperand(Fraction &target);
    void multiply();

    // The operations, entered into `operations` by the constructor.
    void opNop();
    void opAdd();
    void opLoad();
    void opSubtract();
    void opSubtractModuli();
    void opMultiplyAdd();
    void opMultiply();
    void opStore();
    void opTestZero();
    void opJumpIfOmega();
    void opJump();
    void opSkipIfSwitch();

    // The adder as a word (lock held): the fraction it converts to, or, in
    // overflow, where the conversion gives nothing, its value bits with sign
    // 0 so that the printout still shows them.
    std::uint64_t adderWord() const;

private:
    bool tact(std::unique_lock<std::mutex> &lock);
    void advance(unsigned n) { programCounter = (programCounter + n) % halfAddressCount; }
    void jump() { programCounter = commandAddress(commandRegister); }
    void setOmega(bool on) { status = static_cast<std::uint8_t>((status & ~1u) | (on ? 1u : 0u)); }
    void traceMultiply() const;
};

// Holds the CPU lock for its lifetime: construct, read or write, let go.
class CPUGuard
{
public:
    explicit CPUGuard(CPU *cpu) : lock(cpu->mutex) {}
    explicit CPUGuard(std::mutex &mutex) : lock(mutex) {}
    CPUGuard(const CPUGuard &) = delete;
    CPUGuard &operator=(const CPUGuard &) = delete;

private:
    std::lock_guard<std::mutex> lock;
};

} // namespace VORN
