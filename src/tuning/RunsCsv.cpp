/*
 * Writes runs as CSV: one row of figures per run, or a table of samples with a row for each time.
 * RunSamplesCsv first gathers the samples in a map sorted by time and then prints it, so runs with
 * different periods or steps interleave in one ascending table.
 */
#include "tuning/RunsCsv.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "tuning/FigureWords.h"
#include "tuning/RunOverlay.h"

namespace {
constexpr const char* LineEnd = "\r\n";

// A CSV field in double quotes, its own quotes doubled.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + '"';
}

std::string Fixed3(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}
}  // namespace

std::string RunFiguresCsvHeader() {
    return std::string("step_time_s,mode,step,rise_ms,overshoot_percent,settling_ms,error") +
           LineEnd;
}

std::string RunFiguresCsvRow(const TRun& run) {
    const TStepResponse& f = run.Figures;
    // The mode goes unquoted, as none of its words holds a comma or a quote.
    std::string row = Fixed3(StepTimeSeconds(run)) + ',' + ControlModeName(run.ControlMode);
    for (const TStepFigure* figure :
         {&f.Step, &f.RiseMs, &f.OvershootPercent, &f.SettlingMs, &f.Error}) {
        row += ',' + FigureWord(*figure);
    }
    return row + LineEnd;
}

std::string RunSamplesCsv(std::span<const TRun* const> runs) {
    // Rows by time in microseconds from the step, each with the sample of every run there.
    std::map<int64_t, std::vector<const double*>> rows;
    for (size_t r = 0; r < runs.size(); ++r) {
        const TRun& run = *runs[r];
        // Samples beyond the shorter trace are left out, so that each one written has both a
        // reference and an actual.
        const size_t n = std::min(run.Reference.size(), run.Actual.size());
        const std::vector<double> times = RunTimesMs(run);
        for (size_t i = 0; i < n; ++i) {
            // Whole microseconds as the key let equal times of different runs meet in one row
            // despite floating-point error: sample 9 of a run that steps at sample 10 with a 0.02
            // s period has the key -20000.
            const auto us = std::llround(times[i] * 1000);
            std::vector<const double*>& row = rows[us];
            // New entries are null, which prints as an empty cell where a run has no sample at
            // this time.
            row.resize(runs.size() * 2);
            row[r * 2] = &run.Reference[i];
            row[r * 2 + 1] = &run.Actual[i];
        }
    }
    std::string csv = "time_ms";
    for (const TRun* run : runs) {
        const std::string name = RunName(*run);
        csv += ',' + Quoted(name + " reference") + ',' + Quoted(name + " actual");
    }
    csv += LineEnd;
    for (auto& [us, row] : rows) {
        row.resize(runs.size() * 2);
        csv += ShortestNumber(double(us) / 1000);
        for (const double* sample : row) {
            csv += ',';
            if (sample != nullptr) {
                csv += ShortestNumber(*sample);
            }
        }
        csv += LineEnd;
    }
    return csv;
}
