#pragma once

// What every group of the window's handlers works with besides its own area's controls: the
// station behind them, the seam for modal dialogs, and the window itself (the parent of boxes
// and dialogs).

class TDialogs;
class TGroundStation;
class QWidget;

struct TFormContext {
    TGroundStation& Station;
    TDialogs& Dialogs;
    QWidget* Window;
};
