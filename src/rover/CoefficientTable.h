#pragma once

// The nineteen coefficients of the rover's controllers and receiver: how each is named,
// addressed on the wire and checked, in the order the dialogs list and upload them.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class TCoefficientDialog { G, H, P, L, Phi, R1, R2 };
// Every dialog, in table order.
inline constexpr TCoefficientDialog AllCoefficientDialogs[] = {
    TCoefficientDialog::G,   TCoefficientDialog::H,  TCoefficientDialog::P, TCoefficientDialog::L,
    TCoefficientDialog::Phi, TCoefficientDialog::R1, TCoefficientDialog::R2};

enum class TCoefficientRange {
    Coefficient,  // -65536 .. 65535, kept as the low 16 bits
    Divisor,      // the same, but the low 16 bits must not be zero (r0)
    PhaseShift,   // -180 .. 180 degrees
};

struct TCoefficientRow {
    const char* Mirror;       // name of the window's mirror; its edit is Mirror + "Edit"
    const char* MessageName;  // name in the error message
    TCoefficientDialog Dialog;
    uint8_t Command;  // ControllerCoefficient or ReceiverCoefficient
    uint8_t WriteNumber;
    uint8_t ReadNumber;
    TCoefficientRange Range;
};

inline constexpr int CoefficientCount = 19;
extern const std::array<TCoefficientRow, CoefficientCount> CoefficientTable;

// Table indices of a dialog's coefficients: a contiguous run, in table order.
struct TCoefficientRun {
    int First;
    int Count;
};
TCoefficientRun CoefficientsOf(TCoefficientDialog dialog);

// The coefficient whose mirror is named `name` ("b0" ... "r22"); nothing for other names.
std::optional<int> FindCoefficientByName(std::string_view name);

// The coefficient that answers a read with this command key (bit 7 already removed) and
// parameter 1; nothing for numbers no coefficient reads with.
std::optional<int> FindCoefficientByRead(uint8_t command, uint8_t parameter1);

// The outcome of checking one edit's text: the value to keep, or the message to show.
struct TCoefficientCheck {
    std::optional<int16_t> Value;
    std::string Error;
};
// How a message names the coefficient: as its dialog does ("The r0 coefficient", "The phase
// shift"), or by the mirror's own name, as a set file writes it ("The r20 coefficient").
enum class TCoefficientNaming { Dialog, Mirror };
TCoefficientCheck CheckCoefficientText(const TCoefficientRow& row, std::string_view text,
                                       TCoefficientNaming naming = TCoefficientNaming::Dialog);
