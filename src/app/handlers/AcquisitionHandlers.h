#pragma once

// The acquisition box: Start and Stop (the rover's packet mode and the look of the box), the
// trigger choice, the memo, and saving it as a CSV file.

#include <QObject>
#include <memory>

#include "app/handlers/FormContext.h"

struct TFrameWidgets;
struct TLeftColumnWidgets;
class TMemoView;

class TAcquisitionHandlers : public QObject {
    Q_OBJECT
public:
    TAcquisitionHandlers(const TFormContext& context, TFrameWidgets& frame,
                         const TLeftColumnWidgets& left);
    ~TAcquisitionHandlers() override;

    void AcquisitionStartBtnClick();
    void AcquisitionStopBtnClick();
    void SaveAcquisitionBtnClick();

private:
    TFormContext C;
    TFrameWidgets& Frame;
    const TLeftColumnWidgets& Left;
    TMemoView* Memo;
};
