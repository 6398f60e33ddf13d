/*
 * Presents the run list as a flat table with the runs' own data, their step figures, the
 * coefficient changes against a chosen baseline and the predicted figures. The list owns the runs;
 * the model looks them up by row and keeps just the baseline's id and a cache of predicted texts.
 * Signals from the list and the predictor clear that cache and tell the views what to read again.
 * Label and note edits go through setData to the list.
 */
#include "app/widgets/RunsTableModel.h"

#include <QDateTime>
#include <limits>

#include "tuning/PredictedFigures.h"
#include "tuning/RunList.h"
#include "tuning/StepPredictor.h"

namespace {

// A run of a recorded session carries the time since the recording began, counted from 1970
// (docs/runs.md): it is shown as that time, hours:minutes:seconds.milliseconds.
constexpr int64_t SessionTimesBelowMs = 365LL * 24 * 3600 * 1000;

QString RunTimeText(int64_t ms) {
    // From 365 days after the start of 1970 on, the value is taken as a calendar time and shown in
    // local time; so is a negative one.
    if (ms < 0 || ms >= SessionTimesBelowMs) {
        return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // Hours are not wrapped into days, and the seconds are padded to six characters with their
    // decimals: 3723004 ms gives 1:02:03.004.
    return QStringLiteral("%1:%2:%3 in the session")
        .arg(ms / 3'600'000)
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(double(ms % 60'000) / 1000, 6, 'f', 3, QLatin1Char('0'));
}

// The figures as the step box reads them: its lines without their captions.
QStringList FigureTexts(const TRun& run) {
    QStringList texts;
    for (const QString& line : QString::fromStdString(StepResponseText(run.Figures)).split('\n')) {
        // Takes what follows the first ": "; a line without one gives an empty text. The position
        // in the list picks the column, so the lines must come in the order of the columns from
        // StepColumn on.
        texts << line.section(QStringLiteral(": "), 1);
    }
    return texts;
}

const TStepFigure& FigureOf(const TRun& run, int column) {
    const TStepResponse& f = run.Figures;
    // Must follow the order of the columns from StepColumn to ErrorColumn. The column is not
    // checked, so callers pass one of that range only.
    const TStepFigure* figures[] = {&f.Step, &f.RiseMs, &f.OvershootPercent, &f.SettlingMs,
                                    &f.Error};
    return *figures[column - TRunsTableModel::StepColumn];
}

QString CoefficientsText(const TRun& run) {
    // Indexed by the numeric value of the source, so the texts must stay in the order of that
    // enumeration.
    static const char* const marks[] = {"not read", "sent", "confirmed"};
    QStringList lines;
    for (int i = 0; i < CoefficientCount; ++i) {
        const TCoefficientInEffect& c = run.Coefficients[size_t(i)];
        lines << QStringLiteral("%1 %2 (%3)")
                     .arg(QLatin1String(CoefficientTable[size_t(i)].Mirror))
                     .arg(c.Value)
                     .arg(QLatin1String(marks[int(c.Source)]));
    }
    return lines.join('\n');
}

}  // namespace

TRunsTableModel::TRunsTableModel(TRunList& runs, const TStepPredictor& predictor, QObject* parent)
    : QAbstractTableModel(parent), Runs(runs), Predictor(predictor) {
    connect(&Predictor, &TStepPredictor::Changed, this, [this] {
        // The cached texts came from the old model, so they go before the views are told to ask
        // again. Other columns don't depend on the predictor.
        PredictedTexts.clear();
        emit dataChanged(index(0, PredictedColumn), index(rowCount() - 1, PredictedColumn));
    });
    connect(&Runs, &TRunList::Changed, this, [this] {
        // The signal does not say what changed, so everything is read again. The cache goes too,
        // as a run's figures or coefficients may differ now.
        beginResetModel();
        PredictedTexts.clear();
        // The baseline may have been removed from the list; 0 stands for no baseline.
        if (Runs.Find(BaselineId) == nullptr) {
            BaselineId = 0;
        }
        endResetModel();
    });
}

void TRunsTableModel::SetBaseline(int id) {
    // An unknown id clears the baseline. The header is announced as well as the cells, since its
    // title carries the baseline's number.
    BaselineId = Runs.Find(id) != nullptr ? id : 0;
    emit dataChanged(index(0, BaselineColumn), index(rowCount() - 1, BaselineColumn));
    emit headerDataChanged(Qt::Horizontal, BaselineColumn, BaselineColumn);
}

const TRun* TRunsTableModel::RunAt(int row) const {
    // The pointer leads into the list's own storage, so use it at once and don't keep it across a
    // change of the list.
    return row >= 0 && row < rowCount() ? &Runs.Runs()[size_t(row)] : nullptr;
}

int TRunsTableModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children: Qt expects 0 for a valid parent in a table.
    return parent.isValid() ? 0 : int(Runs.Runs().size());
}

int TRunsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString TRunsTableModel::BaselineText(const TRun& run) const {
    const TRun* baseline = Runs.Find(BaselineId);
    if (baseline == nullptr) {
        return {};
    }
    // Compares addresses, not contents: `run` must be the list's own element, as RunAt gives it. A
    // copy would read "same".
    if (baseline == &run) {
        return QStringLiteral("baseline");
    }
    QStringList changes;
    for (const TCoefficientChange& change : CoefficientChanges(*baseline, run)) {
        changes << QString::fromStdString(ChangeText(change));
    }
    return changes.isEmpty() ? QStringLiteral("same") : changes.join(QStringLiteral(", "));
}

QString TRunsTableModel::PredictedText(const TRun& run) const {
    // The entry is made empty first and filled if there is a prediction. A run without one thus
    // keeps its empty text, and the predictor is not asked again at each paint until the cache is
    // cleared.
    auto [text, made] = PredictedTexts.try_emplace(run.Id);
    if (made) {
        if (const std::optional<TStepPrediction> prediction = Predictor.PredictRun(run)) {
            text->second =
                QString::fromStdString(PredictedFiguresText(run.Figures, prediction->Figures));
        }
    }
    return text->second;
}

QVariant TRunsTableModel::data(const QModelIndex& index, int role) const {
    const TRun* run = RunAt(index.row());
    if (run == nullptr) {
        return {};
    }
    const int column = index.column();
    // Answered for every column, so a caller can get from any cell to its run even when the rows
    // are sorted elsewhere.
    if (role == IdRole) {
        return run->Id;
    }
    if (role == Qt::ToolTipRole && column == LabelColumn) {
        return CoefficientsText(*run);
    }
    if (role == Qt::ToolTipRole && column == PredictedColumn) {
        const QString text = PredictedText(*run);
        return text.isEmpty() ? QVariant()
                              : text + QStringLiteral(
                                           "\nPredicted by the fitted model for the "
                                           "run's coefficients; in brackets measured "
                                           "minus predicted");
    }
    const bool figure = column >= StepColumn && column <= ErrorColumn;
    if (role == SortRole) {
        if (figure) {
            const TStepFigure& f = FigureOf(*run, column);
            // A figure that could not be measured counts as infinite, which puts it after the
            // measured ones in ascending order.
            return f.Value.value_or(std::numeric_limits<double>::infinity());
        }
        // Sorted as numbers, since as text a session time of 10:00:00 would come before 9:59:59.
        if (column == IdColumn || column == TimeColumn) {
            return column == IdColumn ? QVariant(run->Id) : QVariant(qlonglong(run->TimeMs));
        }
        // The remaining columns sort by the text they show, so the role is changed and the code
        // below answers.
        role = Qt::DisplayRole;
    }
    if (role == Qt::TextAlignmentRole && (figure || column == IdColumn)) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    // An editor asks with EditRole and gets the same text as the display, so editing starts from
    // the present label or note.
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    switch (column) {
        case IdColumn:
            return run->Id;
        case LabelColumn:
            return QString::fromStdString(run->Label);
        case NoteColumn:
            return QString::fromStdString(run->Note);
        case TimeColumn:
            return RunTimeText(run->TimeMs);
        case SourceColumn:
            return run->Source.empty() ? QStringLiteral("this session")
                                       : QString::fromStdString(run->Source);
        case ModeColumn:
            return QLatin1String(ControlModeName(run->ControlMode)) +
                   (run->AutoMode ? QStringLiteral(", auto") : QString());
        case BaselineColumn:
            return BaselineText(*run);
        case PredictedColumn:
            return PredictedText(*run);
        default:
            return FigureTexts(*run).value(column - StepColumn);
    }
}

QVariant TRunsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // One title for each column, in the order of the column numbers; a new column needs its title
    // at the same place.
    static const char* const titles[] = {
        "#",    "Label",     "Note",     "Time",  "Source",           "Mode",     "Step",
        "Rise", "Overshoot", "Settling", "Error", "Against baseline", "Predicted"};
    if (section == BaselineColumn && BaselineId != 0) {
        return QStringLiteral("Against baseline #%1").arg(BaselineId);
    }
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section])
                                                 : QVariant();
}

Qt::ItemFlags TRunsTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const bool editable = index.column() == LabelColumn || index.column() == NoteColumn;
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool TRunsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const TRun* run = RunAt(index.row());
    if (run == nullptr || role != Qt::EditRole) {
        return false;
    }
    // The text goes to the list under the run's id. No dataChanged is sent from here: the views
    // are refreshed when the list emits Changed, which the constructor handles with a reset, so
    // `run` should not be used after the call.
    const std::string text = value.toString().toStdString();
    if (index.column() == LabelColumn) {
        Runs.SetLabel(run->Id, text);
    } else if (index.column() == NoteColumn) {
        Runs.SetNote(run->Id, text);
    } else {
        return false;
    }
    return true;
}
