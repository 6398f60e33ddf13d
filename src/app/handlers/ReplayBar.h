#pragma once

// The replay steered from its bar (TReplayBarWidgets), a tool bar below the pages that exists
// only while a session replays (the window grows by its height; nothing of the live layout
// moves): play and pause, the speed, the time as a slider with the session's markers and as
// typed seconds, a step of one telemetry sample forward and back, the markers as a list and as
// jumps to the next and the one before, and the export of what the window shows. Space, Left
// and Right (with Shift: a second) work wherever the focus is, unless a text box has it.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <chrono>

#include "app/dialogs/SaveDialog.h"
#include "app/handlers/FormContext.h"
#include "app/window/ReplayBarWidgets.h"
#include "recording/SessionIndex.h"
#include "recording/SessionIndexThread.h"

class QMainWindow;
class QTimer;
struct TFrameWidgets;
class TReplayCsvExport;
class TReplayPort;

class TReplayBar : public QObject, public TReplayBarWidgets {
    Q_OBJECT
public:
    // The longest the picture is held after a move has caught up while the play's bytes keep
    // coming.
    static constexpr int MaxPictureHoldMs = 300;

    TReplayBar(const TFormContext& context, TFrameWidgets& frame, QMainWindow& window,
               TReplayPort& replay);
    ~TReplayBar() override;

    void PlayBtnClick();
    void StepBackBtnClick();
    void StepForwardBtnClick();
    void PreviousMarkerBtnClick();
    void NextMarkerBtnClick();
    void ExportPngBtnClick();
    void ExportCsvBtnClick();
    // Moves the replay to `time`; a time outside the session shows its start or its end.
    void SeekTo(std::chrono::microseconds time);

    // The session's index once its reading is done (Duration 0 until then).
    const TSessionIndex& Index() const { return Found; }
    bool IndexReady() const { return Indexed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectControls();
    void StartIndex();
    void TakeIndex(const TSessionIndex& index);
    void ShowPosition();
    void StepByChartsInView();
    void HoldPicture();
    void ReleasePictureWhenSettled();
    void ChooseSpeed();
    void TypeTime();
    void ShowError(const QString& text);
    // The span of time the charts of the page shown hold.
    std::chrono::microseconds VisibleSpan() const;

    TFormContext C;
    TFrameWidgets& Frame;
    TSaveDialog PictureDialog{QStringLiteral("Export Picture"),
                              {},
                              QStringLiteral("png"),
                              QStringLiteral("PNG pictures (*.png)")};
    TSaveDialog TelemetryDialog{QStringLiteral("Export Telemetry"), {}};
    QMainWindow& MainWindow;
    TReplayPort& Replay;
    bool Seekable;  // a file read again for each seek; a pipe is read once
    TSessionIndex Found;
    bool Indexed = false;
    TSessionIndexThread IndexReader;
    QTimer* Refresh = nullptr;
    QElapsedTimer HeldSince;  // valid while the picture is held
    TReplayCsvExport* CsvExport = nullptr;
};
