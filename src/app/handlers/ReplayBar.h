#pragma once

// The replay's controls, in a tool bar below the pages that exists only while a session
// replays (the window grows by its height; nothing of the live layout moves): play and
// pause, the speed, the time as a slider with the session's markers and as typed seconds,
// a step of one telemetry sample forward and back, the markers as a list and as jumps to the next
// and the one before, and the export of what the window shows. Space, Left and Right (with Shift:
// a second) work wherever the focus is, unless a text box has it.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/dialogs/SaveDialog.h"
#include "app/handlers/FormContext.h"
#include "recording/SessionIndex.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QTimer;
class QToolBar;
class TMarkerSlider;
struct TFrameWidgets;
class TReplayCsvExport;
class TReplayPort;

class TReplayBar : public QObject {
    Q_OBJECT
public:
    // Tenths of a second a slider step is.
    static constexpr int SliderUnitsPerSecond = 10;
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

    QToolBar* Bar = nullptr;
    QPushButton* PlayBtn = nullptr;
    QPushButton* StepBackBtn = nullptr;
    QPushButton* StepForwardBtn = nullptr;
    QComboBox* SpeedBox = nullptr;
    TMarkerSlider* TimeSlider = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QLabel* LengthLabel = nullptr;
    QPushButton* PreviousMarkerBtn = nullptr;
    QPushButton* NextMarkerBtn = nullptr;
    QComboBox* MarkerList = nullptr;
    QPushButton* ExportPngBtn = nullptr;
    QPushButton* ExportCsvBtn = nullptr;

    // The session's index once its reading is done (Duration 0 until then).
    const TSessionIndex& Index() const { return Found; }
    bool IndexReady() const { return Indexed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QMainWindow& window);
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
    std::atomic<bool> StopIndex{false};
    std::thread Indexer;
    QTimer* Refresh = nullptr;
    QElapsedTimer HeldSince;  // valid while the picture is held
    TReplayCsvExport* CsvExport = nullptr;
};
