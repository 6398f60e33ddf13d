/*
 * Writes runs as a line-based text file and reads it back, stopping at the first fault with a
 * message that names its line. RunsFileText puts a version line before the runs, and AppendRun
 * writes one run. For reading, TRunsParser first checks the line lengths, then the version, then
 * lets ParseRun take one run after another from a shared TLineReader. The fields have a fixed
 * order: AppendRun and ParseRun have to name them in the same sequence, and share FigureKeys and
 * SourceWords for their words.
 */
#include "tuning/RunsFile.h"

#include "tuning/FigureWords.h"

#include <QDateTime>
#include <QTimeZone>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr std::string_view LineEnd = "\r\n";

// Ties a figure's name in the file to its member of TStepResponse, so that writer and reader go
// through one table.
struct TFigureKey {
    const char* Key;
    TStepFigure TStepResponse::*Figure;
};
// The order here is the order of the lines in the file; changing a key or its place makes files
// already written unreadable.
constexpr TFigureKey FigureKeys[] = {
    {"step", &TStepResponse::Step},
    {"rise", &TStepResponse::RiseMs},
    {"overshoot", &TStepResponse::OvershootPercent},
    {"settling", &TStepResponse::SettlingMs},
    {"error", &TStepResponse::Error},
};

struct TSourceWord {
    TCoefficientSource Source;
    const char* Word;
};
// The words are part of the file format too: SourceText writes them and ParseCoefficient looks
// them up.
constexpr TSourceWord SourceWords[] = {
    {TCoefficientSource::NotRead, "not-read"},
    {TCoefficientSource::Sent, "sent"},
    {TCoefficientSource::Confirmed, "confirmed"},
};

// The Z is literal text in the pattern, which is right only because the time is converted in UTC;
// the milliseconds are written so that TimeMs survives being saved and read.
std::string TimeText(int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'"))
        .toStdString();
}

const char* SourceText(TCoefficientSource source) {
    for (const TSourceWord& word : SourceWords) {
        if (word.Source == source) {
            return word.Word;
        }
    }
    return "";
}

// Adds one run, from "run" to "end". A line break inside the label or the note would split its
// line and stop the reader, so both have to be single lines.
void AppendRun(std::string& text, const TRun& run) {
    const auto line = [&text](const std::string& content) {
        text += content;
        text += LineEnd;
    };
    line("run");
    line("label " + run.Label);
    line("note " + run.Note);
    line("time " + TimeText(run.TimeMs));
    line(std::string("mode ") + ControlModeName(run.ControlMode));
    line(std::string("auto ") + (run.AutoMode ? "on" : "off"));
    line("period " + ShortestNumber(run.SamplePeriod));
    for (int i = 0; i < CoefficientCount; ++i) {
        const TCoefficientInEffect& c = run.Coefficients[size_t(i)];
        line(std::string(CoefficientTable[size_t(i)].Mirror) + ' ' + std::to_string(c.Value) + ' ' +
             SourceText(c.Source));
    }
    for (const TFigureKey& key : FigureKeys) {
        line(std::string(key.Key) + ' ' + FigureWord(run.Figures.*key.Figure));
    }
    // The shorter trace sets the count, which has to equal the sample lines that follow, since
    // ParseRun reads that many and then expects "end".
    const size_t n = std::min(run.Reference.size(), run.Actual.size());
    line("samples " + std::to_string(n));
    for (size_t i = 0; i < n; ++i) {
        line(ShortestNumber(run.Reference[i]) + ',' + ShortestNumber(run.Actual[i]));
    }
    line("end");
}

// The file's lines, one at a time, each numbered from 1.
class TLineReader {
public:
    explicit TLineReader(std::string_view text) : Rest(text) {}

    bool AtEnd() const { return Rest.empty(); }
    int Number() const { return Count; }
    // Cuts off the next line without its LF or CR LF. A last line with no break is returned whole
    // and leaves Rest empty. The views point into the caller's text, which has to outlive them.
    std::string_view Next() {
        ++Count;
        const size_t end = Rest.find('\n');
        std::string_view line = Rest.substr(0, end);
        Rest = end == std::string_view::npos ? std::string_view() : Rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }

private:
    std::string_view Rest;
    int Count = 0;
};

// A fault: the message naming its line.
struct TFault {
    std::string Message;
};

// Reads a file once, from front to back. Parse and ParseRun return a fault or nothing, and a fault
// is passed up unchanged, so the first one found ends the reading.
class TRunsParser {
public:
    explicit TRunsParser(std::string_view text) : Lines(text) {}

    // The first line too long, or the line the file goes on beyond its bound at.
    static std::optional<TFault> CheckLengths(std::string_view text) {
        size_t read = 0;
        for (int line = 1; read < text.size(); ++line) {
            const size_t end = text.find('\n', read);
            const size_t next = end == std::string_view::npos ? text.size() : end + 1;
            // The length without its line break: for "run" with CR LF at the start of the text,
            // next is 5, so 5 - 0 - 1 = 4, and dropping the CR leaves 3.
            size_t length = next - read - (end == std::string_view::npos ? 0 : 1);
            if (length > 0 && text[read + length - 1] == '\r') {
                --length;
            }
            if (length > MaxRunsLine) {
                return Fault(line,
                             "The line is longer than " + std::to_string(MaxRunsLine) + " bytes.");
            }
            if (next > MaxRunsFileBytes) {
                return Fault(line, "The file goes on beyond " + std::to_string(MaxRunsFileBytes) +
                                       " bytes.");
            }
            read = next;
        }
        return std::nullopt;
    }

    // The text has to be the one given to the constructor: the lengths are checked on it, but the
    // lines come from Lines. Runs read before a fault stay in runs.
    std::optional<TFault> Parse(std::string_view text, std::vector<TRun>& runs) {
        if (std::optional<TFault> fault = CheckLengths(text)) {
            return fault;
        }
        if (Lines.AtEnd()) {
            return Fault(1, "The file is empty; a runs file begins \"# dorvik runs 1\".");
        }
        const std::string_view first = Lines.Next();
        if (!first.starts_with(RunsFileMagic)) {
            return Fault(1, "This is not a runs file: it does not begin \"# dorvik runs\".");
        }
        const std::optional<int> version = Integer(first.substr(RunsFileMagic.size()));
        if (!version || *version < 1) {
            return Fault(1, "The format version is not a whole number above 0.");
        }
        if (*version > RunsFormatVersion) {
            return Fault(1, "The file is of runs format " + std::to_string(*version) +
                                ", newer than this program reads (" +
                                std::to_string(RunsFormatVersion) + ").");
        }
        while (!Lines.AtEnd()) {
            const std::string_view line = Lines.Next();
            if (line.empty() && Lines.AtEnd()) {
                break;  // the line break of the last line
            }
            if (line != "run") {
                return Here("Expected \"run\" here.");
            }
            TRun run;
            if (std::optional<TFault> fault = ParseRun(run)) {
                return fault;
            }
            runs.push_back(std::move(run));
        }
        return std::nullopt;
    }

private:
    // The whole text has to be a number: from_chars takes no leading blank or plus sign, and end
    // shows whether anything is left over, so "12x" is refused, as is a value too large for an
    // int.
    static std::optional<int> Integer(std::string_view text) {
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
            return std::nullopt;
        }
        return value;
    }

    // Works as Integer does, but from_chars also reads "inf" and "nan", which the finite check
    // refuses.
    static std::optional<double> Real(std::string_view text) {
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
            !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    }

    static TFault Fault(int line, const std::string& message) {
        return {"Line " + std::to_string(line) + ": " + message};
    }
    TFault Here(const std::string& message) const { return Fault(Lines.Number(), message); }

    // The rest of the next line after "key " (or the bare key, which gives an empty value).
    std::optional<std::string_view> Field(std::string_view key, std::optional<TFault>& fault) {
        if (Lines.AtEnd()) {
            // There is no further line to cite, so the fault names the last one read.
            fault = Fault(Lines.Number(), "The file ends inside a run.");
            return std::nullopt;
        }
        const std::string_view line = Lines.Next();
        if (line == key) {
            return std::string_view();
        }
        // The blank after the key is checked so that a longer word that merely begins with the key
        // does not match. "label " gives an empty value, just as the bare "label" does.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == ' ') {
            return line.substr(key.size() + 1);
        }
        fault = Here("Expected \"" + std::string(key) + "\" here.");
        return std::nullopt;
    }

    // Reads the lines after "run", through "end". When a line is absent or has the wrong key,
    // Field has put the message in fault; a bad value under the right key is reported through
    // Here, which cites the line just read.
    std::optional<TFault> ParseRun(TRun& run) {
        std::optional<TFault> fault;
        const auto field = [&](std::string_view key) { return Field(key, fault); };
        std::optional<std::string_view> value;
        if (!(value = field("label"))) {
            return fault;
        }
        run.Label = std::string(*value);
        if (!(value = field("note"))) {
            return fault;
        }
        run.Note = std::string(*value);
        if (!(value = field("time"))) {
            return fault;
        }
        const QDateTime time = QDateTime::fromString(
            QString::fromUtf8(value->data(), qsizetype(value->size())), Qt::ISODateWithMs);
        if (!time.isValid()) {
            return Here("The time is not of the form 2027-01-04T05:10:00.123Z.");
        }
        // The Z makes Qt take the time as UTC, so this gives back the number TimeText was given.
        run.TimeMs = time.toMSecsSinceEpoch();
        if (!(value = field("mode"))) {
            return fault;
        }
        if (*value == "Velocity" || *value == "Position") {
            run.ControlMode = *value == "Velocity" ? 2 : 3;
        } else {
            return Here("The mode is neither Velocity nor Position.");
        }
        if (!(value = field("auto"))) {
            return fault;
        }
        if (*value != "on" && *value != "off") {
            return Here("Auto mode is neither on nor off.");
        }
        run.AutoMode = *value == "on";
        if (!(value = field("period"))) {
            return fault;
        }
        const std::optional<double> period = Real(*value);
        // TraceValueAt later divides by the period, so 0 is refused here.
        if (!period || *period <= 0) {
            return Here("The sample period is not a number of seconds above 0.");
        }
        run.SamplePeriod = *period;
        for (int i = 0; i < CoefficientCount; ++i) {
            if (std::optional<TFault> bad = ParseCoefficient(i, run.Coefficients[size_t(i)])) {
                return bad;
            }
        }
        for (const TFigureKey& key : FigureKeys) {
            if (!(value = field(key.Key))) {
                return fault;
            }
            if (!ParseFigure(*value, run.Figures.*key.Figure)) {
                return Here("The " + std::string(key.Key) +
                            " is neither a number nor no-step, never-reaches-90, "
                            "not-settled or wrapped.");
            }
        }
        if (!(value = field("samples"))) {
            return fault;
        }
        const std::optional<int> count = Integer(*value);
        if (!count || *count < 1) {
            return Here("The number of samples is not a whole number above 0.");
        }
        // The count is not used to reserve memory: one far beyond the file's lines just runs into
        // the end of the text and gives a fault.
        for (int i = 0; i < *count; ++i) {
            if (Lines.AtEnd()) {
                return Fault(Lines.Number(), "The file ends inside the run's samples.");
            }
            const std::string_view line = Lines.Next();
            const size_t comma = line.find(',');
            // Without a comma both numbers stay empty, so one test below covers a missing comma
            // and a bad number on either side. A second comma, as in "1,2,3", leaves "2,3" for the
            // actual, which is no number.
            const std::optional<double> reference =
                comma == std::string_view::npos ? std::nullopt : Real(line.substr(0, comma));
            const std::optional<double> actual =
                comma == std::string_view::npos ? std::nullopt : Real(line.substr(comma + 1));
            if (!reference || !actual) {
                return Here("The line is not a sample of the form reference,actual.");
            }
            run.Reference.push_back(*reference);
            run.Actual.push_back(*actual);
        }
        if (Lines.AtEnd()) {
            return Fault(Lines.Number(), "The file ends inside a run.");
        }
        // Fewer sample lines than counted make the loop above fail at "end"; extra ones are caught
        // here.
        if (Lines.Next() != "end") {
            return Here("Expected \"end\" here, after " + std::to_string(*count) + " samples.");
        }
        return std::nullopt;
    }

    std::optional<TFault> ParseCoefficient(int index, TCoefficientInEffect& coefficient) {
        std::optional<TFault> fault;
        const char* name = CoefficientTable[size_t(index)].Mirror;
        const std::optional<std::string_view> value = Field(name, fault);
        if (!value) {
            return fault;
        }
        const size_t blank = value->find(' ');
        const std::optional<int> number =
            blank == std::string_view::npos ? std::nullopt : Integer(value->substr(0, blank));
        // The range is that of int16_t, so the cast below keeps the number. A value with no blank
        // fails here too, so blank is a real position further on. "192 confirmed" gives 192 and
        // Confirmed.
        if (!number || *number < -32768 || *number > 32767) {
            return Here("The " + std::string(name) +
                        " coefficient is not a whole number from -32768 to 32767.");
        }
        const std::string_view word = value->substr(blank + 1);
        for (const TSourceWord& source : SourceWords) {
            if (word == source.Word) {
                coefficient = {int16_t(*number), source.Source};
                return std::nullopt;
            }
        }
        return Here("The " + std::string(name) +
                    " coefficient is marked neither confirmed, sent nor not-read.");
    }

    static bool ParseFigure(std::string_view text, TStepFigure& figure) {
        // A number is tried first; only text that is not one is looked up as the word for a gap.
        if (const std::optional<double> value = Real(text)) {
            figure = {value, {}};
            return true;
        }
        if (const std::optional<TStepGap> gap = GapOfWord(text)) {
            figure = {std::nullopt, *gap};
            return true;
        }
        return false;
    }

    TLineReader Lines;
};

}  // namespace

std::string RunsFileText(std::span<const TRun* const> runs) {
    std::string text =
        std::string(RunsFileMagic) + std::to_string(RunsFormatVersion) + std::string(LineEnd);
    for (const TRun* run : runs) {
        AppendRun(text, *run);
    }
    return text;
}

TRunsFileRead ReadRunsFile(std::string_view text) {
    TRunsFileRead read;
    if (std::optional<TFault> fault = TRunsParser(text).Parse(text, read.Runs)) {
        // With a fault no runs are handed back, not even those read whole before it.
        return {{}, fault->Message};
    }
    return read;
}
