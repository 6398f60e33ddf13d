#include "app/handlers/PortMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/dialogs/Dialogs.h"
#include "app/window/FormWidgets.h"
#include "link/PortDiscovery.h"
#include "station/GroundStation.h"

TPortMenu::TPortMenu(const TFormContext& context, const TFrameWidgets& frame)
    : C(context),
      Frame(frame),
      Choices(new QActionGroup(this)),
      CommandLinePorts(C.Station.Supervisor.ChosenPorts()) {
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
    const auto add = [&](const QString& text, const QStringList& ports) {
        QAction* choice = menu->addAction(text);
        choice->setCheckable(true);
        choice->setChecked(chosen == ports);
        Choices->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, ports] { Choose(ports); });
    };
    add(QStringLiteral("Auto"), {});
    menu->addSeparator();
    QList<TListedPort> listed = ListSerialPorts();
    // The command line's ports, those typed and one chosen before it went away stay offered.
    QStringList offered = CommandLinePorts;
    offered << TypedPorts << chosen;
    for (const QString& port : offered) {
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const TListedPort& p) { return p.Name == port; })) {
            listed.append({port, QStringLiteral("not listed now")});
        }
    }
    for (const TListedPort& port : listed) {
        add(port.Description.isEmpty() ? port.Name
                                       : QStringLiteral("%1 (%2)").arg(port.Name, port.Description),
            {port.Name});
    }
    if (CommandLinePorts.size() > 1) {
        add(QStringLiteral("%1 (command line)").arg(CommandLinePorts.join(QStringLiteral(", "))),
            CommandLinePorts);
    }
    menu->addSeparator();
    QAction* other = menu->addAction(QStringLiteral("Other Port..."));
    other->setObjectName(QStringLiteral("PortOther"));
    connect(other, &QAction::triggered, this, &TPortMenu::OtherPortClick);
}

void TPortMenu::OtherPortClick() {
    const QStringList chosen = C.Station.Supervisor.ChosenPorts();
    QString name = chosen.size() == 1 ? chosen.first() : QString();
    if (!C.Dialogs.AskText(C.Window, QStringLiteral("Other Port"),
                           QStringLiteral("Device name (a path such as /dev/ttyUSB0, or a link "
                                          "to one):"),
                           name)) {
        return;
    }
    name = name.trimmed();
    if (name.isEmpty()) {
        return;
    }
    if (!TypedPorts.contains(name)) {
        TypedPorts.append(name);
    }
    Choose({name});
}

void TPortMenu::Choose(const QStringList& ports) {
    C.Station.Supervisor.ChoosePorts(ports);
}
