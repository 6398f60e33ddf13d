#pragma once

// The Runs window (Tuning > Runs...), a window of its own beside the main window: the table of
// runs, sortable by any figure, with the coefficients each differs in from a baseline run; the
// overlay of the selected runs with two cursors and their readout; PNG and CSV export; and
// runs files saved and opened beside the live runs.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class TDialogs;
class TRunList;
class TRunsChart;
class TRunsTableModel;
class TStepPredictor;
struct TRun;

class TRunsWindow : public QWidget {
    Q_OBJECT
public:
    // Beside each selected Position-control run, what `predictor` predicts for it.
    TRunsWindow(TRunList& runs, const TStepPredictor& predictor, TDialogs& dialogs,
                QWidget* parent);

    void OpenRunsBtnClick();
    void SaveRunsBtnClick();
    void ExportCsvBtnClick();
    void ExportPngBtnClick();
    void CopyImageBtnClick();
    void BaselineBtnClick();

private:
    // The runs of the selected rows, in the table's order.
    std::vector<const TRun*> SelectedRuns() const;
    void ShowSelection();
    // Writes `bytes` to a file the operator picks; false when cancelled or failed (said).
    bool SaveBytes(const QString& title, const QString& ext, const QString& filter,
                   const QByteArray& bytes);
    QPushButton* NewButton(const QString& text, const QString& name, const QString& tip,
                           void (TRunsWindow::*handler)());

    TRunList& Runs;
    const TStepPredictor& Predictor;
    TDialogs& Dialogs;
    TRunsTableModel* Model;
    QSortFilterProxyModel* Sorted;
    QTableView* Table;
    TRunsChart* Chart;
    QPlainTextEdit* Readout;
    std::vector<int> SelectedIds;  // of the runs shown, kept while the table is rebuilt
    bool Resetting = false;        // the table is being rebuilt: its rows are not yet the runs
};
