/*
 * Places the controls beside a strip chart at fixed spots in a view, while the rows inside each
 * box follow from font heights. NewScaleRow takes the running `y` by reference and moves it down,
 * so the order of the calls is the order on screen. New pointers are written through the reference
 * members of TGraphColumn straight into the caller's variables, even though `column` itself is
 * const. Each control belongs to its Qt parent.
 */
#include "app/window/GraphColumn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "app/window/Layout.h"

namespace layout {

QGroupBox* NewTimeScaleBox(QWidget* view, const QString& name, const QString& listName,
                           const QStringList& entries, QComboBox*& list, int y) {
    // The width must be right from the start, because NewScaleRow sizes the list from it; the
    // height of 0 stands only until the row is placed.
    QGroupBox* box =
        NewGroupBox(view, name, QStringLiteral("X Scale"), QRect(8, y, GraphColumnWidth, 0));
    int row = GroupTop;
    list = NewScaleRow(box, QStringLiteral("ms"), listName, entries, row);
    box->resize(GraphColumnWidth, row + 5);
    return box;
}

void BuildGraphColumn(QWidget* view, const QString& prefix, const QStringList& yScales,
                      const TGraphColumn& column) {
    // Measured in the 12 pt bold font that NewValueLabel sets, not in the window's font.
    const int valueHeight = QFontMetrics(BoldFont(12)).height();
    column.Values =
        NewGroupBox(view, prefix + QStringLiteral("ValuesGroupBox"),
                    QStringLiteral("Current Values"), QRect(8, 224, GraphColumnWidth, 0));
    int y = GroupTop - 2;
    QLabel* refCaption = NewLabel(column.Values, QStringLiteral("Ref:"), QPoint(8, y));
    y += LabelHeight() - 3;
    // The right edge stays 6 px inside the box: x = 83 - 6 - 55 = 22, and 22 + 55 = 77.
    column.Ref = NewValueLabel(
        column.Values, QStringLiteral("Ref") + prefix + QStringLiteral("Label"),
        QRect(GraphColumnWidth - 6 - 55, y, 55, valueHeight), QColor(0x00, 0x80, 0x00));
    refCaption->setBuddy(column.Ref);
    y += valueHeight - 2;
    QLabel* actualCaption = NewLabel(column.Values, QStringLiteral("Actual:"), QPoint(8, y));
    y += LabelHeight() - 3;
    column.Actual = NewValueLabel(column.Values, prefix + QStringLiteral("Label"),
                                  QRect(GraphColumnWidth - 6 - 55, y, 55, valueHeight),
                                  QColor(0xFF, 0x00, 0x00));
    actualCaption->setBuddy(column.Actual);
    // At most 304 - 224 - 3 = 77 high, so with a tall font the box still ends at 301, above the Y
    // Scale box at 304.
    column.Values->resize(GraphColumnWidth, std::min(y + valueHeight + 2, 304 - 224 - 3));

    column.YScale = NewGroupBox(view, prefix + QStringLiteral("ScaleGroupBox"),
                                QStringLiteral("Y Scale"), QRect(8, 304, GraphColumnWidth, 0));
    y = GroupTop;
    column.RefScale =
        NewScaleRow(column.YScale, QStringLiteral("Ref Scale"),
                    QStringLiteral("Ref") + prefix + QStringLiteral("ScaleComboBox"), yScales, y);
    y += 1;
    column.Scale = NewScaleRow(column.YScale, QStringLiteral("Actual Scale"),
                               prefix + QStringLiteral("ScaleComboBox"), yScales, y);
    column.YScale->resize(GraphColumnWidth, y + 5);

    column.XScale =
        NewTimeScaleBox(view, prefix + QStringLiteral("TimeScaleGroupBox"),
                        prefix + QStringLiteral("XScaleComboBox"),
                        {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100")},
                        column.XScaleList, 400);
    column.Grid = NewCheckBox(view, prefix + QStringLiteral("GridCheckBox"),
                              QStringLiteral("Grid On"), QPoint(16, 464), true);
}

}  // namespace layout
