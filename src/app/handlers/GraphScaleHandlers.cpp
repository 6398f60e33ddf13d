/*
 * Turns the entry chosen in each scale list into a number and hands it to one of three graphs of
 * the station's acquisition. An X list gives the number of points, and the other lists give the
 * scale of trace 1 or trace 2. Each handler reads its own list afresh, keeps the result in a field
 * and passes it on, so the same handler serves an operator's choice and the start-up settings. The
 * constructor only makes the connections and copies the grid boxes' state; the scale fields stay 0
 * until ApplyStartScales or a choice sets them.
 */
#include "app/handlers/GraphScaleHandlers.h"

#include <QCheckBox>
#include <QComboBox>

#include "app/window/FormWidgets.h"
#include "graph/GraphScaleRules.h"
#include "station/GroundStation.h"

namespace {

using H = TGraphScaleHandlers;

double TraceScaleOf(const QComboBox* list) {
    return TraceScaleForIndex(list->currentIndex());
}

// Unlike a trace scale, the point count depends on the list's length as well as on the chosen row,
// so adding or removing entries can change what the existing rows give.
int PointCountOf(const QComboBox* list) {
    return PointCountForIndex(list->currentIndex(), list->count());
}

}  // namespace

// A list's handler runs only for the operator's choice, never for a selection from code.
TGraphScaleHandlers::TGraphScaleHandlers(const TFormContext& context,
                                         const TControlPageWidgets& control,
                                         const TCommsPageWidgets& comms)
    : C(context), Control(control), Comms(comms) {
    const TControlPageWidgets& v = Control;
    const TCommsPageWidgets& c = Comms;
    // Pairs each list with its handler, so that one loop can connect them all; a new list needs a
    // row here and another in ApplyStartScales.
    const std::pair<QComboBox*, void (H::*)()> choices[] = {
        {v.VelocityXScaleComboBox, &H::VelocityXScaleComboBoxChange},
        {v.RefVelocityScaleComboBox, &H::RefVelocityScaleComboBoxChange},
        {v.VelocityScaleComboBox, &H::VelocityScaleComboBoxChange},
        {v.PositionXScaleComboBox, &H::PositionXScaleComboBoxChange},
        {v.RefPositionScaleComboBox, &H::RefPositionScaleComboBoxChange},
        {v.PositionScaleComboBox, &H::PositionScaleComboBoxChange},
        {c.CommsXScaleComboBox, &H::CommsXScaleComboBoxChange},
        {c.Comms1ScaleComboBox, &H::Comms1ScaleComboBoxChange},
        {c.Comms2ScaleComboBox, &H::Comms2ScaleComboBoxChange},
    };
    for (const auto& [list, handler] : choices) {
        // The signal carries the chosen index, but the handlers take no argument: Qt drops it and
        // they ask the list itself.
        connect(list, &QComboBox::activated, this, handler);
    }
    // The grid boxes have no handler of their own: each draw reads them.
    TAcquisition& acquisition = C.Station.Acquisition;
    connect(v.VelocityGridCheckBox, &QCheckBox::toggled, &acquisition,
            &TAcquisition::SetVelocityGrid);
    connect(v.PositionGridCheckBox, &QCheckBox::toggled, &acquisition,
            &TAcquisition::SetPositionGrid);
    // The toggled signal comes only when a box changes, so the state the boxes start with has to
    // be passed on once by hand.
    acquisition.SetVelocityGrid(v.VelocityGridCheckBox->isChecked());
    acquisition.SetPositionGrid(v.PositionGridCheckBox->isChecked());
}

void TGraphScaleHandlers::ApplyStartScales() {
    const TControlPageWidgets& v = Control;
    const TCommsPageWidgets& c = Comms;
    // Each row holds a list, the zero-based entry to select and the handler that applies it. The
    // rows run in the order the header promises.
    const std::tuple<QComboBox*, int, void (H::*)()> starts[] = {
        {v.VelocityXScaleComboBox, 2, &H::VelocityXScaleComboBoxChange},
        {v.RefVelocityScaleComboBox, 5, &H::RefVelocityScaleComboBoxChange},
        {v.VelocityScaleComboBox, 5, &H::VelocityScaleComboBoxChange},
        {v.PositionXScaleComboBox, 2, &H::PositionXScaleComboBoxChange},
        {v.RefPositionScaleComboBox, 9, &H::RefPositionScaleComboBoxChange},
        {v.PositionScaleComboBox, 9, &H::PositionScaleComboBoxChange},
        {c.CommsXScaleComboBox, 2, &H::CommsXScaleComboBoxChange},
        {c.Comms1ScaleComboBox, 3, &H::Comms1ScaleComboBoxChange},
        {c.Comms2ScaleComboBox, 3, &H::Comms2ScaleComboBoxChange},
    };
    for (const auto& [list, index, handler] : starts) {
        // The selection must come first, because the handler reads it back from the list.
        // Selecting from code does not emit activated, hence the direct call that follows. For the
        // first row, entry 2 is selected, then VelocityXScaleComboBoxChange turns index 2 into a
        // point count for the velocity graph.
        list->setCurrentIndex(index);
        (this->*handler)();
    }
}

void TGraphScaleHandlers::VelocityXScaleComboBoxChange() {
    VelocityPointCount = PointCountOf(Control.VelocityXScaleComboBox);
    C.Station.Acquisition.VelocityGraph().SetPointCount(VelocityPointCount);
}

void TGraphScaleHandlers::RefVelocityScaleComboBoxChange() {
    VelocityRefScale = TraceScaleOf(Control.RefVelocityScaleComboBox);
    // The field keeps the scale as a double, while the graph gets it cut to a whole number; the
    // other trace handlers do the same.
    C.Station.Acquisition.VelocityGraph().SetTrace1Scale(static_cast<int>(VelocityRefScale));
}

void TGraphScaleHandlers::VelocityScaleComboBoxChange() {
    VelocityScale = TraceScaleOf(Control.VelocityScaleComboBox);
    C.Station.Acquisition.VelocityGraph().SetTrace2Scale(static_cast<int>(VelocityScale));
}

void TGraphScaleHandlers::PositionXScaleComboBoxChange() {
    PositionPointCount = PointCountOf(Control.PositionXScaleComboBox);
    C.Station.Acquisition.PositionGraph().SetPointCount(PositionPointCount);
}

void TGraphScaleHandlers::RefPositionScaleComboBoxChange() {
    PositionRefScale = TraceScaleOf(Control.RefPositionScaleComboBox);
    C.Station.Acquisition.PositionGraph().SetTrace1Scale(static_cast<int>(PositionRefScale));
}

void TGraphScaleHandlers::PositionScaleComboBoxChange() {
    PositionScale = TraceScaleOf(Control.PositionScaleComboBox);
    C.Station.Acquisition.PositionGraph().SetTrace2Scale(static_cast<int>(PositionScale));
}

void TGraphScaleHandlers::CommsXScaleComboBoxChange() {
    CommsPointCount = PointCountOf(Comms.CommsXScaleComboBox);
    C.Station.Acquisition.CommsGraph().SetPointCount(CommsPointCount);
    // The new point count has to be set before this redraw for the chart to show it. Only this
    // handler asks for a redraw itself.
    C.Station.Acquisition.RedrawCommsGraph();
}

void TGraphScaleHandlers::Comms1ScaleComboBoxChange() {
    Comms1Scale = TraceScaleOf(Comms.Comms1ScaleComboBox);
    C.Station.Acquisition.CommsGraph().SetTrace1Scale(static_cast<int>(Comms1Scale));
}

void TGraphScaleHandlers::Comms2ScaleComboBoxChange() {
    Comms2Scale = TraceScaleOf(Comms.Comms2ScaleComboBox);
    C.Station.Acquisition.CommsGraph().SetTrace2Scale(static_cast<int>(Comms2Scale));
}
