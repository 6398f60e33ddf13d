/*
 * Offers the ports in a menu and passes the operator's choice to the station's supervisor. The
 * entries are built afresh at each opening from the system's list and the names remembered here. A
 * ticked entry, a typed name and a network address all end in Choose, which hands over a list of
 * names. The choice itself is not stored here: it is read back from the supervisor, so the tick
 * shows what the supervisor holds.
 */
#include "app/handlers/PortMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/dialogs/Dialogs.h"
#include "app/window/FormWidgets.h"
#include "link/NetworkAddress.h"
#include "link/PortDiscovery.h"
#include "station/GroundStation.h"

// What the supervisor holds at this moment is taken as the command line's ports, so this object
// must be built before anything else chooses a port.
TPortMenu::TPortMenu(const TFormContext& context, const TFrameWidgets& frame)
    : C(context),
      Frame(frame),
      Choices(new QActionGroup(this)),
      CommandLinePorts(C.Station.Supervisor.ChosenPorts()),
      NetworkPort(new QAction(QStringLiteral("Network Port..."), this)) {
    NetworkPort->setObjectName(QStringLiteral("PortNetworkPort"));
    connect(NetworkPort, &QAction::triggered, this, &TPortMenu::PortNetworkPortClick);
    NetworkDialog.Title = QStringLiteral("Network Port");
    NetworkDialog.Kinds = DeviceSchemes;
    NetworkDialog.KindNames = {QStringLiteral("Raw TCP"), QStringLiteral("RFC 2217")};
    NetworkDialog.Kind = QStringLiteral("rfc2217");
    NetworkDialog.Host = QStringLiteral("localhost");
    NetworkDialog.Port = 2000;  // ser2net's first port in Debian's example configuration
    connect(Frame.MenuPort, &QMenu::aboutToShow, this, &TPortMenu::FillPortMenu);
    FillPortMenu();
}

void TPortMenu::FillPortMenu() {
    QMenu* menu = Frame.MenuPort;
    // clear() deletes the actions the menu owns. NetworkPort belongs to this object instead, so it
    // survives and is put back at the end.
    menu->clear();
    for (QAction* old : Choices->actions()) {
        Choices->removeAction(old);
        old->deleteLater();
    }
    const QStringList chosen = C.Station.Supervisor.ChosenPorts();
    const auto add = [&](const QString& text, const QStringList& ports) {
        QAction* choice = menu->addAction(text);
        choice->setCheckable(true);
        // The lists are compared whole: with two ports chosen, neither port's own entry is ticked,
        // only the joint one, and an empty list ticks "Auto". Ticking from code does not emit
        // triggered, so filling the menu chooses nothing.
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
    // `listed` grows as the loop runs, so a name that is both typed and chosen is added at its
    // first turn and found at its second.
    for (const QString& port : offered) {
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const TListedPort& p) { return p.Name == port; })) {
            listed.append({port, IsNetworkName(port) ? QStringLiteral("network port")
                                                     : QStringLiteral("not listed now")});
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
    menu->addAction(NetworkPort);
}

// A network port chosen here stays offered, as a typed name does.
void TPortMenu::PortNetworkPortClick() {
    if (!C.Dialogs.ExecuteAddress(C.Window, NetworkDialog)) {
        return;
    }
    QString error;
    const QString address = NetworkDialog.Address();
    // Checked before it is remembered, so a refused address is neither offered later nor tried.
    if (!ReadNetworkAddress(address, DeviceSchemes, error)) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"),
                              QStringLiteral("Cannot use this network port: %1.").arg(error));
        return;
    }
    if (!TypedPorts.contains(address)) {
        TypedPorts.append(address);
    }
    Choose({address});
}

void TPortMenu::OtherPortClick() {
    const QStringList chosen = C.Station.Supervisor.ChosenPorts();
    // The question starts from the current port only if there is exactly one; "Auto" and a joint
    // choice start it empty.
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
