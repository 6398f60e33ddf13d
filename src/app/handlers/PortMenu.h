#pragma once

// The Port menu: "Auto", the search for the rover's radio adapter, and every serial port the
// system lists, by name and description, read afresh each time the menu opens. Choosing a port
// tries that port alone, greets the rover on it and finds it again after a hang-up; choosing
// "Auto" returns to the search. Nothing is kept between runs.

#include <QObject>

#include "app/handlers/FormContext.h"

struct TFrameWidgets;
class QActionGroup;

class TPortMenu : public QObject {
    Q_OBJECT
public:
    TPortMenu(const TFormContext& context, const TFrameWidgets& frame);

    // Lists "Auto" and the ports, the one in use ticked.
    void FillPortMenu();

private:
    void Choose(const QString& port);  // empty: "Auto"

    TFormContext C;
    const TFrameWidgets& Frame;
    QActionGroup* Choices;
};
