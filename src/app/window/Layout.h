#pragma once

// Builders shared by the layout files. Each gives the control its objectName (the name the
// code uses for it), its caption and its place; positions are relative to the parent.

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QStringList>

class QCheckBox;
class QFont;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace layout {

// The window's font, MS Sans Serif 8 pt, and a bold one of `pointSize` (value labels).
QFont WindowFont();
QFont BoldFont(int pointSize);

// Heights of one row of each kind of control in the window's font.
int ComboHeight();
int EditHeight();
int CheckHeight();
int LabelHeight();
constexpr int ButtonHeight = 25;
constexpr int GroupTop = 18;  // first row below a group box's caption

// A caption label sized to its text; `name` only for labels the code refers to.
QLabel* NewLabel(QWidget* parent, const QString& caption, QPoint at, const QString& name = {});
// A value label: bold MS Sans Serif 12 pt, right-aligned, reading "0".
QLabel* NewValueLabel(QWidget* parent, const QString& name, QRect geometry, QColor colour);
// A pick-only list with nothing selected.
QComboBox* NewComboBox(QWidget* parent, const QString& name, const QStringList& entries, QPoint at,
                       int width);
QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption, QRect geometry,
                       const QIcon& icon = QIcon());
QCheckBox* NewCheckBox(QWidget* parent, const QString& name, const QString& caption, QPoint at,
                       bool checked);
QGroupBox* NewGroupBox(QWidget* parent, const QString& name, const QString& caption,
                       QRect geometry);
QLineEdit* NewReadOnlyEdit(QWidget* parent, const QString& name, const QString& text,
                           QRect geometry);
// A view that lies stacked with others in one place: opaque, so only the front one shows.
void MakeOpaque(QWidget* view);

// The 256 byte-list entries ("    0    0   NUL" ... "255  FF").
QStringList ByteListEntries();
// A caption above a list filling the box's width; `y` moves below the row.
QComboBox* NewListRow(QWidget* box, const QString& caption, const QString& name,
                      const QStringList& entries, int& y, QLabel** label = nullptr,
                      const QString& labelName = {});
// A caption above a scale list with the unit "/div" beside it; `y` moves below the row.
QComboBox* NewScaleRow(QWidget* box, const QString& caption, const QString& name,
                       const QStringList& entries, int& y);

}  // namespace layout
