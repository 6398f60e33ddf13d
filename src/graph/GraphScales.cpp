// The three graphs and their nine scale lists.

#include <QComboBox>

#include "app/DorvikInterfaceForm.h"
#include "graph/GraphScaleRules.h"
#include "graph/GraphView.h"
#include "graph/MyGraph.h"
#include "graph/PlainTextMemo.h"

namespace {

// Selects an entry from code (no handler runs) and then applies it through its handler.
template <typename Handler>
void SelectAndApply(TDorvikInterfaceForm* form, QComboBox* list, int index, Handler handler) {
    // The handler reads the selection back from the list, so the index must be set first.
    list->setCurrentIndex(index);
    (form->*handler)();
}

// With nothing selected the index is -1, no doubling happens and the scale is 4.
double TraceScaleOf(const QComboBox* list) {
    return TraceScaleForIndex(list->currentIndex());
}

// With nothing selected in a list of three, 250 is halved three times to 31, giving 32 points.
int PointCountOf(const QComboBox* list) {
    return PointCountForIndex(list->currentIndex(), list->count());
}

}  // namespace

// Each graph is created before its lists are applied, because the handlers call straight into it.
// One settings object is reused, so a graph inherits whatever is not reassigned before it.
void TDorvikInterfaceForm::CreateGraphs() {
    // Comes before the graphs: their constructor already clears the memo through this pointer. All
    // three graphs share it, and the form keeps ownership.
    AcquireMemoSink = std::make_unique<TPlainTextMemo>(AcquireMemo);

    GraphSettings settings;
    settings.Image = VelocityImage;
    settings.Memo = AcquireMemoSink.get();
    // Seconds between samples: 251 points have 250 intervals, so the full width spans 1 second.
    settings.SamplePeriod = 0.004;
    settings.PointCount = 251.0;
    // The low byte is red and the high byte blue, the reverse of the usual RGB notation.
    settings.Trace1Color = 0x008000;  // green
    settings.Trace2Color = 0x0000FF;  // red
    VelocityGraph = std::make_unique<TMyGraph>(settings);
    SelectAndApply(this, VelocityXScaleComboBox, 2,
                   &TDorvikInterfaceForm::VelocityXScaleComboBoxChange);
    // Index 5 is 4 doubled five times, 128 units per division; with four divisions either side of
    // zero the trace covers -512 to 512.
    SelectAndApply(this, RefVelocityScaleComboBox, 5,
                   &TDorvikInterfaceForm::RefVelocityScaleComboBoxChange);
    SelectAndApply(this, VelocityScaleComboBox, 5,
                   &TDorvikInterfaceForm::VelocityScaleComboBoxChange);

    settings.Image = PositionImage;
    PositionGraph = std::make_unique<TMyGraph>(settings);
    SelectAndApply(this, PositionXScaleComboBox, 2,
                   &TDorvikInterfaceForm::PositionXScaleComboBoxChange);
    // Index 9 gives 2048 units per division, a range of -8192 to 8192.
    SelectAndApply(this, RefPositionScaleComboBox, 9,
                   &TDorvikInterfaceForm::RefPositionScaleComboBoxChange);
    SelectAndApply(this, PositionScaleComboBox, 9,
                   &TDorvikInterfaceForm::PositionScaleComboBoxChange);

    settings.Image = CommsImage;
    settings.Trace1Color = 0x00FFFF;  // yellow
    settings.Trace2Color = 0xFF00FF;  // magenta
    // 250 intervals of 80 microseconds make the full width 20 ms.
    settings.SamplePeriod = 8e-05;
    CommsGraph = std::make_unique<TMyGraph>(settings);
    // This handler also redraws, so it runs RedrawCommsGraph before the two trace scales below are
    // applied.
    SelectAndApply(this, CommsXScaleComboBox, 2, &TDorvikInterfaceForm::CommsXScaleComboBoxChange);
    SelectAndApply(this, Comms1ScaleComboBox, 3, &TDorvikInterfaceForm::Comms1ScaleComboBoxChange);
    SelectAndApply(this, Comms2ScaleComboBox, 3, &TDorvikInterfaceForm::Comms2ScaleComboBoxChange);
}

// Setting the point count also empties the memo shared by the three graphs.
void TDorvikInterfaceForm::VelocityXScaleComboBoxChange() {
    VelocityPointCount = PointCountOf(VelocityXScaleComboBox);
    VelocityGraph->SetPointCount(VelocityPointCount);
}

// The graph recomputes the ranges of both traces here, so trace 1 limits that the trigger has
// widened or halved return to four divisions either side of zero.
void TDorvikInterfaceForm::RefVelocityScaleComboBoxChange() {
    VelocityRefScale = TraceScaleOf(RefVelocityScaleComboBox);
    VelocityGraph->SetTrace1Scale(static_cast<int>(VelocityRefScale));
}

void TDorvikInterfaceForm::VelocityScaleComboBoxChange() {
    VelocityScale = TraceScaleOf(VelocityScaleComboBox);
    VelocityGraph->SetTrace2Scale(static_cast<int>(VelocityScale));
}

void TDorvikInterfaceForm::PositionXScaleComboBoxChange() {
    PositionPointCount = PointCountOf(PositionXScaleComboBox);
    PositionGraph->SetPointCount(PositionPointCount);
}

void TDorvikInterfaceForm::RefPositionScaleComboBoxChange() {
    PositionRefScale = TraceScaleOf(RefPositionScaleComboBox);
    PositionGraph->SetTrace1Scale(static_cast<int>(PositionRefScale));
}

void TDorvikInterfaceForm::PositionScaleComboBoxChange() {
    PositionScale = TraceScaleOf(PositionScaleComboBox);
    PositionGraph->SetTrace2Scale(static_cast<int>(PositionScale));
}

void TDorvikInterfaceForm::CommsXScaleComboBoxChange() {
    CommsPointCount = PointCountOf(CommsXScaleComboBox);
    CommsGraph->SetPointCount(CommsPointCount);
    // SetPointCount announces no new draw itself, so the redraw is requested here.
    RedrawCommsGraph();
}

void TDorvikInterfaceForm::Comms1ScaleComboBoxChange() {
    Comms1Scale = TraceScaleOf(Comms1ScaleComboBox);
    CommsGraph->SetTrace1Scale(static_cast<int>(Comms1Scale));
}

void TDorvikInterfaceForm::Comms2ScaleComboBoxChange() {
    Comms2Scale = TraceScaleOf(Comms2ScaleComboBox);
    CommsGraph->SetTrace2Scale(static_cast<int>(Comms2Scale));
}
