/*
 * A sorting proxy stands between the run model and the table, and the rows selected there decide
 * what is drawn. SelectedRuns maps those rows back to the model, and ShowSelection copies their
 * runs into the chart with a prediction for each. The same refresh follows a change of the
 * predictor and a reset of the model, after which the selection is restored from SelectedIds;
 * Resetting holds it off in between. The chart signals cursor moves, and its readout text is then
 * fetched into the box below. Handlers that write files build their bytes first and pass them to
 * SaveBytes.
 */
#include "app/window/RunsWindow.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "app/dialogs/Dialogs.h"
#include "app/widgets/RunsChart.h"
#include "app/widgets/RunsTableModel.h"
#include "files/QuotedText.h"
#include "files/WholeFile.h"
#include "tuning/RunList.h"
#include "tuning/RunsCsv.h"
#include "tuning/RunsFile.h"
#include "tuning/StepPredictor.h"

// The runs, the predictor and the dialogs are held by reference and must outlive the window. The
// widgets and models are children of the window, so Qt deletes them with it.
TRunsWindow::TRunsWindow(TRunList& runs, const TStepPredictor& predictor, TDialogs& dialogs,
                         QWidget* parent)
    : QWidget(parent, Qt::Window),
      Runs(runs),
      Predictor(predictor),
      Dialogs(dialogs),
      Model(new TRunsTableModel(runs, predictor, this)),
      Sorted(new QSortFilterProxyModel(this)),
      Table(new QTableView(this)),
      Chart(new TRunsChart(this)),
      Readout(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("RunsWindow"));
    // Predictions are computed only inside ShowSelection, so a change of the predictor has to run
    // it again or the chart would keep the old curves.
    connect(&Predictor, &TStepPredictor::Changed, this, &TRunsWindow::ShowSelection);
    setWindowTitle(QStringLiteral("Runs"));
    resize(980, 680);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {
             NewButton(QStringLiteral("&Open Runs..."), QStringLiteral("OpenRunsBtn"),
                       QStringLiteral("Open a runs file beside the live runs"),
                       &TRunsWindow::OpenRunsBtnClick),
             NewButton(QStringLiteral("&Save Runs..."), QStringLiteral("SaveRunsBtn"),
                       QStringLiteral("Save every run of the table to a runs file"),
                       &TRunsWindow::SaveRunsBtnClick),
             NewButton(QStringLiteral("Set as &Baseline"), QStringLiteral("BaselineBtn"),
                       QStringLiteral("Compare every run's coefficients with the current run"),
                       &TRunsWindow::BaselineBtnClick),
             NewButton(QStringLiteral("Export &CSV..."), QStringLiteral("ExportCsvBtn"),
                       QStringLiteral("Save the selected runs' samples, aligned at their steps"),
                       &TRunsWindow::ExportCsvBtnClick),
             NewButton(QStringLiteral("Export &PNG..."), QStringLiteral("ExportPngBtn"),
                       QStringLiteral("Save the overlay as it is shown"),
                       &TRunsWindow::ExportPngBtnClick),
             NewButton(QStringLiteral("Cop&y Image"), QStringLiteral("CopyImageBtn"),
                       QStringLiteral("Copy the overlay to the clipboard"),
                       &TRunsWindow::CopyImageBtnClick),
         }) {
        buttons->addWidget(button);
    }
    QPushButton* reset = new QPushButton(QStringLiteral("&Reset View"), this);
    reset->setObjectName(QStringLiteral("ResetViewBtn"));
    reset->setToolTip(QStringLiteral("Show every sample again (Home in the chart)"));
    // This button acts on the chart itself, so it cannot go through NewButton, which takes only
    // member functions of this window.
    connect(reset, &QPushButton::clicked, Chart, &TRunsChart::ResetView);
    buttons->addWidget(reset);
    buttons->addStretch();

    Sorted->setSourceModel(Model);
    // Rows are compared by what the model returns for SortRole, not by the text shown in the
    // cells.
    Sorted->setSortRole(TRunsTableModel::SortRole);
    Table->setObjectName(QStringLiteral("RunsTable"));
    Table->setAccessibleName(QStringLiteral("Runs"));
    Table->setModel(Sorted);
    Table->setSortingEnabled(true);
    // Enabling sorting already sorts by whatever the header indicates, so the starting order is
    // set explicitly afterwards.
    Table->sortByColumn(TRunsTableModel::IdColumn, Qt::AscendingOrder);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->horizontalHeader()->setDefaultSectionSize(76);
    Table->setColumnWidth(TRunsTableModel::IdColumn, 36);
    Table->setColumnWidth(TRunsTableModel::LabelColumn, 200);
    Table->setColumnWidth(TRunsTableModel::TimeColumn, 130);
    Table->setColumnWidth(TRunsTableModel::BaselineColumn, 200);
    Table->setColumnWidth(TRunsTableModel::PredictedColumn, 480);
    // The selection model comes into being with setModel above, so this connection cannot be made
    // earlier.
    connect(Table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TRunsWindow::ShowSelection);
    // The list has already changed when the model resets: the runs selected are those last
    // seen selected, by id.
    connect(Model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { Resetting = true; });
    // The proxy connected to the model in setSourceModel, before this handler, and Qt calls slots
    // in the order of connection, so Sorted already has its new rows here. With 2 and 5 in
    // SelectedIds and rows now holding runs 3, 5 and 7, only run 5 is selected again.
    connect(Model, &QAbstractItemModel::modelReset, this, [this] {
        Resetting = false;
        QItemSelection selection;
        for (int row = 0; row < Sorted->rowCount(); ++row) {
            const int id = Sorted->index(row, 0).data(TRunsTableModel::IdRole).toInt();
            if (std::ranges::find(SelectedIds, id) != SelectedIds.end()) {
                selection.select(Sorted->index(row, 0),
                                 Sorted->index(row, TRunsTableModel::ColumnCount - 1));
            }
        }
        // The selection is complete before it is applied, because applying it can emit
        // selectionChanged, and ShowSelection then rewrites the SelectedIds searched above.
        Table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // Needed even after select: when none of the remembered runs is left, the selection stays
        // empty and no signal comes, yet the chart must drop its old runs.
        ShowSelection();
    });

    Readout->setObjectName(QStringLiteral("CursorReadout"));
    Readout->setAccessibleName(QStringLiteral("Cursor readout"));
    Readout->setReadOnly(true);
    // Room for seven lines of text plus 12 pixels: a line spacing of 15 gives 15 * 7 + 12 = 117.
    // Longer text scrolls.
    Readout->setMaximumHeight(Readout->fontMetrics().lineSpacing() * 7 + 12);
    Readout->setToolTip(QStringLiteral(
        "Click the chart for cursor A, right-click for B; Left and Right move A, with Shift B"));
    connect(Chart, &TRunsChart::CursorsMoved, this,
            [this] { Readout->setPlainText(QString::fromStdString(Chart->Readout())); });

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(Chart, 1);
    lowerLayout->addWidget(Readout);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(Table);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);
    // Fills the box once by hand, since it is otherwise written only when the cursors move.
    Readout->setPlainText(QString::fromStdString(Chart->Readout()));
}

// The window becomes the button's parent and so its owner; the caller only has to place it. The
// handler takes no arguments, so the checked state that clicked carries is dropped.
QPushButton* TRunsWindow::NewButton(const QString& text, const QString& name, const QString& tip,
                                    void (TRunsWindow::*handler)()) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setToolTip(tip);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

// Walks the proxy's rows, so the result follows the current sort order, and maps each to the
// model's own row for RunAt. If ids 1, 2, 3 sit in model rows 0 to 2 and the table sorts them
// downwards, table row 0 leads to model row 2. Column 0 can speak for its row because whole rows
// are selected.
std::vector<const TRun*> TRunsWindow::SelectedRuns() const {
    std::vector<const TRun*> runs;
    for (int row = 0; row < Sorted->rowCount(); ++row) {
        const QModelIndex index = Sorted->index(row, 0);
        if (Table->selectionModel()->isSelected(index)) {
            runs.push_back(Model->RunAt(Sorted->mapToSource(index).row()));
        }
    }
    return runs;
}

// Leaves the previous ids alone during a reset, as they are needed to restore the selection.
// Otherwise the runs, predictions and ids are gathered in one pass, so that entry i of each
// belongs to the same run. The runs are copied, so the chart does not depend on pointers into the
// list.
void TRunsWindow::ShowSelection() {
    if (Resetting) {
        return;
    }
    std::vector<TRun> shown;
    std::vector<std::vector<double>> predicted;
    SelectedIds.clear();
    for (const TRun* run : SelectedRuns()) {
        shown.push_back(*run);
        predicted.push_back(Predictor.PredictedRun(*run));
        SelectedIds.push_back(run->Id);
    }
    Chart->SetRuns(std::move(shown));
    Chart->SetPredictions(std::move(predicted));
}

bool TRunsWindow::SaveBytes(const QString& title, const QString& ext, const QString& filter,
                            const QByteArray& bytes) {
    TSaveDialog dialog;
    dialog.Title = title;
    dialog.DefaultExt = ext;
    dialog.Filter = filter;
    // Cancelling is not an error, so it returns false without a message.
    if (!Dialogs.ExecuteSave(this, dialog)) {
        return false;
    }
    QString reason;
    if (!WriteWholeFile(dialog.FileName, bytes, reason)) {
        Dialogs.ShowMessage(this, QStringLiteral("Error"),
                            QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(dialog.FileName), reason));
        return false;
    }
    return true;
}

void TRunsWindow::OpenRunsBtnClick() {
    TSaveDialog dialog;
    dialog.Title = QStringLiteral("Open Runs");
    dialog.DefaultExt = QStringLiteral("runs");
    dialog.Filter = QStringLiteral("Runs (*.runs)");
    if (!Dialogs.ExecuteOpen(this, dialog)) {
        return;
    }
    const QString shown = QuotedText(QDir::toNativeSeparators(dialog.FileName));
    QByteArray bytes;
    QString reason;
    // One byte beyond the bound is requested, so that a file over the limit can be told from one
    // that just fits.
    if (!ReadFileStart(dialog.FileName, qint64(MaxRunsFileBytes) + 1, bytes, reason)) {
        Dialogs.ShowMessage(this, QStringLiteral("Error"),
                            QStringLiteral("Cannot read %1: %2").arg(shown, reason));
        return;
    }
    TRunsFileRead read = ReadRunsFile(std::string_view(bytes.constData(), size_t(bytes.size())));
    // Any error ends the opening before the list is touched, so a faulty file adds no runs.
    if (!read.Error.empty()) {
        Dialogs.ShowMessage(this, QStringLiteral("Error"),
                            QStringLiteral("Nothing was opened of %1. %2")
                                .arg(shown, QString::fromStdString(read.Error)));
        return;
    }
    Runs.AddOpened(std::move(read.Runs), QFileInfo(dialog.FileName).fileName().toStdString());
}

void TRunsWindow::SaveRunsBtnClick() {
    std::vector<const TRun*> runs;
    for (const TRun& run : Runs.Runs()) {
        runs.push_back(&run);
    }
    // The text is built before SaveBytes opens its dialog, so the pointers gathered above are no
    // longer used while the operator picks a name.
    SaveBytes(QStringLiteral("Save Runs"), QStringLiteral("runs"), QStringLiteral("Runs (*.runs)"),
              QByteArray::fromStdString(RunsFileText(runs)));
}

void TRunsWindow::ExportCsvBtnClick() {
    const std::vector<const TRun*> runs = SelectedRuns();
    if (runs.empty()) {
        Dialogs.ShowMessage(this, QStringLiteral("Error"),
                            QStringLiteral("Select the runs whose samples to export."));
        return;
    }
    SaveBytes(QStringLiteral("Export Samples"), QStringLiteral("csv"),
              QStringLiteral("Comma Separated Variables (*.csv)"),
              QByteArray::fromStdString(RunSamplesCsv(runs)));
}

void TRunsWindow::ExportPngBtnClick() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The chart is captured before the dialog opens, so the image shows what was on screen at the
    // click.
    Chart->grab().save(&buffer, "PNG");
    SaveBytes(QStringLiteral("Export Image"), QStringLiteral("png"),
              QStringLiteral("PNG images (*.png)"), png);
}

void TRunsWindow::CopyImageBtnClick() {
    QGuiApplication::clipboard()->setPixmap(Chart->grab());
}

void TRunsWindow::BaselineBtnClick() {
    // Uses the table's current row, which need not be the selected one. The index belongs to the
    // proxy, but data passes through to the model, so the id needs no mapping.
    const QModelIndex current = Table->currentIndex();
    if (current.isValid()) {
        Model->SetBaseline(current.data(TRunsTableModel::IdRole).toInt());
    }
}
