#pragma once

// How the window shows the link: the detecting look while the rover is sought, the port-open
// look once a port is open, the status bar's port and status texts, and which page's handlers
// take the packets.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

#include "app/handlers/FormContext.h"

struct TFrameWidgets;
struct TLeftColumnWidgets;
struct TPacketsPageWidgets;

class TLinkLook : public QObject {
    Q_OBJECT
public:
    TLinkLook(const TFormContext& context, const TFrameWidgets& frame,
              const TLeftColumnWidgets& left, const TPacketsPageWidgets& packets);

    // Enables or disables a control and, depth first, every control inside it.
    static void SetControlsEnabled(QWidget* control, bool enabled);

    // The page control's page changed: the packets now go to the page of tab `index`.
    void PageControlChange(int index);

private:
    void ShowPortName(const QString& name);
    // Status panel 1 and its tooltip; a new reason why a port will not open is also told on
    // standard error.
    void ShowStatus(const QString& text, const QString& detail);
    // A network port's round trip, in the status tooltip; above 100 ms the status says so.
    void ShowRoundTrip(uint32_t milliseconds);
    void ShowDetecting();
    void ShowSearching();
    void ShowPortOpen();
    // A replay's end: what it showed stays, the controls that talk to the rover are held.
    void ShowEnded();
    void LoseCapture();  // the acquisition box as a lost link leaves it: memo cleared
    void KeepCapture();  // as a replay's end leaves it: memo and Save usable, Start not
    // Disables the pages' controls that would send to the rover (a chart's own scales stay),
    // and gives them back.
    void HoldPageControls();
    void ReleasePageControls();
    void StepDetectingBar();  // one step of the detecting bar, wrapping to 0 at its maximum

    TFormContext C;
    const TFrameWidgets& Frame;
    const TLeftColumnWidgets& Left;
    const TPacketsPageWidgets& Packets;
    QString LastStatusDetail;    // the last reason told on standard error
    bool PortShownOpen = false;  // the status panel tells of an open port
    QString StatusText;          // the port's own status and story, before any round trip
    QString StatusDetail;
    QList<QPointer<QWidget>> HeldControls;  // the page controls a replay's end disabled
};
