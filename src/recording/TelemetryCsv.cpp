#include "recording/TelemetryCsv.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "recording/SecondsText.h"

namespace {

// Six decimals resolve a microradian, far finer than the 8-bit components a phase comes from.
constexpr int PhaseDecimals = 6;
constexpr size_t MaxPhaseLength = 32;
// The time, eight whole numbers of at most six characters, two phases, ten commas, line feed.
constexpr size_t MaxRowLength = MaxSecondsTextLength + 8 * 6 + 2 * MaxPhaseLength + 10 + 1;

char* WriteCell(char* out, const std::optional<int16_t>& value) {
    *out++ = ',';
    return value ? std::to_chars(out, out + 6, *value).ptr : out;
}

// A phase that is not a finite number stays empty: no tool reads "nan" alike.
char* WriteCell(char* out, const std::optional<double>& value) {
    *out++ = ',';
    if (!value || !std::isfinite(*value)) {
        return out;
    }
    const auto fixed =
        std::to_chars(out, out + MaxPhaseLength, *value, std::chars_format::fixed, PhaseDecimals);
    if (fixed.ec == std::errc()) {
        return fixed.ptr;
    }
    return std::to_chars(out, out + MaxPhaseLength, *value, std::chars_format::scientific,
                         PhaseDecimals)
        .ptr;
}

}  // namespace

TTelemetryCsvWriter::TTelemetryCsvWriter(TMonotonicClock clock, QObject* parent)
    : QObject(parent), File(std::move(clock)) {
    connect(&File, &TRecordingFile::Stopped, this, &TTelemetryCsvWriter::Stopped);
}

bool TTelemetryCsvWriter::Open(const QString& path, QString& reason) {
    return File.Open(path, TelemetryCsvHeader, reason);
}

std::chrono::microseconds TTelemetryCsvWriter::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(File.Elapsed());
}

void TTelemetryCsvWriter::Write(const TTelemetryRow& row) {
    char* const line = File.LineSpace(MaxRowLength);
    if (line == nullptr) {
        return;
    }
    char* out = WriteSeconds(line, row.Time);
    out = WriteCell(out, row.RefVelocity);
    out = WriteCell(out, row.Velocity);
    out = WriteCell(out, row.RefPosition);
    out = WriteCell(out, row.Position);
    out = WriteCell(out, row.Frequency1);
    out = WriteCell(out, row.Amplitude1);
    out = WriteCell(out, row.Phase1);
    out = WriteCell(out, row.Frequency2);
    out = WriteCell(out, row.Amplitude2);
    out = WriteCell(out, row.Phase2);
    *out++ = '\n';
    File.CommitLine(size_t(out - line));
}
