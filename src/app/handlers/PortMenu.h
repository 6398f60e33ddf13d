#pragma once

// The Port menu: "Auto", the search for the rover's radio adapter; every serial port the
// system lists, by name and description, read afresh each time the menu opens; the ports named
// on the command line or typed in this run, listed or not; and "Other Port...", which asks for
// a device's name (a path or a link to one); "Network Port...", which asks for a serial port
// shared over the network (ser2net's raw or RFC 2217 ports). Choosing a port tries that port alone,
// greets the rover on it and finds it again after a hang-up; choosing "Auto" returns to the search.
// Nothing is kept between runs.

#include <QObject>
#include <QStringList>

#include "app/dialogs/AddressDialog.h"
#include "app/handlers/FormContext.h"

class QAction;
struct TFrameWidgets;
class QActionGroup;

class TPortMenu : public QObject {
    Q_OBJECT
public:
    TPortMenu(const TFormContext& context, const TFrameWidgets& frame);

    // Lists "Auto" and the ports, the one in use ticked, then "Network Port...".
    void FillPortMenu();
    // "Other Port...": the operator types a device's name, which is then tried alone.
    void OtherPortClick();
    // Asks for a host, a port and the kind (raw TCP or RFC 2217), and tries that port alone.
    void PortNetworkPortClick();

private:
    void Choose(const QStringList& ports);  // empty: "Auto"

    TFormContext C;
    const TFrameWidgets& Frame;
    QActionGroup* Choices;
    // The command line's ports (as one entry when there are several) and the names typed in
    // this run: offered whether or not the system lists them.
    QStringList CommandLinePorts;
    QStringList TypedPorts;
    QAction* NetworkPort;  // kept across fillings
    TAddressDialog NetworkDialog;
};
