#pragma once

// What accessibility tools see of the packet log: a table of six columns with a row for every
// logged packet, whose children are the cells of the rows in view.
//
// Qt's own accessible list makes a new accessible object for every cell each time a tool asks
// about it and never lets one go, so a tool reading the log at the line rate made every row
// cost kilobytes, and a tool reading the whole tree paused the window for as long as the log
// had rows. Here a cell asked for again is the same object, at most MaxCells are kept (the
// oldest are let go first), and reading the children costs the rows in view.

#include <QAccessibleWidget>
#include <QHash>
#include <deque>

class QTreeView;

class TPacketLogAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    static constexpr int MaxCells = 1024;

    // From now on `view` is seen by accessibility tools through this class.
    static void Install(QTreeView* view);

    explicit TPacketLogAccessible(QTreeView* view);
    ~TPacketLogAccessible() override;

    // The list
    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The table: every row of the log
    QAccessibleInterface* cellAt(int row, int column) const override;
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    QTreeView* View() const;
    // The rows in view, [first, end).
    std::pair<int, int> RowsInView() const;
    void LetAllCellsGo();

    mutable QHash<qint64, QAccessible::Id> Cells;  // by row * columns + column
    mutable std::deque<qint64> Made;               // the cells kept, oldest first
};
