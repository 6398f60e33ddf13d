/*
 * Turns an experiment's text into a TExperiment and works out its trials. ReadNameValueLines hands
 * each line to TExperimentReader::Take, which sends it to the coefficient, choice, steps or set
 * reader; those return an empty string when the line is taken and the message otherwise. The grid
 * of trials is never stored: TrialCount, TrialValues, TrialSet and TrialLabel derive everything
 * from the trial's number and the lists in Varied, so the order of Varied and of its values fixes
 * what each number means.
 */
#include "tuning/ExperimentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "files/NameValueLines.h"
#include "files/QuotedText.h"
#include "rover/WholeNumberText.h"

namespace {

// The comparison is exact, so "Position" does not match "position".
template <typename T, size_t N>
std::optional<T> Choice(std::string_view value,
                        const std::array<std::pair<const char*, T>, N>& of) {
    for (const auto& [name, choice] : of) {
        if (value == name) {
            return choice;
        }
    }
    return std::nullopt;
}

// ModeName spells these two words itself, so a change here must be made there too.
constexpr std::array<std::pair<const char*, TExperimentMode>, 2> Modes = {
    {{"velocity", TExperimentMode::Velocity}, {"position", TExperimentMode::Position}}};
// CostName looks names up in this same table, so a new cost needs its entry here both to be read
// and to be shown.
constexpr std::array<std::pair<const char*, TExperimentCost>, 4> Costs = {
    {{"itae", TExperimentCost::Itae},
     {"overshoot", TExperimentCost::Overshoot},
     {"settling", TExperimentCost::Settling},
     {"rise", TExperimentCost::Rise}}};
constexpr std::array<std::pair<const char*, TExperimentKeep>, 2> Keeps = {
    {{"previous", TExperimentKeep::Previous}, {"best", TExperimentKeep::Best}}};

// The outcome of reading one coefficient's values.
struct TValuesRead {
    // After an error this may still hold the values read before it; the caller checks Error first.
    std::vector<int16_t> Values;
    std::string Error;
};

// One value, as the coefficient's dialog checks it.
bool TakeValue(const TCoefficientRow& row, std::string_view text, TValuesRead& read) {
    TCoefficientCheck check = CheckCoefficientText(row, text, TCoefficientNaming::Mirror);
    if (!check.Value) {
        read.Error = std::move(check.Error);
        return false;
    }
    read.Values.push_back(*check.Value);
    return true;
}

constexpr const char* RangeForm =
    "The range must read from..to step by, for example 3200..6400 step 800.";

// "from..to step by": every value from `from` toward `to` by `by`, both ends included when the
// steps reach them, after the values already read.
bool TakeRange(const TCoefficientRow& row, std::string_view text, size_t dots, TValuesRead& read) {
    // For "3200..6400 step 800" `from` is read from "3200", `to` from "6400 " and `by` from "
    // 800", the spaces left to ParseWholeNumber.
    const std::string_view rest = text.substr(dots + 2);
    const size_t step = rest.find("step");
    const std::optional<int32_t> from = ParseWholeNumber(text.substr(0, dots));
    // A missing "step" must be caught before the substr calls: npos + 4 wraps round to 3 and would
    // cut from the wrong place.
    const std::optional<int32_t> to =
        step == std::string_view::npos ? std::nullopt : ParseWholeNumber(rest.substr(0, step));
    const std::optional<int32_t> by =
        step == std::string_view::npos ? std::nullopt : ParseWholeNumber(rest.substr(step + 4));
    if (!from || !to || !by) {
        read.Error = RangeForm;
        return false;
    }
    // The ends as the dialogs check them, for their message.
    TValuesRead ends;
    if (!TakeValue(row, std::to_string(*from), ends) ||
        !TakeValue(row, std::to_string(*to), ends)) {
        read.Error = std::move(ends.Error);
        return false;
    }
    // This must precede the division that counts the values.
    if (*by == 0) {
        read.Error = "The range's step is zero.";
        return false;
    }
    // The product is negative when the step points the other way: 6400..3200 needs step -800, not
    // 800. Equal ends give zero, so any step but zero is accepted and yields one value.
    if ((*to - *from) * int64_t(*by) < 0) {
        read.Error = "The range's step " + std::to_string(*by) + " leads away from " +
                     std::to_string(*to) + ".";
        return false;
    }
    // The division drops the remainder: 3200..6400 step 800 gives 3200 / 800 + 1 = 5 values, and
    // 3200..6000 step 800 gives 3 + 1 = 4, ending at 5600.
    const int64_t count = (int64_t(*to) - *from) / *by + 1;
    // Counted before the loop, together with the values earlier in the list, so a huge range is
    // refused without being expanded.
    if (count + int64_t(read.Values.size()) > MaximumTrials) {
        read.Error = "The values give " + std::to_string(count + int64_t(read.Values.size())) +
                     " trials; at most " + std::to_string(MaximumTrials) + " are run.";
        return false;
    }
    // Each value is checked again, because legal ends do not make everything between them legal.
    for (int64_t i = 0; i < count; ++i) {
        if (!TakeValue(row, std::to_string(*from + i * *by), read)) {
            return false;
        }
    }
    return true;
}

// "128, 192, 256", each of them a value or a range.
TValuesRead ReadValues(const TCoefficientRow& row, std::string_view text) {
    TValuesRead read;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // For the last piece `comma` is npos, and substr cuts the overlong length at the end of
        // the text.
        const std::string_view piece = text.substr(start, comma - start);
        const size_t dots = piece.find("..");
        const bool taken = dots == std::string_view::npos ? TakeValue(row, piece, read)
                                                          : TakeRange(row, piece, dots, read);
        if (!taken || comma == std::string_view::npos) {
            return read;
        }
        // Reached only when another piece follows, so a list of exactly MaximumTrials values
        // passes and a longer one stops here.
        if (read.Values.size() >= size_t(MaximumTrials)) {
            read.Error = "The values give more than " + std::to_string(MaximumTrials) +
                         " trials; at most " + std::to_string(MaximumTrials) + " are run.";
            return read;
        }
        start = comma + 1;
    }
}

// Reads the lines into `experiment`, remembering on which line each name was given.
class TExperimentReader {
public:
    explicit TExperimentReader(const QString& folder) : Folder(folder) {}

    // Returns an empty string when the line was taken, else the message without its line number.
    std::string Take(const TNameValueLine& line) {
        const std::string name(line.Name);
        if (const auto given = GivenOn.find(name); given != GivenOn.end()) {
            return "The " + name + " was already given on line " + std::to_string(given->second) +
                   ".";
        }
        // Noted before the value is read, with the line number that a repeat's message tells.
        GivenOn[name] = line.Number;
        // Coefficient names are tried before the settings, so a coefficient sharing a setting's
        // name would hide that setting.
        if (const std::optional<int> index = FindCoefficientByName(line.Name)) {
            return TakeCoefficient(*index, line.Value);
        }
        if (name == "mode") {
            return TakeChoice(line.Value, Modes, Experiment.Mode,
                              "The mode must be velocity or position.");
        }
        if (name == "cost") {
            return TakeChoice(line.Value, Costs, Experiment.Cost,
                              "The cost must be itae, overshoot, settling or rise.");
        }
        if (name == "keep") {
            return TakeChoice(line.Value, Keeps, Experiment.Keep,
                              "The keep must be previous or best.");
        }
        if (name == "steps") {
            const std::optional<int32_t> steps = ParseWholeNumber(line.Value);
            if (!steps || *steps < 1 || *steps > MaximumSteps) {
                return "The steps must be a whole number from 1 to " +
                       std::to_string(MaximumSteps) + ".";
            }
            Experiment.Steps = *steps;
            return {};
        }
        if (name == "set") {
            return TakeSet(line.Value);
        }
        return "There is no setting or coefficient named " + QuotedBytes(name).toStdString() + ".";
    }

    TExperiment Experiment;
    // Public because ReadExperiment looks here to see whether the mode was given: Experiment.Mode
    // has a default and cannot tell.
    std::map<std::string, int, std::less<>> GivenOn;

private:
    template <typename T, size_t N>
    static std::string TakeChoice(std::string_view value,
                                  const std::array<std::pair<const char*, T>, N>& of, T& into,
                                  const char* message) {
        const std::optional<T> choice = Choice(value, of);
        if (!choice) {
            return message;
        }
        into = *choice;
        return {};
    }

    std::string TakeCoefficient(int index, std::string_view text) {
        TValuesRead read = ReadValues(CoefficientTable[size_t(index)], text);
        if (!read.Error.empty()) {
            return read.Error;
        }
        Experiment.Varied.push_back({index, std::move(read.Values)});
        // Checked after every coefficient, so the line that makes the grid too large is the one
        // refused: 20 values pass, and 11 more of a second coefficient make 220.
        if (const int trials = Experiment.TrialCount(); trials > MaximumTrials) {
            return "The grid has " + std::to_string(trials) + " trials; at most " +
                   std::to_string(MaximumTrials) + ".";
        }
        return {};
    }

    std::string TakeSet(std::string_view value) {
        const QString name = QString::fromUtf8(value.data(), qsizetype(value.size()));
        // A relative name is taken from Folder, while filePath leaves an absolute one as it is.
        QFile file(QDir(Folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            return "The set file " + QuotedBytes(value).toStdString() +
                   " cannot be read: " + file.errorString().toStdString() + ".";
        }
        // One byte past the limit is read so that ReadCoefficientSet can see that the file is too
        // long.
        const TCoefficientSetRead set =
            ReadCoefficientSet(file.read(qint64(MaxCoefficientSetBytes) + 1).toStdString());
        if (!set.Values) {
            return "The set file " + QuotedBytes(value).toStdString() + ": " + set.Error;
        }
        Experiment.StartSet = set.Values;
        return {};
    }

    QString Folder;
};

}  // namespace

// With nothing varied the product stays 1: the start set alone is one trial.
int TExperiment::TrialCount() const {
    // Each list holds at most MaximumTrials values, so the product is checked as it grows.
    int64_t count = 1;
    for (const TVariedCoefficient& varied : Varied) {
        // The cap keeps the next multiplication within 64 bits, whatever the number of lists.
        count = std::min<int64_t>(count * int64_t(varied.Values.size()), int64_t(1) << 40);
    }
    return int(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

// The trial number is read as digits, the last coefficient being the lowest, so the last varies
// fastest. With b0 = 128, 192, 256 and d0 = 3200..6400 step 800, trial 7 gives 7 % 5 = 2, so d0 is
// 4800, then 7 / 5 = 1, so b0 is 192. `trial` must lie from 0 to TrialCount() - 1; a larger number
// would wrap round to an earlier trial.
std::vector<int16_t> TExperiment::TrialValues(int trial) const {
    std::vector<int16_t> values(Varied.size());
    for (size_t i = Varied.size(); i-- > 0;) {
        const auto n = int(Varied[i].Values.size());
        values[i] = Varied[i].Values[size_t(trial % n)];
        trial /= n;
    }
    return values;
}

// Coefficients that are not varied keep their value from `start`. StartSet is not consulted here,
// so the caller decides which set to pass.
TCoefficientValues TExperiment::TrialSet(int trial, const TCoefficientValues& start) const {
    TCoefficientValues set = start;
    const std::vector<int16_t> values = TrialValues(trial);
    for (size_t i = 0; i < Varied.size(); ++i) {
        set[size_t(Varied[i].Index)] = values[i];
    }
    return set;
}

std::string TExperiment::TrialLabel(int trial) const {
    if (Varied.empty()) {
        return "start set";
    }
    std::string label;
    const std::vector<int16_t> values = TrialValues(trial);
    for (size_t i = 0; i < Varied.size(); ++i) {
        label += (i == 0 ? "" : " ") +
                 std::string(CoefficientTable[size_t(Varied[i].Index)].Mirror) + "=" +
                 std::to_string(values[i]);
    }
    return label;
}

TExperimentRead ReadExperiment(std::string_view text, const QString& folder) {
    TExperimentReader reader(folder);
    const TNameValueLimits limits{MaximumExperimentLine, MaximumExperimentBytes, "an experiment"};
    std::string fault = ReadNameValueLines(
        text, limits, [&reader](const TNameValueLine& line) { return reader.Take(line); });
    // Asked only when no line was at fault, so that the first fault is the one reported.
    if (fault.empty() && !reader.GivenOn.contains("mode")) {
        fault = "The mode is missing: mode = velocity or mode = position.";
    }
    if (!fault.empty()) {
        return {std::nullopt, std::move(fault)};
    }
    return {std::move(reader.Experiment), {}};
}

TExperimentRead ReadExperimentFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt, "The experiment " + QuotedText(path).toStdString() +
                                  " cannot be read: " + file.errorString().toStdString() + "."};
    }
    // The experiment file's own folder is passed on, so a `set` name does not depend on the
    // directory the program was started in.
    return ReadExperiment(file.read(qint64(MaximumExperimentBytes) + 1).toStdString(),
                          QFileInfo(path).absolutePath());
}

const char* ModeName(TExperimentMode mode) {
    return mode == TExperimentMode::Velocity ? "velocity" : "position";
}

const char* CostName(TExperimentCost cost) {
    for (const auto& [name, choice] : Costs) {
        if (choice == cost) {
            return name;
        }
    }
    // Reached only for a cost without an entry in Costs.
    return "";
}
