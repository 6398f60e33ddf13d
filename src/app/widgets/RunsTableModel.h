#pragma once

// The Runs window's table: one row per run of the run list, in its order, with the run's
// label and note (both editable), time, source, mode, figures, and the coefficients in which
// it differs from the baseline run, and for a Position-control run, once a model is fitted, its
// predicted figures with their differences from the measured ones. Each cell's sort role
// (Qt::UserRole) is a number for the figures and the time, so the table sorts by value; a missing
// figure sorts after every number.

#include <QAbstractTableModel>
#include <unordered_map>

class TRunList;
class TStepPredictor;
struct TRun;

class TRunsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        IdColumn,
        LabelColumn,
        NoteColumn,
        TimeColumn,
        SourceColumn,
        ModeColumn,
        StepColumn,
        RiseColumn,
        OvershootColumn,
        SettlingColumn,
        ErrorColumn,
        BaselineColumn,
        PredictedColumn,
        ColumnCount
    };
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int IdRole = Qt::UserRole + 1;  // the run's id, in every column

    TRunsTableModel(TRunList& runs, const TStepPredictor& predictor, QObject* parent = nullptr);

    // The run the differences are taken against; 0: none.
    void SetBaseline(int id);
    int Baseline() const { return BaselineId; }
    const TRun* RunAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QString BaselineText(const TRun& run) const;
    QString PredictedText(const TRun& run) const;

    TRunList& Runs;
    const TStepPredictor& Predictor;
    // Each run's predicted text by id, made when first shown: a prediction takes milliseconds.
    mutable std::unordered_map<int, QString> PredictedTexts;
    int BaselineId = 0;
};
