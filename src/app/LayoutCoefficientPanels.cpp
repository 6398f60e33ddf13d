// The coefficient panels of the controllers, the phase-locked loop, the phase shifter and the
// resonators.

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/CoefficientPanel.h"
#include "app/LayoutHelpers.h"
#include "app/diagrams/FormulaView.h"

namespace {

constexpr int Margin = 10;

QFont CoefficientEditFont() {
    return QFont(QStringLiteral("Courier New"), 10);
}

// The transfer function at the largest size up to 12 pt that fits the panel's width.
TFormulaView* NewFormula(QFrame* panel, const QString& markup) {
    // Tries 12, 11.5, 11 and so on until the formula leaves 4 pixels free at each side: at most
    // 177 pixels in a 185 pixel panel. At 8 pt it is taken even if too wide, which ends the loop.
    for (qreal size = 12;; size -= 0.5) {
        auto* formula = new TFormulaView(markup, size, size * 0.66, panel);
        if (formula->width() <= panel->width() - 2 * 4 || size <= 8) {
            formula->move((panel->width() - formula->width()) / 2, 8);
            return formula;
        }
        // The rejected view is already a child of the panel and would show up behind the final one
        // if it were kept.
        delete formula;
    }
}

QLabel* NewTitle(QFrame* panel, const QString& text) {
    auto* title = new QLabel(text, panel);
    title->setFont(QFont(QStringLiteral("Times New Roman"), 18));
    title->move(Margin, 4);
    title->adjustSize();
    return title;
}

}  // namespace

QFrame* NewCoefficientPanel(QWidget* parent, const TCoefficientPanelSpec& spec) {
    using namespace layout;
    auto* panel = new QFrame(parent);
    panel->setObjectName(spec.Name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(spec.Geometry);
    // The panel lies over other controls, so it fills its own background, in the palette's dark
    // shade.
    QPalette shadow = panel->palette();
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    panel->setPalette(shadow);
    panel->setAutoFillBackground(true);

    const QWidget* top = spec.Formula.isEmpty() ? static_cast<QWidget*>(NewTitle(panel, spec.Title))
                                                : NewFormula(panel, spec.Formula);
    // bottom() is the last row inside the heading, so adding 6 leaves five free rows before the
    // first edit.
    int y = top->geometry().bottom() + 6;

    // Edit holds the address of the caller's pointer, such as &b0Edit, and receives the new box;
    // that pointer must outlive this call.
    for (const TCoefficientEdit& row : spec.Edits) {
        auto* edit = new QLineEdit(QStringLiteral("0"), panel);
        edit->setObjectName(row.Name);
        edit->setFont(CoefficientEditFont());
        // Six characters are just enough for -32768, the longest value an int16_t coefficient can
        // have.
        edit->setMaxLength(6);
        int rowHeight = edit->sizeHint().height();
        if (!row.Symbol.isEmpty()) {
            // An italic Times New Roman letter of 18 pt with a 10 pt subscript digit.
            auto* symbol = new TFormulaView(row.Symbol, 18, 10, panel, 0);
            rowHeight = std::max(rowHeight, symbol->height());
            symbol->move(Margin, y + (rowHeight - symbol->height()) / 2);
        }
        // In a 185 pixel panel with 129 pixel edits, a row with a symbol puts its edit at 46,
        // against the right margin; a row without one centres it at 28.
        const int editLeft = row.Symbol.isEmpty() ? (panel->width() - spec.EditWidth) / 2
                                                  : panel->width() - spec.EditWidth - Margin;
        edit->setGeometry(editLeft, y + (rowHeight - edit->sizeHint().height()) / 2, spec.EditWidth,
                          edit->sizeHint().height());
        *row.Edit = edit;
        y += rowHeight + 5;
    }

    // The buttons are placed from the bottom edge, independently of y, so the panel's height must
    // leave room for all the rows above them. At width 185 the centre is 92: OK starts at 13 and
    // Cancel at 96, with 8 pixels between them.
    const int buttonTop = panel->height() - ButtonHeight - 8;
    const int centre = panel->width() / 2;
    *spec.Ok = NewButton(panel, spec.ButtonPrefix + QStringLiteral("OkBtn"), QStringLiteral("&OK"),
                         QRect(centre - 4 - 75, buttonTop, 75, ButtonHeight));
    *spec.Cancel =
        NewButton(panel, spec.ButtonPrefix + QStringLiteral("CancelBtn"), QStringLiteral("&Cancel"),
                  QRect(centre + 4, buttonTop, 75, ButtonHeight));
    // Hidden explicitly, because Qt would otherwise show the panel together with its parent.
    panel->hide();
    return panel;
}
