// The coefficient panels of the controllers, the phase-locked loop, the phase shifter and the
// resonators.

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/diagrams/FormulaView.h"
#include "app/window/CoefficientPanelLayout.h"
#include "app/window/CoefficientPanelWidgets.h"
#include "app/window/CommsPageWidgets.h"
#include "app/window/ControlPageWidgets.h"
#include "app/window/Layout.h"

namespace {

// Pixels kept free at the panel's sides by the title, the symbols and the boxes beside them.
constexpr int Margin = 10;

// A fixed-pitch face, so that digits take the same width in every box.
QFont CoefficientEditFont() {
    return QFont(QStringLiteral("Courier New"), 10);
}

// The transfer function at the largest size up to 12 pt that fits the panel's width.
TFormulaView* NewFormula(QFrame* panel, const QString& markup) {
    // A formula's width is read from a finished view, so each size is tried by building one and
    // deleting it when it is too wide. The loop ends in the test below: at 8 pt the view is kept
    // even if it does not fit, after nine tries at most.
    for (qreal size = 12;; size -= 0.5) {
        auto* formula = new TFormulaView(markup, size, size * 0.66, panel);
        // Four pixels stay free at each side: a panel 185 wide takes a formula of up to 177.
        if (formula->width() <= panel->width() - 2 * 4 || size <= 8) {
            formula->move((panel->width() - formula->width()) / 2, 8);
            return formula;
        }
        delete formula;
    }
}

// The number n becomes the subscript of R, so 1 gives R_1(z); the rest of the formula is the same
// for both resonators.
const QString ResonatorFormula(int n) {
    return QStringLiteral("R_%1(z) = \\frac{1}{r_0} \u00B7 \\frac{1}{1 + r_1z^{-1} + r_2z^{-2}}")
        .arg(n);
}

// The font is set before adjustSize, which measures the text in it; the caller starts the first
// row from the resulting geometry.
QLabel* NewTitle(QFrame* panel, const QString& text) {
    auto* title = new QLabel(text, panel);
    title->setFont(QFont(QStringLiteral("Times New Roman"), 18));
    title->move(Margin, 4);
    title->adjustSize();
    return title;
}

}  // namespace

// Lays the heading and the entry rows from the top down, with y as the top of the next row, but
// places the buttons from the bottom up. The two are not checked against each other, so Geometry
// must be high enough for both. The entry boxes and buttons are handed back through the pointers
// in `panelLayout`, none of which may be null.
QFrame* NewCoefficientPanel(QWidget* parent, const TCoefficientPanelLayout& panelLayout) {
    using namespace layout;
    auto* panel = new QFrame(parent);
    panel->setObjectName(panelLayout.Name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(panelLayout.Geometry);
    // A child widget does not paint a background of its own by default, so the diagram would show
    // through. The panel fills itself with its Window colour, replaced here by the palette's
    // darker shade.
    QPalette shadow = panel->palette();
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    panel->setPalette(shadow);
    panel->setAutoFillBackground(true);

    // Stays null when there is a formula; the rows below test it before making it a buddy.
    QLabel* title = panelLayout.Formula.isEmpty() ? NewTitle(panel, panelLayout.Title) : nullptr;
    const QWidget* top =
        title != nullptr ? static_cast<QWidget*>(title) : NewFormula(panel, panelLayout.Formula);
    // bottom() is the last pixel row inside the heading, so adding 6 leaves 5 pixels free.
    int y = top->geometry().bottom() + 6;

    for (const TCoefficientEdit& row : panelLayout.Edits) {
        auto* edit = new QLineEdit(QStringLiteral("0"), panel);
        edit->setObjectName(row.Name);
        edit->setFont(CoefficientEditFont());
        // Six characters include the sign and the decimal point, as in "-1.234".
        edit->setMaxLength(6);
        int rowHeight = edit->sizeHint().height();
        if (row.Symbol.isEmpty()) {
            // A box without a symbol has no name of its own, so the title is tied to it as its
            // label. A label has one buddy: with several such rows the last would keep it.
            if (title != nullptr) {
                title->setBuddy(edit);
            }
        } else {
            // Read out as the symbol's letter and digit: "b0" for b with subscript 0.
            edit->setAccessibleName(QString(row.Symbol).remove(QLatin1Char('_')));
            // An italic Times New Roman letter of 18 pt with a 10 pt subscript digit.
            auto* symbol = new TFormulaView(row.Symbol, 18, 10, panel, 0);
            // The row takes the height of the taller of the two, and both are centred in it: a
            // symbol 24 high in a row of 30 starts 3 pixels below y.
            rowHeight = std::max(rowHeight, symbol->height());
            symbol->move(Margin, y + (rowHeight - symbol->height()) / 2);
        }
        // Alone, the box is centred: 153 wide in a panel of 185, it starts at 16. Beside a symbol
        // it ends at the right margin: 129 wide in 185 starts at 46, as does 169 wide in 225,
        // which leaves the symbol 36 pixels from the left margin.
        const int editLeft = row.Symbol.isEmpty() ? (panel->width() - panelLayout.EditWidth) / 2
                                                  : panel->width() - panelLayout.EditWidth - Margin;
        edit->setGeometry(editLeft, y + (rowHeight - edit->sizeHint().height()) / 2,
                          panelLayout.EditWidth, edit->sizeHint().height());
        *row.Edit = edit;
        y += rowHeight + 5;
    }

    // Measured from the panel's bottom edge, so the buttons stay put however many rows there are.
    const int buttonTop = panel->height() - ButtonHeight - 8;
    // The buttons stand 4 pixels to either side of the centre: in a panel 185 wide the centre is
    // 92, OK starts at 13 and ends before 88, and Cancel starts at 96.
    const int centre = panel->width() / 2;
    *panelLayout.Ok =
        NewButton(panel, panelLayout.ButtonPrefix + QStringLiteral("OkBtn"), QStringLiteral("&OK"),
                  QRect(centre - 4 - 75, buttonTop, 75, ButtonHeight));
    *panelLayout.Cancel =
        NewButton(panel, panelLayout.ButtonPrefix + QStringLiteral("CancelBtn"),
                  QStringLiteral("&Cancel"), QRect(centre + 4, buttonTop, 75, ButtonHeight));
    // Hidden explicitly, because a child is otherwise shown together with its parent; this way it
    // waits for its own show().
    panel->hide();
    return panel;
}

// Both pages must be built before this, as their boxes and views become the panels' parents. Each
// call gets the addresses of this struct's own members and fills them in, so the struct must stay
// where it is only during the call; the widgets belong to their parents.
void TCoefficientPanelWidgets::Build(const TControlPageWidgets& control,
                                     const TCommsPageWidgets& comms) {
    // The coefficient dialogs come last, over the diagram and its buttons; H over G.
    GPanel = NewCoefficientPanel(control.PositionGroupBox,
                                 {QStringLiteral("GPanel"),
                                  QRect(144, 16, 185, 201),
                                  QStringLiteral("G_d(z) = \\frac{b_0 + b_1z^{-1}}{1 + a_1z^{-1}}"),
                                  {{QStringLiteral("b_0"), QStringLiteral("b0Edit"), &b0Edit},
                                   {QStringLiteral("b_1"), QStringLiteral("b1Edit"), &b1Edit},
                                   {QStringLiteral("a_1"), QStringLiteral("a1Edit"), &a1Edit}},
                                  129,
                                  QStringLiteral("G"),
                                  &GOkBtn,
                                  &GCancelBtn});
    // G reaches from 144 to 328 and H starts at 248, so the two overlap when both are open. A
    // sibling made later lies on top.
    HPanel = NewCoefficientPanel(control.PositionGroupBox,
                                 {QStringLiteral("HPanel"),
                                  QRect(248, 16, 185, 201),
                                  QStringLiteral("H_d(z) = \\frac{d_0 + d_1z^{-1}}{1 + c_1z^{-1}}"),
                                  {{QStringLiteral("d_0"), QStringLiteral("d0Edit"), &d0Edit},
                                   {QStringLiteral("d_1"), QStringLiteral("d1Edit"), &d1Edit},
                                   {QStringLiteral("c_1"), QStringLiteral("c1Edit"), &c1Edit}},
                                  129,
                                  QStringLiteral("H"),
                                  &HOkBtn,
                                  &HCancelBtn});
    // The one panel with a title instead of a formula: the empty formula selects the title, and
    // the empty symbol centres the box and ties the title to it. A single row is why 97 pixels of
    // height are enough.
    PhiPanel = NewCoefficientPanel(comms.ReceiverPanel,
                                   {QStringLiteral("PhiPanel"),
                                    QRect(216, 108, 185, 97),
                                    QString(),
                                    {{QString(), QStringLiteral("phiEdit"), &phiEdit}},
                                    153,
                                    QStringLiteral("Phi"),
                                    &PhiOkBtn,
                                    &PhiCancelBtn,
                                    QStringLiteral("Phase shift (\u00B0)")});

    // P and L are children of the loop's own view, so their places count from its corner and they
    // can be seen only while it is.
    PPanel = NewCoefficientPanel(comms.PLLPanel,
                                 {QStringLiteral("PPanel"),
                                  QRect(112, 4, 185, 201),
                                  QStringLiteral("P_d(z) = \\frac{f_0 + f_1z^{-1}}{1 + e_1z^{-1}}"),
                                  {{QStringLiteral("f_0"), QStringLiteral("f0Edit"), &f0Edit},
                                   {QStringLiteral("f_1"), QStringLiteral("f1Edit"), &f1Edit},
                                   {QStringLiteral("e_1"), QStringLiteral("e1Edit"), &e1Edit}},
                                  129,
                                  QStringLiteral("P"),
                                  &POkBtn,
                                  &PCancelBtn});
    // Overlaps P from 256 to 296 and, made later, lies on top there.
    LPanel = NewCoefficientPanel(comms.PLLPanel,
                                 {QStringLiteral("LPanel"),
                                  QRect(256, 4, 185, 201),
                                  QStringLiteral("L_d(z) = \\frac{h_0 + h_1z^{-1}}{1 + g_1z^{-1}}"),
                                  {{QStringLiteral("h_0"), QStringLiteral("h0Edit"), &h0Edit},
                                   {QStringLiteral("h_1"), QStringLiteral("h1Edit"), &h1Edit},
                                   {QStringLiteral("g_1"), QStringLiteral("g1Edit"), &g1Edit}},
                                  129,
                                  QStringLiteral("L"),
                                  &LOkBtn,
                                  &LCancelBtn});

    // The symbols are the same in both resonators, so the object names tell them apart: the first
    // digit is the resonator, the second the coefficient, and r12Edit is r_2 of R1.
    R1Panel = NewCoefficientPanel(comms.DemodPanel,
                                  {QStringLiteral("R1Panel"),
                                   QRect(280, 4, 225, 200),
                                   ResonatorFormula(1),
                                   {{QStringLiteral("r_0"), QStringLiteral("r10Edit"), &r10Edit},
                                    {QStringLiteral("r_1"), QStringLiteral("r11Edit"), &r11Edit},
                                    {QStringLiteral("r_2"), QStringLiteral("r12Edit"), &r12Edit}},
                                   169,
                                   QStringLiteral("R1"),
                                   &R1OkBtn,
                                   &R1CancelBtn});
    // Takes exactly the place of R1Panel, so with both open this one, made later, covers the other
    // unless the order is changed.
    R2Panel = NewCoefficientPanel(comms.DemodPanel,
                                  {QStringLiteral("R2Panel"),
                                   QRect(280, 4, 225, 200),
                                   ResonatorFormula(2),
                                   {{QStringLiteral("r_0"), QStringLiteral("r20Edit"), &r20Edit},
                                    {QStringLiteral("r_1"), QStringLiteral("r21Edit"), &r21Edit},
                                    {QStringLiteral("r_2"), QStringLiteral("r22Edit"), &r22Edit}},
                                   169,
                                   QStringLiteral("R2"),
                                   &R2OkBtn,
                                   &R2CancelBtn});
}
