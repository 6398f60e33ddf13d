#pragma once

// The strip charts and what they record: the velocity, position and comms graphs, fed with the
// rover's telemetry while an acquisition runs, and the acquisition memo every draw writes,
// which is saved as the CSV file. The display choices that decide how samples are drawn
// (trigger, grids, comms graph, message) are set by whoever shows the charts.

#include <QByteArray>
#include <QObject>
#include <memory>

#include "acquisition/Capture.h"
#include "graph/MemoLines.h"
#include "graph/MyGraph.h"
#include "rover/RoverModel.h"

class TGraphSurface;

// The pictures the three charts draw on (not owned).
struct TChartSurfaces {
    TGraphSurface* Velocity = nullptr;
    TGraphSurface* Position = nullptr;
    TGraphSurface* Comms = nullptr;
};

class TAcquisition : public QObject {
    Q_OBJECT
public:
    enum TTrigger { TriggerAuto = 0, TriggerRoll = 1 };

    // Creates the graphs, with no trace scales set yet; takes the rover's telemetry.
    TAcquisition(TRoverModel& rover, const TChartSurfaces& surfaces, QObject* parent = nullptr);
    ~TAcquisition() override;

    TMyGraph& VelocityGraph() { return *Velocity; }
    TMyGraph& PositionGraph() { return *Position; }
    TMyGraph& CommsGraph() { return *Comms; }
    TMemoLines& Memo() { return MemoLines; }

    // Starts streaming: synchronous packet mode, the motion graphs' triggers re-armed. The
    // rings and the memo are kept: old samples are the history of the first frames.
    void Start();
    // Back to asynchronous packet mode.
    void Stop();
    // The three charts as new, on their grids: a replay moved in time draws from the start.
    void ClearCharts();

    // Draws one motion sample, while the rover streams: a reference sample waits in the ring
    // for its actual value, which advances the ring and draws.
    void TakeMotionSample(TMotionQuantity quantity, int16_t value);
    // Rebuilds the comms frame from the receiver channels when the comms graph is on.
    void RedrawCommsGraph();

    // The CSV file: the memo's text in lines ending CR LF, in the ANSI code page.
    QByteArray CsvBytes() const;

    void SetTrigger(int trigger) { Trigger = trigger; }
    void SetVelocityGrid(bool grid) { VelocityGrid = grid; }
    void SetPositionGrid(bool grid) { PositionGrid = grid; }
    void SetCommsGrid(bool grid) { CommsGrid = grid; }
    void SetCommsGraphOn(bool on) { CommsGraphOn = on; }
    void SetCommsMessage(int message) { CommsMessage = message; }

signals:
    // A triggered capture of the graph the rover's control mode steps was drawn. Captures of
    // the other graph are drawn without a word: their figures would mean nothing.
    void CaptureCompleted(const TCapture& capture);
    // ClearCharts ran: no capture has been drawn since.
    void ChartsCleared();

private:
    // The frame a completed capture of `graph` is about to show, with its figures.
    TCapture CaptureOf(const TMyGraph& graph, TMotionGraph which) const;

    TRoverModel& Rover;
    TMemoLines MemoLines;
    std::unique_ptr<TMyGraph> Velocity;
    std::unique_ptr<TMyGraph> Position;
    std::unique_ptr<TMyGraph> Comms;
    int Trigger = TriggerRoll;
    bool VelocityGrid = true;
    bool PositionGrid = true;
    bool CommsGrid = true;
    bool CommsGraphOn = false;
    int CommsMessage = 0;
};
