/*
 * Builds a small dialog of fixed size from absolutely placed widgets and closes it through OK. The
 * constructor does the whole layout once; since the box is reused, the centring is done in the
 * show event and so repeated at every showing.
 */
#include "app/dialogs/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/diagrams/Icons.h"
#include "app/window/Layout.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFont(layout::WindowFont());
    setFixedSize(264, 173);

    auto* iconPanel = new QFrame(this);
    iconPanel->setObjectName(QStringLiteral("IconPanel"));
    iconPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    iconPanel->setGeometry(12, 18, 44, 44);
    ProgramIcon = new QLabel(iconPanel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(ProgramPixmap(32));
    ProgramIcon->setGeometry(6, 6, 32, 32);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(68, 8, 188, 118);
    // Placed relative to the bevel, not the dialog: x 12 here is x 80 in the window.
    AboutName = new QLabel(QStringLiteral("Dorvik Interface"), bevel);
    AboutName->setObjectName(QStringLiteral("AboutName"));
    QFont nameFont = layout::BoldFont(10);
    AboutName->setFont(nameFont);
    AboutName->setGeometry(12, 24, 168, 22);
    AboutVersion = new QLabel(QStringLiteral("Version 1.4"), bevel);
    AboutVersion->setObjectName(QStringLiteral("AboutVersion"));
    AboutVersion->setGeometry(12, 52, 168, 18);

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    // Centres the button across the dialog: (264 - 75) / 2 is 94 in whole numbers.
    OK->setGeometry((264 - 75) / 2, 136, 75, 25);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // Moves the box before the base class handles the event, by its frame and within the area left
    // free by task bars. Without a screen it keeps its position.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}
