/*
 * Creates single controls and captioned rows at given pixel positions, with row heights measured
 * from the window's font. The row builders combine the single ones and advance the caller's `y`,
 * so rows stack in call order. Every control is handed to a Qt parent, which deletes it; the
 * returned pointers only refer to it. The parent's width must be final before a row is added,
 * since the row takes its list's width from it once.
 */
#include "app/window/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/widgets/CachedGroupBox.h"
#include "protocol/PacketText.h"

namespace layout {

QFont WindowFont() {
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

QFont BoldFont(int pointSize) {
    QFont font(QStringLiteral("MS Sans Serif"), pointSize);
    font.setBold(true);
    return font;
}

namespace {

// The height a control of kind W wants in the window's font.
template <class W>
int HeightInWindowFont() {
    // The probe is a real widget, so a QApplication must exist before the first call.
    W probe;
    probe.setFont(WindowFont());
    return probe.sizeHint().height();
}

}  // namespace

int ComboHeight() {
    // Measured on the first call and kept, so every row built later uses the same height.
    static const int height = HeightInWindowFont<QComboBox>();
    return height;
}

int EditHeight() {
    static const int height = HeightInWindowFont<QLineEdit>();
    return height;
}

int CheckHeight() {
    static const int height = HeightInWindowFont<QCheckBox>();
    return height;
}

int LabelHeight() {
    static const int height = QFontMetrics(WindowFont()).height();
    return height;
}

QLabel* NewLabel(QWidget* parent, const QString& caption, QPoint at, const QString& name) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(at);
    // Sizes the label to its text in the font it has now; a later change of font or text does not
    // resize it.
    label->adjustSize();
    return label;
}

QLabel* NewValueLabel(QWidget* parent, const QString& name, QRect geometry, QColor colour) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setFont(BoldFont(12));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Changes a copy, which must be set again to take effect; WindowText is the role a label draws
    // its text in.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // A fixed size: a label that may change size asks its parent to lay out again after every
    // new text, and these change hundreds of times a second.
    label->move(geometry.topLeft());
    label->setFixedSize(geometry.size());
    return label;
}

QComboBox* NewComboBox(QWidget* parent, const QString& name, const QStringList& entries, QPoint at,
                       int width) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->addItems(entries);
    // A combo box selects its first entry when entries are added to an empty one, so the selection
    // is cleared after addItems.
    box->setCurrentIndex(-1);
    box->setGeometry(at.x(), at.y(), width, ComboHeight());
    return box;
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption, QRect geometry,
                       const QIcon& icon) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Inside a dialog a push button is auto-default, and Enter could press it; this turns that
    // off.
    button->setAutoDefault(false);
    if (!icon.isNull()) {
        button->setIcon(icon);
    }
    button->setGeometry(geometry);
    return button;
}

QCheckBox* NewCheckBox(QWidget* parent, const QString& name, const QString& caption, QPoint at,
                       bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Set before the caller has the pointer, so no slot of the caller's can react to this first
    // state.
    box->setChecked(checked);
    box->move(at);
    box->adjustSize();
    return box;
}

QGroupBox* NewGroupBox(QWidget* parent, const QString& name, const QString& caption,
                       QRect geometry) {
    auto* box = new TCachedGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

QLineEdit* NewReadOnlyEdit(QWidget* parent, const QString& name, const QString& text,
                           QRect geometry) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setGeometry(geometry);
    return edit;
}

void MakeOpaque(QWidget* view) {
    // A child widget does not fill its background by default, so whatever lies behind it would
    // show through.
    view->setAutoFillBackground(true);
}

QStringList ByteListEntries() {
    QStringList entries;
    entries.reserve(256);
    // An int counter, as a uint8_t would wrap from 255 to 0 and never end the loop. The index of
    // each entry equals its byte value.
    for (int value = 0; value < 256; ++value) {
        entries << AnsiToUnicode(ByteListText(static_cast<uint8_t>(value)));
    }
    return entries;
}

QComboBox* NewListRow(QWidget* box, const QString& caption, const QString& name,
                      const QStringList& entries, int& y, QLabel** label,
                      const QString& labelName) {
    QLabel* captionLabel = NewLabel(box, caption, QPoint(8, y), labelName);
    if (label != nullptr) {
        *label = captionLabel;
    }
    y += LabelHeight();
    // Leaves 8 px on both sides: a box 113 wide gets a list 97 wide.
    QComboBox* list = NewComboBox(box, name, entries, QPoint(8, y), box->width() - 16);
    captionLabel->setBuddy(list);
    y += ComboHeight();
    return list;
}

QComboBox* NewScaleRow(QWidget* box, const QString& caption, const QString& name,
                       const QStringList& entries, int& y) {
    QLabel* captionLabel = NewLabel(box, caption, QPoint(5, y));
    y += LabelHeight();
    // As wide as the box allows beside "/div", so that "8192" shows whole.
    QLabel* unit = NewLabel(box, QStringLiteral("/div"), QPoint(0, 0));
    // The unit is made first because its measured width decides the list's. In a box 83 wide with
    // a unit 20 wide, unitX is 59 and the list gets 59 - 2 - 6 = 51, ending 2 px before the unit.
    const int unitX = box->width() - 4 - unit->width();
    // Centres the unit on the list's height: a 21 px list and a 13 px label give an offset of 4.
    unit->move(unitX, y + (ComboHeight() - LabelHeight()) / 2);
    QComboBox* list = NewComboBox(box, name, entries, QPoint(6, y), unitX - 2 - 6);
    captionLabel->setBuddy(list);
    y += ComboHeight();
    return list;
}

}  // namespace layout
