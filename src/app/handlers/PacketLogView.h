#pragma once

// The packet log of the Packets page: its list, its Receive Enable box, Clear and Dump.

#include <QObject>

#include "app/handlers/FormContext.h"

struct TFrameWidgets;
struct TPacketsPageWidgets;
class QTimer;
class TPacketLogModel;

class TPacketLogView : public QObject {
    Q_OBJECT
public:
    TPacketLogView(const TFormContext& context, TFrameWidgets& frame, TPacketsPageWidgets& packets);

    void ClearCommsBtnClick();
    void DumpBtnClick();

private:
    // Shows the logged rows the list does not show yet.
    void FlushPacketLog();

    TFormContext C;
    TFrameWidgets& Frame;
    TPacketsPageWidgets& Packets;
    TPacketLogModel* Model;
    QTimer* Flush;  // runs FlushPacketLog; its interval follows the list's cost
};
