/*
 * Turns the text of a rover profile into a checked TRoverProfile or one error message.
 * ReadNameValueLines hands the lines to the local function take, which matches the name, refuses a
 * repeat, checks the value's range and stores it. The checks that need more than one line come
 * after the whole text is accepted: that no required name is absent and that the drive's three
 * widths are in order.
 */
#include "tuning/RoverProfile.h"

#include "files/NameValueNumbers.h"
#include "files/QuotedText.h"

namespace {

std::optional<TProfileRounding> Rounding(std::string_view text) {
    if (text == "floor") {
        return TProfileRounding::Floor;
    }
    if (text == "nearest") {
        return TProfileRounding::Nearest;
    }
    if (text == "toward-zero") {
        return TProfileRounding::TowardZero;
    }
    return std::nullopt;
}

}  // namespace

TRoverProfileRead ReadRoverProfile(std::string_view text) {
    TRoverProfile profile;
    // The names every profile gives, each once.
    const char* const names[] = {"fraction-bits", "sample-period",  "drive-centre",
                                 "drive-low",     "drive-high",     "rounding",
                                 "loop",          "reference-level"};
    // The line each name was given on, by its place in names; 0 means not given yet, which is why
    // line numbers have to start at 1.
    int given[std::size(names)] = {};
    // Returns an empty string for a line it accepts, else the message for the fault.
    const auto take = [&](const TNameValueLine& line) -> std::string {
        size_t k = 0;
        while (k < std::size(names) && line.Name != names[k]) {
            ++k;
        }
        if (k == std::size(names)) {
            return "A profile has no " + QuotedBytes(line.Name).toStdString() + ".";
        }
        if (given[k] != 0) {
            return std::string(names[k]) + " was already given on line " +
                   std::to_string(given[k]) + ".";
        }
        given[k] = line.Number;
        const std::string name = names[k];
        const std::string bad = "The " + name + " ";
        if (name == "fraction-bits") {
            const std::optional<int> bits = WholeNumberValue(line.Value);
            if (!bits || *bits < 0 || *bits > 15) {
                return bad + "must be a whole number from 0 to 15.";
            }
            profile.FractionBits = *bits;
        } else if (name == "sample-period") {
            const std::optional<double> period = NumberValue(line.Value);
            // Written as a negated range so that a NaN, for which the comparisons are false, is
            // refused too.
            if (!period || !(*period > 0 && *period <= 1)) {
                return bad + "must be a number of seconds above 0, at most 1.";
            }
            profile.SamplePeriod = *period;
        } else if (name == "rounding") {
            const std::optional<TProfileRounding> rounding = Rounding(line.Value);
            if (!rounding) {
                return bad + "must be floor, nearest or toward-zero.";
            }
            profile.Rounding = *rounding;
        } else if (name == "reference-level") {
            const std::optional<int> samples = WholeNumberValue(line.Value);
            if (!samples || *samples < 0 || *samples > 100000) {
                return bad + "must be a whole number of samples from 0 to 100000.";
            }
            profile.ReferenceLevel = *samples;
        } else if (name == "loop") {
            // Nothing is stored: the line only confirms that the profile means the one loop
            // structure accepted here.
            if (line.Value != "error-through-g") {
                return bad + "must be error-through-g (E = R - Hd C, drive = Gd E).";
            }
        } else {
            // The three drive names share this branch, so a new entry in names needs a branch of
            // its own above, or its value would land in DriveHigh.
            const std::optional<int> width = WholeNumberValue(line.Value);
            if (!width || *width < -32768 || *width > 32767) {
                return bad + "must be a whole number from -32768 to 32767.";
            }
            (name == "drive-centre" ? profile.DriveCentre
             : name == "drive-low"  ? profile.DriveLow
                                    : profile.DriveHigh) = *width;
        }
        return {};
    };
    const std::string fault =
        ReadNameValueLines(text, {MaxNameValueLineBytes, MaxNameValueFileBytes, "a profile"}, take);
    if (!fault.empty()) {
        return {std::nullopt, fault};
    }
    for (size_t k = 0; k < std::size(names); ++k) {
        // An absent reference-level is no fault: it keeps its default of 0.
        if (given[k] == 0 && names[k] != std::string_view("reference-level")) {
            return {std::nullopt, std::string("The profile gives no ") + names[k] + "."};
        }
    }
    // Both comparisons are strict: with drive-low 1000, a drive-centre of 1000 is refused. The
    // message cites given[2], the line of drive-centre, so the order of names matters here.
    if (!(profile.DriveLow < profile.DriveCentre && profile.DriveCentre < profile.DriveHigh)) {
        return {std::nullopt, LinePrefix(given[2]) +
                                  "The drive-centre must lie between drive-low and drive-high."};
    }
    return {profile, {}};
}
