/*
 * Runs the two windowless tuning commands. Each reads its input files in turn, stops at the first
 * one it cannot use and reports that on standard error through Refuse, whose 1 becomes the exit
 * code. The fit gathers runs from all the given files into one list, fits a single model to them
 * and writes it out. The prediction joins the profile, a written model and a coefficient set, and
 * prints the step figures. Standard output carries nothing but those figures, so they can be
 * piped.
 */
#include "station/TuningCommands.h"

#include <cstdio>
#include <optional>

#include "files/NameValueNumbers.h"
#include "files/QuotedText.h"
#include "files/WholeFile.h"
#include "rover/CoefficientSet.h"
#include "station/SessionRuns.h"
#include "tuning/MotorModelFile.h"
#include "tuning/RunFit.h"
#include "tuning/RunsFile.h"
#include "tuning/StepPrediction.h"

namespace {

// The text goes in through %s, so a percent sign in a file name is printed as it stands. Returning
// 1 lets a command end with `return Refuse(...)`.
int Refuse(const QString& line) {
    std::fprintf(stderr, "dorvik: %s\n", qPrintable(line));
    return 1;
}

// The text of `path`, at most `limit` bytes and one more (so that the reader sees a file go
// on), or nothing with the reason in `error`.
std::optional<std::string> TextOf(const QString& path, size_t limit, QString& error) {
    QByteArray bytes;
    QString reason;
    if (!ReadFileStart(path, qint64(limit) + 1, bytes, reason)) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the file name is
        // not replaced by the reason.
        error = QStringLiteral("cannot read %1: %2").arg(QuotedText(path), reason);
        return std::nullopt;
    }
    return bytes.toStdString();
}

// Without a profile the result is empty and `error` is filled on each path: no file named, file
// unreadable, or text refused by the parser.
std::optional<TRoverProfile> Profile(const QString& path, QString& error) {
    if (path.isEmpty()) {
        error = QStringLiteral(
            "no profile of the rover's arithmetic (--profile FILE): "
            "nothing can be fitted or predicted without one");
        return std::nullopt;
    }
    const std::optional<std::string> text = TextOf(path, MaxNameValueFileBytes, error);
    if (!text) {
        return std::nullopt;
    }
    const TRoverProfileRead read = ReadRoverProfile(*text);
    if (!read.Profile) {
        error = QuotedText(path) + QStringLiteral(": ") + QString::fromStdString(read.Error);
    }
    return read.Profile;
}

// The runs of a runs file (the Runs window's, docs/runs.md) or of a recorded session, added to
// `runs`; false with the reason in `error`.
bool ReadFileRuns(const QString& path, std::vector<TFitRun>& runs, QString& error) {
    QByteArray bytes;
    QString reason;
    if (!ReadFileStart(path, qint64(MaxRunsFileBytes) + 1, bytes, reason)) {
        error = QStringLiteral("cannot read %1: %2").arg(QuotedText(path), reason);
        return false;
    }
    // The content decides the kind of file, not its name: without the runs file's magic at the
    // start it is taken for a session, which ReadSessionRuns opens anew from its path.
    if (!bytes.startsWith(QByteArrayView(RunsFileMagic.data(), qsizetype(RunsFileMagic.size())))) {
        return ReadSessionRuns(path, runs, error);
    }
    const TRunsFileRead read =
        ReadRunsFile(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!read.Error.empty()) {
        error = QuotedText(path) + QStringLiteral(": ") + QString::fromStdString(read.Error);
        return false;
    }
    for (const TRun& run : read.Runs) {
        runs.push_back(FitRunOf(run));
    }
    return true;
}

}  // namespace

int FitModelFromFiles(const QStringList& files, const QString& profileFile,
                      const QString& modelFile) {
    QString error;
    const std::optional<TRoverProfile> profile = Profile(profileFile, error);
    if (!profile) {
        return Refuse(error);
    }
    std::vector<TFitRun> runs;
    for (const QString& file : files) {
        if (!ReadFileRuns(file, runs, error)) {
            return Refuse(error);
        }
    }
    // All files are read before the fit, so one unreadable file refuses the whole command and no
    // model is written.
    const TMotorFit fit = FitMotorModel(*profile, runs);
    if (!fit.Refusal.empty()) {
        return Refuse(QString::fromStdString(fit.Refusal));
    }
    if (!WriteWholeFile(modelFile, QByteArray::fromStdString(MotorModelText(*fit.Model)), error)) {
        return Refuse(QStringLiteral("cannot write %1: %2").arg(QuotedText(modelFile), error));
    }
    // The count is of the runs the model holds, which need not be all that were read.
    std::fprintf(stderr, "dorvik: fitted %lld runs: fit error %.2f %% of the step\n",
                 static_cast<long long>(fit.Model->Runs.size()), fit.Model->ErrorPercent);
    return 0;
}

int PredictSetFigures(const QString& setFile, const QString& modelFile,
                      const QString& profileFile) {
    QString error;
    const std::optional<TRoverProfile> profile = Profile(profileFile, error);
    if (!profile) {
        return Refuse(error);
    }
    const std::optional<std::string> modelText = TextOf(modelFile, MaxNameValueFileBytes, error);
    if (!modelText) {
        return Refuse(error);
    }
    const TMotorModelRead model = ReadMotorModel(*modelText);
    if (!model.Model) {
        return Refuse(QuotedText(modelFile) + QStringLiteral(": ") +
                      QString::fromStdString(model.Error));
    }
    // A model can be well formed and still fit its runs too poorly to predict from, so its stored
    // error is checked before the set is even read.
    if (const std::string poor = FitErrorRefusal(model.Model->ErrorPercent); !poor.empty()) {
        return Refuse(QString::fromStdString(poor));
    }
    const std::optional<std::string> setText = TextOf(setFile, MaxCoefficientSetBytes, error);
    if (!setText) {
        return Refuse(error);
    }
    const TCoefficientSetRead set = ReadCoefficientSet(*setText);
    if (!set.Values) {
        return Refuse(QuotedText(setFile) + QStringLiteral(": ") +
                      QString::fromStdString(set.Error));
    }
    TLoopCoefficients coefficients{};
    // The loop takes the leading values of the set, so the set's order must begin with the loop's
    // coefficients in the loop's own order. Reordering either would feed wrong values without any
    // error.
    std::copy_n(set.Values->begin(), coefficients.size(), coefficients.begin());
    // The step predicted is the one stored in the model file, started from that step's own From.
    const TStepPrediction prediction =
        PredictStep(*profile, model.Model->Motor, coefficients, StepReference(model.Model->Step),
                    model.Model->Step.From);
    std::printf("%s\n", StepResponseText(prediction.Figures).c_str());
    return 0;
}
