#include "app/handlers/PortMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/window/FormWidgets.h"
#include "link/PortDiscovery.h"
#include "station/GroundStation.h"

TPortMenu::TPortMenu(const TFormContext& context, const TFrameWidgets& frame)
    : C(context), Frame(frame), Choices(new QActionGroup(this)) {
    connect(Frame.MenuPort, &QMenu::aboutToShow, this, &TPortMenu::FillPortMenu);
    FillPortMenu();
}

void TPortMenu::FillPortMenu() {
    QMenu* menu = Frame.MenuPort;
    menu->clear();
    for (QAction* old : Choices->actions()) {
        Choices->removeAction(old);
        old->deleteLater();
    }
    const QStringList chosen = C.Station.Supervisor.ChosenPorts();
    const auto add = [&](const QString& text, const QString& port) {
        QAction* choice = menu->addAction(text);
        choice->setCheckable(true);
        choice->setChecked(chosen.size() == 1 ? chosen.first() == port : port.isEmpty());
        Choices->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, port] { Choose(port); });
    };
    add(QStringLiteral("Auto"), QString());
    menu->addSeparator();
    QList<TListedPort> listed = ListSerialPorts();
    // A port chosen from the command line or before it went away is still offered.
    for (const QString& port : chosen) {
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const TListedPort& p) { return p.Name == port; })) {
            listed.append({port, QStringLiteral("not listed now")});
        }
    }
    for (const TListedPort& port : listed) {
        add(port.Description.isEmpty() ? port.Name
                                       : QStringLiteral("%1 (%2)").arg(port.Name, port.Description),
            port.Name);
    }
}

void TPortMenu::Choose(const QString& port) {
    C.Station.Supervisor.ChoosePorts(port.isEmpty() ? QStringList() : QStringList{port});
}
