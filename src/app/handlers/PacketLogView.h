#pragma once

// The packet log of the Packets page: its list, its Receive Enable box, Clear and Dump.

#include <QObject>

#include "app/handlers/FormContext.h"

class QTimer;
class TPacketLogModel;

class TPacketLogView : public QObject {
    Q_OBJECT
public:
    explicit TPacketLogView(const TFormContext& context);

    void ClearCommsBtnClick();
    void DumpBtnClick();

private:
    // Shows the logged rows the list does not show yet.
    void FlushPacketLog();

    TFormContext C;
    TPacketLogModel* Model;
    QTimer* Flush;  // runs FlushPacketLog; its interval follows the list's cost
};
