#pragma once

// The receiver in the window: the channels' frequencies and amplitudes, and the comms graph's
// "Grid On" and "Graph On" boxes.

#include <QObject>

#include "app/handlers/FormContext.h"

struct TLeftColumnWidgets;
struct TCommsPageWidgets;

class TReceiverHandlers : public QObject {
    Q_OBJECT
public:
    TReceiverHandlers(const TFormContext& context, const TLeftColumnWidgets& left,
                      const TCommsPageWidgets& comms);

    void CommsGridCheckBoxClick();
    void CommsGraphCheckBoxClick();

private:
    TFormContext C;
    const TLeftColumnWidgets& Left;
    const TCommsPageWidgets& Comms;
};
