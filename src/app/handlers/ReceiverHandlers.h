#pragma once

// The receiver in the window: the channels' frequencies and amplitudes, and the comms graph's
// "Grid On" and "Graph On" boxes.

#include <QObject>

#include "app/handlers/FormContext.h"

class TReceiverHandlers : public QObject {
    Q_OBJECT
public:
    explicit TReceiverHandlers(const TFormContext& context);

    void CommsGridCheckBoxClick();
    void CommsGraphCheckBoxClick();

private:
    TFormContext C;
};
