/*
 * Holds the one table that ties each coefficient to its names, dialog, packet numbers and accepted
 * range, with the lookups and the text check built on it. Indices returned here are positions in
 * that table, and other code keeps arrays in the same order, so moving a row means moving its
 * counterpart there too.
 */
#include "rover/CoefficientTable.h"

#include "protocol/Packet.h"
#include "rover/WholeNumberText.h"

namespace {
constexpr uint8_t C = Code(PacketCommand::ControllerCoefficient);
constexpr uint8_t R = Code(PacketCommand::ReceiverCoefficient);
using D = TCoefficientDialog;
constexpr auto Coef = TCoefficientRange::Coefficient;
constexpr auto Div = TCoefficientRange::Divisor;

// Values a bad text converts to: just outside what each range accepts.
constexpr int32_t CoefficientDefault = 65536;
// Fails the range test in CheckCoefficientText, so unreadable text and a number out of range end
// in the same message.
constexpr int32_t PhaseShiftDefault = 181;
}  // namespace

// Controller coefficients read with the write number plus 10, receiver coefficients with
// the write number plus 128.
const std::array<TCoefficientRow, CoefficientCount> CoefficientTable = {{
    {"b0", "b0", D::G, C, 1, 11, Coef},
    {"b1", "b1", D::G, C, 2, 12, Coef},
    {"a1", "a1", D::G, C, 3, 13, Coef},
    {"d0", "d0", D::H, C, 4, 14, Coef},
    {"d1", "d1", D::H, C, 5, 15, Coef},
    {"c1", "c1", D::H, C, 6, 16, Coef},
    {"f0", "f0", D::P, R, 16, 144, Coef},
    {"f1", "f1", D::P, R, 18, 146, Coef},
    {"e1", "e1", D::P, R, 20, 148, Coef},
    {"h0", "h0", D::L, R, 22, 150, Coef},
    {"h1", "h1", D::L, R, 24, 152, Coef},
    {"g1", "g1", D::L, R, 26, 154, Coef},
    {"phi", "phase shift", D::Phi, R, 28, 156, TCoefficientRange::PhaseShift},
    {"r10", "r0", D::R1, R, 32, 160, Div},
    {"r11", "r1", D::R1, R, 34, 162, Coef},
    {"r12", "r2", D::R1, R, 36, 164, Coef},
    {"r20", "r0", D::R2, R, 38, 166, Div},
    {"r21", "r1", D::R2, R, 40, 168, Coef},
    {"r22", "r2", D::R2, R, 42, 170, Coef},
}};

// First and Count describe the dialog's rows only while these stand next to each other in the
// table. R1, for example, gives First 13 and Count 3; a dialog without rows would give -1 and 0.
TCoefficientRun CoefficientsOf(TCoefficientDialog dialog) {
    TCoefficientRun run{-1, 0};
    for (int i = 0; i < CoefficientCount; ++i) {
        if (CoefficientTable[i].Dialog == dialog) {
            if (run.Count == 0) {
                run.First = i;
            }
            ++run.Count;
        }
    }
    return run;
}

// Compares the mirror name and not the message name, since "r0", "r1" and "r2" each stand for two
// rows.
std::optional<int> FindCoefficientByName(std::string_view name) {
    for (int i = 0; i < CoefficientCount; ++i) {
        if (name == CoefficientTable[i].Mirror) {
            return i;
        }
    }
    return std::nullopt;
}

// The command must match as well as the number: 16 reads c1 with the controller command, but with
// the receiver command it is the write number of f0 and finds nothing.
std::optional<int> FindCoefficientByRead(uint8_t command, uint8_t parameter1) {
    for (int i = 0; i < CoefficientCount; ++i) {
        if (CoefficientTable[i].Command == command &&
            CoefficientTable[i].ReadNumber == parameter1) {
            return i;
        }
    }
    return std::nullopt;
}

TCoefficientCheck CheckCoefficientText(const TCoefficientRow& row, std::string_view text,
                                       TCoefficientNaming naming) {
    const std::string subject = naming == TCoefficientNaming::Mirror
                                    ? std::string("The ") + row.Mirror + " coefficient"
                                : row.Range == TCoefficientRange::PhaseShift
                                    ? std::string("The phase shift")
                                    : std::string("The ") + row.MessageName + " coefficient";
    const std::optional<int32_t> typed = ParseWholeNumber(text);
    if (row.Range == TCoefficientRange::PhaseShift) {
        const int32_t value = typed.value_or(PhaseShiftDefault);
        if (value >= 181 || value < -180) {
            return {std::nullopt, subject +
                                      " has either:\n- an incorrect format, or\n- is out of "
                                      "range (-180 to +180)."};
        }
        return {static_cast<int16_t>(value), {}};
    }
    const int32_t value = typed.value_or(CoefficientDefault);
    if (value >= 65536 || value < -65536) {
        return {std::nullopt, subject + " has either:\n- an incorrect format, or\n- is too large."};
    }
    // Keeps the low 16 bits, so 65535 becomes -1, -40000 becomes 25536 and -65536 becomes 0.
    const auto low16 = static_cast<uint16_t>(value & 0xFFFF);
    // Tested after the cut to 16 bits, so that -65536 is refused for a divisor just as 0 is.
    if (row.Range == TCoefficientRange::Divisor && low16 == 0) {
        return {std::nullopt, subject + " is zero."};
    }
    return {static_cast<int16_t>(low16), {}};
}
