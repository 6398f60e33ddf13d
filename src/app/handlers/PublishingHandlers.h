#pragma once

// Publishing in the window: File > Publish Telemetry... asks where to send the telemetry
// (udp://HOST:PORT, PlotJuggler's UDP server for one) and Stop Publishing ends it; the item's
// tooltip tells how many samples went and how many were dropped.

#include <QObject>
#include <QString>

#include "app/dialogs/AddressDialog.h"
#include "app/handlers/FormContext.h"
#include "recording/TelemetryPublisher.h"

struct TFrameWidgets;

class TPublishingHandlers : public QObject {
    Q_OBJECT
public:
    TPublishingHandlers(const TFormContext& context, const TFrameWidgets& frame);

    // Starts publishing to `address` (empty: none), as the menu item would; a bad address is
    // reported in a box.
    void StartFromCommandLine(const QString& address);

    void FilePublishTelemetryClick();
    void FileStopPublishingClick();

private:
    void Start(const QString& address);
    void ShowError(const QString& text);
    void ShowState();

    TFormContext C;
    const TFrameWidgets& Frame;
    TTelemetryPublisher Publisher;
    TAddressDialog Dialog;
};
