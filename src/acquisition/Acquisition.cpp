/*
 * Sorts the rover's motion samples into the velocity or position graph, reference values as trace
 * 1 and actual values as trace 2, and has the graph draw when the actual value arrives. In auto
 * trigger mode a completed frame of the graph being stepped is also copied out, measured and
 * announced as a capture. The comms graph takes no telemetry samples: its frame is computed afresh
 * from the receiver channels. All three graphs write to the same memo, which becomes the CSV file.
 */
#include "acquisition/Acquisition.h"

#include "acquisition/CsvFile.h"

#include <optional>
#include <vector>
#include "rover/ReceiverMaths.h"

namespace {

// Colours in the 0x00BBGGRR encoding.
constexpr uint32_t Green = 0x008000;
// Red is the lowest byte in this encoding, so 0x0000FF is red and 0x00FFFF is red plus green,
// yellow.
constexpr uint32_t Red = 0x0000FF;
constexpr uint32_t Yellow = 0x00FFFF;
constexpr uint32_t Magenta = 0xFF00FF;
constexpr double MotionSamplePeriod = 0.004;

}  // namespace

TAcquisition::TAcquisition(TRoverModel& rover, const TChartSurfaces& surfaces, QObject* parent)
    : QObject(parent), Rover(rover) {
    // One settings object serves all three graphs, so the order matters: whatever isn't reassigned
    // carries over. Position keeps the colours and period of Velocity, and Comms keeps the memo
    // and the point count.
    GraphSettings settings;
    settings.Image = surfaces.Velocity;
    settings.Memo = &MemoLines;
    settings.SamplePeriod = MotionSamplePeriod;
    // 251 points span 250 intervals of 4 ms, exactly one second on the motion charts.
    settings.PointCount = 251.0;
    settings.Trace1Color = Green;
    settings.Trace2Color = Red;
    Velocity = std::make_unique<TMyGraph>(settings);
    settings.Image = surfaces.Position;
    Position = std::make_unique<TMyGraph>(settings);
    settings.Image = surfaces.Comms;
    settings.Trace1Color = Yellow;
    settings.Trace2Color = Magenta;
    settings.SamplePeriod = CommsSamplePeriod;
    Comms = std::make_unique<TMyGraph>(settings);
}

TAcquisition::~TAcquisition() = default;

void TAcquisition::Start() {
    // Set first, because TakeMotionSample drops samples while the model isn't in synchronous mode.
    Rover.SetSynchronousMode(true);
    Velocity->ArmTrigger();
    Position->ArmTrigger();
    Rover.SendPacketMode(true);
}

void TAcquisition::Stop() {
    // From here on TakeMotionSample ignores motion samples that still come in.
    Rover.SetSynchronousMode(false);
    Rover.SendPacketMode(false);
}

void TAcquisition::ClearCharts() {
    Velocity->ClearSamples(VelocityGrid);
    Position->ClearSamples(PositionGrid);
    Comms->ClearSamples(CommsGrid);
    emit ChartsCleared();
}

void TAcquisition::TakeMotionSample(TMotionQuantity quantity, int16_t value) {
    if (!Rover.SynchronousMode()) {
        return;
    }
    const bool velocity =
        quantity == TMotionQuantity::RefVelocity || quantity == TMotionQuantity::Velocity;
    TMyGraph& graph = velocity ? *Velocity : *Position;
    const bool grid = velocity ? VelocityGrid : PositionGrid;
    if (quantity == TMotionQuantity::RefVelocity || quantity == TMotionQuantity::RefPosition) {
        graph.PutTrace1Sample(value);
        if (Trigger == TriggerAuto) {
            graph.UpdateTrigger();
        }
    } else {
        graph.PutTrace2Sample(value);
        if (Trigger == TriggerRoll) {
            graph.RollFrame(grid);
            // Rolling frames never become captures.
            return;
        }
        const TMotionGraph which = velocity ? TMotionGraph::Velocity : TMotionGraph::Position;
        std::optional<TCapture> capture;
        // The state is checked and the ring copied before the frame is shown; the signal waits
        // until after, so that receivers find the capture already drawn.
        if (graph.TriggerState == TMyGraph::Complete &&
            SteppedGraph(Rover.ControlMode()) == which) {
            capture = CaptureOf(graph, which);
        }
        graph.ShowTriggeredFrame(grid);
        if (capture) {
            emit CaptureCompleted(*capture);
        }
    }
}

// Always 251 pairs, so with a smaller point count the ring keeps the last ones and the picture
// is rotated.
void TAcquisition::RedrawCommsGraph() {
    if (!CommsGraphOn) {
        return;
    }
    const auto channel = [this](int n) {
        const TReceiverChannel& c = Rover.Channel(n);
        return TCommsChannel{c.Frequency, c.Amplitude, c.Phase};
    };
    for (const TCommsPair& pair : SynthesizeCommsFrame(CommsMessage, channel(1), channel(2))) {
        Comms->PutTrace1Sample(pair.Message);
        Comms->PutTrace2Sample(pair.Received);
    }
    Comms->DrawFrame(0, CommsGrid);
}

// The frame runs from the oldest sample (at the write index) to the newest.
TCapture TAcquisition::CaptureOf(const TMyGraph& graph, TMotionGraph which) const {
    const int n = graph.PointCount;
    TCapture capture;
    capture.Graph = which;
    capture.ControlMode = Rover.ControlMode();
    capture.SamplePeriod = graph.SamplePeriod;
    capture.Reference.resize(size_t(n));
    capture.Actual.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        // With 251 points and the write index at 100, i = 0 reads slot 100, i = 150 slot 250, i =
        // 151 wraps to slot 0 and i = 250 ends at slot 99.
        const int k = (graph.WriteIndex + i) % n;
        capture.Reference[size_t(i)] = graph.Trace1Samples[k];
        capture.Actual[size_t(i)] = graph.Trace2Samples[k];
    }
    capture.Figures = MeasureStepResponse(capture.Reference, capture.Actual, graph.SamplePeriod);
    return capture;
}

QByteArray TAcquisition::CsvBytes() const {
    return CsvFileBytes(MemoLines.Text());
}
