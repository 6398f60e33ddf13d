#pragma once

// The column left of each strip chart: current values, Y and X scale lists and the grid box.

#include <QPoint>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace layout {

// Each graph view's values and scales, named after its prefix ("Velocity", "Position").
struct TGraphColumn {
    QGroupBox*& Values;
    QLabel*& Ref;
    QLabel*& Actual;
    QGroupBox*& YScale;
    QComboBox*& RefScale;
    QComboBox*& Scale;
    QGroupBox*& XScale;
    QComboBox*& XScaleList;
    QCheckBox*& Grid;
};

constexpr int GraphColumnWidth = 83;  // from x = 8 to just left of the chart at x = 92

// Builds the column of the Control page's views at the places of the velocity view.
void BuildGraphColumn(QWidget* view, const QString& prefix, const QStringList& yScales,
                      const TGraphColumn& column);
// A "X Scale" box with the unit "ms" and its list; returns the box, `y` moves below it.
QGroupBox* NewTimeScaleBox(QWidget* view, const QString& name, const QString& listName,
                           const QStringList& entries, QComboBox*& list, int y);

}  // namespace layout
