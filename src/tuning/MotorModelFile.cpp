/*
 * Writes a fitted model as text lines, reads such text back, and formats a summary for display.
 * Writer and reader both go through the Fields table, so a field's name, access and permitted
 * range are set in one place. The reader accepts the fields in any order but wants each exactly
 * once, while run lines may repeat or be absent. It returns either a complete model or an error.
 */
#include "tuning/MotorModelFile.h"

#include <cmath>
#include <cstdio>

#include "files/NameValueNumbers.h"
#include "files/QuotedText.h"

namespace {

// A number as %.9g prints it: read back to the same double for what the fit gives.
std::string Number(double value) {
    // Room enough: the longest finite result, such as -1.23456789e-308, has 16 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// One numeric line of the file. Get and Set pass every value as a double, so the int sample counts
// are converted both ways. A new entry is written, read and required without further code, so
// files lacking it are then refused.
struct TField {
    const char* Name;
    double (*Get)(const TFittedModel&);
    void (*Set)(TFittedModel&, double);
    bool Positive;  // must be above 0, else at least 0; the step's levels may be anything
    bool Whole;
};

// clang-format off
const TField Fields[] = {
    {"gain", [](const TFittedModel& m) { return m.Motor.Gain; }, [](TFittedModel& m, double v) { m.Motor.Gain = v; }, true, false},
    {"time-constant", [](const TFittedModel& m) { return m.Motor.TimeConstant; }, [](TFittedModel& m, double v) { m.Motor.TimeConstant = v; }, true, false},
    {"dead-time", [](const TFittedModel& m) { return m.Motor.DeadTime; }, [](TFittedModel& m, double v) { m.Motor.DeadTime = v; }, false, false},
    {"break-away", [](const TFittedModel& m) { return m.Motor.BreakAway; }, [](TFittedModel& m, double v) { m.Motor.BreakAway = v; }, false, false},
    {"sliding-friction", [](const TFittedModel& m) { return m.Motor.SlidingFriction; }, [](TFittedModel& m, double v) { m.Motor.SlidingFriction = v; }, false, false},
    {"fit-error", [](const TFittedModel& m) { return m.ErrorPercent; }, [](TFittedModel& m, double v) { m.ErrorPercent = v; }, false, false},
    {"step-from", [](const TFittedModel& m) { return m.Step.From; }, [](TFittedModel& m, double v) { m.Step.From = v; }, false, true},
    {"step-to", [](const TFittedModel& m) { return m.Step.To; }, [](TFittedModel& m, double v) { m.Step.To = v; }, false, true},
    {"samples-before", [](const TFittedModel& m) { return double(m.Step.Before); }, [](TFittedModel& m, double v) { m.Step.Before = int(v); }, true, true},
    {"samples-after", [](const TFittedModel& m) { return double(m.Step.After); }, [](TFittedModel& m, double v) { m.Step.After = int(v); }, true, true},
};
// clang-format on

}  // namespace

std::string MotorModelText(const TFittedModel& model) {
    std::string text = "# Dorvik motor model\r\n";
    for (const TField& field : Fields) {
        text += std::string(field.Name) + " = " + Number(field.Get(model)) + "\r\n";
    }
    // Run names follow the numbers, one line each, in the order the model holds them.
    for (const std::string& run : model.Runs) {
        text += "run = " + run + "\r\n";
    }
    return text;
}

std::string FittedModelSummary(const TFittedModel& model) {
    const auto line = [](const char* format, double value) {
        char text[80];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    // The last line has no line feed, and its two levels are formatted separately because the
    // helper takes one value.
    return line("Gain: %.2f counts/s per step\n", model.Motor.Gain) +
           line("Time constant: %.1f ms\n", model.Motor.TimeConstant * 1000) +
           line("Dead time: %.1f ms\n", model.Motor.DeadTime * 1000) +
           line("Break-away: %.1f steps\n", model.Motor.BreakAway) +
           line("Sliding friction: %.1f steps\n", model.Motor.SlidingFriction) +
           line("Fit error: %.2f %% of the step\n", model.ErrorPercent) +
           line("Step: %.0f", model.Step.From) + line(" to %.0f", model.Step.To);
}

TMotorModelRead ReadMotorModel(std::string_view text) {
    TFittedModel model;
    // Parallel to Fields: marks the entries already read, to detect both repeated and absent ones.
    bool given[std::size(Fields)] = {};
    const auto take = [&](const TNameValueLine& line) -> std::string {
        // Handled ahead of the table because it may occur many times and its value is text, not a
        // number.
        if (line.Name == "run") {
            model.Runs.emplace_back(line.Value);
            return {};
        }
        size_t k = 0;
        while (k < std::size(Fields) && line.Name != Fields[k].Name) {
            ++k;
        }
        if (k == std::size(Fields)) {
            return "A model has no " + QuotedBytes(line.Name).toStdString() + ".";
        }
        const TField& field = Fields[k];
        const std::optional<double> v = NumberValue(line.Value);
        // Whole without Positive permits negatives: step-from = -2000 passes and 2.5 does not,
        // while samples-before = 0 fails for not being above 0. The bound of 1e6 keeps the sample
        // counts within int when Set converts them.
        if (!v || (field.Positive ? !(*v > 0) : (!field.Whole && *v < 0)) ||
            (field.Whole && (*v != std::round(*v) || std::abs(*v) > 1e6))) {
            return "The " + std::string(field.Name) + " is not a " + (field.Whole ? "whole " : "") +
                   "number" +
                   (field.Positive ? " above 0."
                    : field.Whole  ? "."
                                   : " of 0 or more.");
        }
        // Checked after the value, so a repeated line with a bad number is reported for the
        // number.
        if (given[k]) {
            return "The " + std::string(field.Name) + " was already given.";
        }
        given[k] = true;
        field.Set(model, *v);
        return {};
    };
    const std::string fault =
        ReadNameValueLines(text, {MaxNameValueLineBytes, MaxNameValueFileBytes, "a model"}, take);
    if (!fault.empty()) {
        return {std::nullopt, fault};
    }
    // Only the first absent field is named, in table order: a text without any fields is told that
    // gain is lacking.
    for (size_t k = 0; k < std::size(Fields); ++k) {
        if (!given[k]) {
            return {std::nullopt, "The model gives no " + std::string(Fields[k].Name) + "."};
        }
    }
    return {model, {}};
}
