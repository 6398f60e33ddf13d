#pragma once

// What every group of the window's handlers works with: the controls, the station behind them,
// the seam for modal dialogs, and the window itself (the parent of boxes and dialogs).

struct TFormWidgets;
class TDialogs;
class TGroundStation;
class QWidget;

struct TFormContext {
    TFormWidgets& W;
    TGroundStation& Station;
    TDialogs& Dialogs;
    QWidget* Window;
};
