#pragma once

// The two-trace oscilloscope strip chart: rings of up to 251 sample pairs, roll and triggered
// display, drawn on a TGraphSurface; every draw writes the plotted pairs to a TGraphMemo.

#include <QPoint>
#include <cstdint>

#include "graph/GraphRaster.h"
#include "graph/GraphSurface.h"

struct GraphSettings {
    TGraphSurface* Image = nullptr;
    TGraphMemo* Memo = nullptr;
    double SamplePeriod = 0;
    double PointCount = 251;
    uint32_t Trace1Color = 0;  // 0x00BBGGRR
    uint32_t Trace2Color = 0;
};

class TMyGraph {
public:
    static constexpr int Capacity = 251;
    enum { Armed = 0, Capturing = 1, Complete = 2 };

    explicit TMyGraph(const GraphSettings& settings);
    ~TMyGraph();
    TMyGraph(const TMyGraph&) = delete;
    TMyGraph& operator=(const TMyGraph&) = delete;

    void SetPointCount(int n);
    void SetTrace1Scale(int unitsPerDivision);
    void SetTrace2Scale(int unitsPerDivision);
    void DrawGrid(bool grid);
    void PutTrace1Sample(int value);
    void PutTrace2Sample(int value);
    void UpdateTrigger();
    void ShowTriggeredFrame(bool grid);
    void RollFrame(bool grid);
    void DrawFrame(int start, bool grid);
    void ArmTrigger();
    // Back to the samples, trace points and trigger of a new graph, and a bare grid: a replay
    // moved in time draws again from the start of its session.
    void ClearSamples(bool grid);

    // Rasterises the last draw onto the image if it is not there yet, and returns the part of
    // the image that changed (none when it was there). The image's view calls it (through
    // TGraphSurface) when it shows a frame, so a draw costs no pixels until it is shown.
    QRect Render();

    int32_t PointCount = 0;
    int32_t WriteIndex = 0;
    double SamplePeriod = 0;
    double TimeSpan = 0;
    double XOrigin = 0;
    double Trace1Origin = 0, Trace2Origin = 0;
    double XPixelsPerSecond = 0;
    double Trace1PixelsPerUnit = 0, Trace2PixelsPerUnit = 0;
    double Trace1Low = 0, Trace1High = 0;
    double Trace2Low = 0, Trace2High = 0;
    double Trace1Scale = 1, Trace2Scale = 1;  // one unit per division until set
    double TriggerLevel = 0;
    int32_t TriggerState = Armed;

    // The points of the last draw's traces, read as arrays (Trace1Points[i]). A roll step only
    // records the heights it brings; the points are worked out when they are read.
    class TPoints {
    public:
        const QPoint& operator[](int i) const { return Graph.SettledPoints(Trace)[i]; }

    private:
        friend class TMyGraph;
        TPoints(const TMyGraph& graph, int trace) : Graph(graph), Trace(trace) {}
        const TMyGraph& Graph;
        int Trace;
    };
    const TPoints Trace1Points{*this, 0};
    const TPoints Trace2Points{*this, 1};

    int32_t PreviousIndex = 0;
    int32_t TriggerIndex = 0;
    uint32_t Trace1Color = 0, Trace2Color = 0;
    TGraphSurface* Image = nullptr;
    TGraphMemo* Memo = nullptr;
    double Trace1Samples[Capacity] = {};
    double Trace2Samples[Capacity] = {};

private:
    void UpdateScales();
    void SpanScales();
    int Width() { return Image->Pixels().width(); }
    int Height() { return Image->Pixels().height(); }
    int PointX(int i) const;
    // Trace 1 or 2's points, once the roll steps since the last read are in them.
    const QPoint* SettledPoints(int trace) const;
    int Trace1Y(double value);
    int Trace2Y(double value);
    void DrawTraces();

    // The last draw, kept until Render puts it on the image. Every draw starts by clearing the
    // whole image, so the pixels after any run of draws are those of the last draw alone: its
    // grid flag, its zero line and its first PendingPoints trace points (which no later call
    // changes without drawing again).
    bool RenderPending = false;
    bool PendingGrid = false;
    int PendingZeroY = 0, PendingZeroX0 = 0, PendingZeroX1 = 0;
    int PendingPoints = 0;  // 0: a bare grid, no traces
    int PendingRolls = 0;   // roll steps since the last render, nothing else drawn between

    // Each roll step moves the heights of the first N points one point left and puts its own
    // last, N the point count. Points holds them as of the last read, RolledHeights a ring of
    // the heights each step since brought (the next at NextRolled); only the last N matter.
    // Every point below N lies on its column, Columns[i] (PointX(i)), which only a new point
    // count moves, and that settles the steps first.
    mutable QPoint Points[2][Capacity];
    mutable int UnsettledRolls = 0;  // at most Capacity
    int RolledHeights[2][Capacity] = {};
    int NextRolled = 0;
    int Columns[Capacity] = {};

public:
    TGraphRaster Raster;  // puts the draws on the image
};
