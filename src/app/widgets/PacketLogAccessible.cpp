/*
 * Shows a tree view to accessibility tools as a table whose cells are made on request and reused.
 * Install marks a view and registers a factory with Qt, which builds the table object for marked
 * views. Tools reach a cell by child number, screen point or row and column; these ways end in
 * cellAt, which looks in Cells and makes and registers a TCell when there is none. Cells and Made
 * hold the same keys and must change together. Cells go when the limit is reached, the model is
 * reset or loses rows, or the table object is destroyed.
 */
#include "app/widgets/PacketLogAccessible.h"

#include <QHeaderView>
#include <QPointer>
#include <QTreeView>
#include <QVariant>
#include <QWindow>

namespace {

const char* const Marker = "dorvikPacketLog";

// One cell of the log, by its row and column; it reads the model when asked.
class TCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TCell(QTreeView* view, int row, int column) : View(view), Row(row), Column(column) {}

    bool isValid() const override {
        // Asked anew at each call, since the view or its model may have gone or the rows shrunk
        // since the cell was made: with 10 rows left, a cell of row 10 is no longer valid.
        return View != nullptr && View->model() != nullptr && Row < View->model()->rowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return View != nullptr ? View->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(View.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) {
            return {};
        }
        return View->model()->index(Row, Column).data().toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect place = View->visualRect(View->model()->index(Row, Column));
        // visualRect answers in viewport coordinates, and a row scrolled away can still have a
        // rectangle there, outside the visible part. Such a cell reports an empty rectangle, which
        // state() reads as invisible.
        if (!place.intersects(View->viewport()->rect())) {
            return {};
        }
        return {View->viewport()->mapToGlobal(place.topLeft()), place.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = rect().isEmpty();
        state.offscreen = state.invisible;
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the table cell part is a second base at its own address, and a void
        // pointer to the whole object would be read wrongly.
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Column; }
    int rowIndex() const override { return Row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // Becomes null by itself when the view is destroyed, which is what isValid and window test
    // for.
    QPointer<QTreeView> View;
    const int Row;
    const int Column;
};

QAccessibleInterface* PacketLogFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<QTreeView*>(object);
    // Qt offers the factory other objects too; null leaves them to Qt's own handling.
    if (view == nullptr || !view->property(Marker).toBool()) {
        return nullptr;
    }
    return new TPacketLogAccessible(view);
}

}  // namespace

void TPacketLogAccessible::Install(QTreeView* view) {
    // The factory is global to the program, so it is installed once however many views are marked.
    // Qt keeps the interface it has made for an object, so mark a view before a tool first asks
    // about it.
    static const bool installed = [] {
        QAccessible::installFactory(PacketLogFactory);
        return true;
    }();
    (void)installed;
    view->setProperty(Marker, true);
}

TPacketLogAccessible::TPacketLogAccessible(QTreeView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

TPacketLogAccessible::~TPacketLogAccessible() {
    LetAllCellsGo();
}

QTreeView* TPacketLogAccessible::View() const {
    return static_cast<QTreeView*>(widget());
}

void* TPacketLogAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

std::pair<int, int> TPacketLogAccessible::RowsInView() const {
    const int rows = rowCount();
    if (rows == 0) {
        return {0, 0};
    }
    const QWidget* viewport = View()->viewport();
    // An invalid index at the top falls back to row 0. At the bottom it means the rows end above
    // the viewport's lower edge, so the range runs to the last row.
    const QModelIndex top = View()->indexAt(QPoint(0, 0));
    const QModelIndex bottom = View()->indexAt(QPoint(0, viewport->height() - 1));
    const int first = top.isValid() ? top.row() : 0;
    return {first, bottom.isValid() ? bottom.row() + 1 : rows};
}

int TPacketLogAccessible::childCount() const {
    const auto [first, end] = RowsInView();
    return (end - first) * columnCount();
}

QAccessibleInterface* TPacketLogAccessible::child(int index) const {
    const auto [first, end] = RowsInView();
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= (end - first) * columns) {
        return nullptr;
    }
    // Children are numbered row by row from the first row in view, so a number means another cell
    // after scrolling. With rows 40 to 59 in view and six columns, child 8 is row 41, column 2.
    return cellAt(first + index / columns, index % columns);
}

int TPacketLogAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const QAccessibleTableCellInterface* cell =
        child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    // A cell of another table has row and column numbers too, so the parent is compared before
    // they are used.
    if (cell == nullptr || child->parent() != this) {
        return -1;
    }
    const auto [first, end] = RowsInView();
    const int row = cell->rowIndex();
    // The inverse of child(): row 41, column 2 gives (41 - 40) * 6 + 2 = 8. A kept cell that is
    // scrolled out of view has no child number and gives -1.
    return row >= first && row < end ? (row - first) * columnCount() + cell->columnIndex() : -1;
}

QAccessibleInterface* TPacketLogAccessible::childAt(int x, int y) const {
    const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
}

QAccessibleInterface* TPacketLogAccessible::cellAt(int row, int column) const {
    const int columns = columnCount();
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns) {
        return nullptr;
    }
    // Unique for each cell while the column count stays the same: with six columns, row 3, column
    // 2 has key 20. It is computed in 64 bits so that a long log cannot overflow it.
    const qint64 key = qint64(row) * columns + column;
    if (const auto kept = Cells.constFind(key); kept != Cells.constEnd()) {
        return QAccessible::accessibleInterface(*kept);
    }
    // Room is made before the new cell, so the count stays within MaxCells. Age counts from
    // making, not from last use, and a pointer to the cell let go must not be used afterwards.
    if (int(Made.size()) >= MaxCells) {
        QAccessible::deleteAccessibleInterface(Cells.take(Made.front()));
        Made.pop_front();
    }
    auto* cell = new TCell(View(), row, column);
    // Registering hands the cell to Qt, which owns it from here; it is destroyed through its id,
    // not with delete.
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(cell);
    Cells.insert(key, id);
    Made.push_back(key);
    return cell;
}

QString TPacketLogAccessible::columnDescription(int column) const {
    const QAbstractItemModel* model = View()->model();
    return model != nullptr ? model->headerData(column, Qt::Horizontal).toString() : QString();
}

int TPacketLogAccessible::columnCount() const {
    const QAbstractItemModel* model = View()->model();
    return model != nullptr ? model->columnCount() : 0;
}

int TPacketLogAccessible::rowCount() const {
    const QAbstractItemModel* model = View()->model();
    return model != nullptr ? model->rowCount() : 0;
}

// Rows are only ever added at the end, so a cell keeps its place; an emptied log lets every
// cell go.
void TPacketLogAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset ||
        event->modelChangeType() == QAccessibleTableModelChangeEvent::RowsRemoved) {
        LetAllCellsGo();
    }
}

void TPacketLogAccessible::LetAllCellsGo() {
    // Deleting by id also takes the cell out of Qt's registry. Both containers are then cleared,
    // since a key left in Made would later be looked up in Cells in vain.
    for (const QAccessible::Id id : std::as_const(Cells)) {
        QAccessible::deleteAccessibleInterface(id);
    }
    Cells.clear();
    Made.clear();
}
