#pragma once

// The packet log as the list view shows it: six columns of text made from the stored rows
// when a row is drawn, so the view costs only what is visible however long the log grows.

#include <QAbstractTableModel>

class TPacketLog;

class TPacketLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Shows `log`, which outlives the model. Rows appended to it appear with ShowNewRows.
    explicit TPacketLogModel(const TPacketLog& log, QObject* parent = nullptr);

    // Tells the view of the rows appended since the last call, as one insertion.
    void ShowNewRows();
    // Tells the view that the log was emptied.
    void ShowCleared();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const TPacketLog& Log;
    int Shown = 0;  // rows the view knows of
};
