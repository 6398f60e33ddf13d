#include "graph/MyGraph.h"

#include "graph/SampleLine.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Real to integer, truncating toward zero. Coordinates far beyond the image are held at a
// million pixels, where the conversion stays defined; they are off the image either way.
int Truncate(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -1e6, 1e6));
}

QColor ColorOf(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

TMyGraph::TMyGraph(const GraphSettings& settings)
    : SamplePeriod(settings.SamplePeriod), Image(settings.Image), Memo(settings.Memo) {
    Image->Graph = this;
    SetPointCount(static_cast<int>(settings.PointCount));
    // The first grid's zero line needs origins and pixel scales before the window sets the
    // trace scales: one unit per division puts it on the middle row.
    UpdateScales();
    std::fill(std::begin(Trace1Samples), std::end(Trace1Samples), 0.0);
    std::fill(std::begin(Trace2Samples), std::end(Trace2Samples), 0.0);
    WriteIndex = 0;
    TriggerState = Armed;
    TriggerLevel = 0;
    Trace1Low = 0;
    Trace1High = 0;
    Trace1Color = settings.Trace1Color;
    Trace2Color = settings.Trace2Color;
    DrawGrid(true);
}

TMyGraph::~TMyGraph() {
    if (Image->Graph == this) {
        Image->Graph = nullptr;
    }
}

// N stays inside the 251-entry rings whatever the caller asks for.
void TMyGraph::SetPointCount(int n) {
    SettledPoints(0);  // the roll steps so far moved the points below the old count
    PointCount = std::clamp(n, 2, Capacity);
    TimeSpan = (PointCount - 1) * SamplePeriod;
    XPixelsPerSecond = (Width() - 1) / TimeSpan;
    for (int i = 0; i < Capacity; ++i) {
        Columns[i] = PointX(i);
    }
    Memo->Clear();
}

void TMyGraph::SetTrace1Scale(int unitsPerDivision) {
    Trace1Scale = unitsPerDivision;
    UpdateScales();
}

void TMyGraph::SetTrace2Scale(int unitsPerDivision) {
    Trace2Scale = unitsPerDivision;
    UpdateScales();
}

// Four divisions up and down: the trigger's envelope starts there, and the traces' origins.
void TMyGraph::SpanScales() {
    Trace1Low = -4 * Trace1Scale;
    Trace1High = 4 * Trace1Scale;
    Trace2Low = -4 * Trace2Scale;
    Trace2High = 4 * Trace2Scale;
}

void TMyGraph::UpdateScales() {
    SpanScales();
    const int h = Height();
    Trace1PixelsPerUnit = Trace1High != Trace1Low ? h / (Trace1High - Trace1Low) : h * 0.03125;
    Trace2PixelsPerUnit = Trace2High != Trace2Low ? h / (Trace2High - Trace2Low) : h * 0.03125;
    XOrigin = 0;
    Trace1Origin = Trace1Low;
    Trace2Origin = Trace2Low;
}

void TMyGraph::DrawGrid(bool grid) {
    PendingGrid = grid;
    PendingZeroY = Trace1Y(0);
    PendingZeroX0 = Truncate((0 - XOrigin) * XPixelsPerSecond);
    // The constant 251 rather than N: the line always reaches the right edge.
    PendingZeroX1 = Truncate((Capacity * SamplePeriod - XOrigin) * XPixelsPerSecond);
    PendingPoints = 0;
    PendingRolls = 0;
    RenderPending = true;
    Image->CanvasChanged();
}

void TMyGraph::PutTrace1Sample(int value) {
    Trace1Samples[WriteIndex] = value;
}

void TMyGraph::PutTrace2Sample(int value) {
    Trace2Samples[WriteIndex] = value;
    ++WriteIndex;
    if (WriteIndex >= PointCount) {
        WriteIndex = 0;
    }
}

void TMyGraph::UpdateTrigger() {
    const double v = Trace1Samples[WriteIndex];
    if (v > Trace1High) {
        Trace1High = v;
    } else if (v < Trace1Low) {
        Trace1Low = v;
    }
    TriggerLevel = (Trace1Low + Trace1High) * 0.5;
    if (TriggerState == Armed) {
        PreviousIndex = (WriteIndex + PointCount - 1) % PointCount;
        if (Trace1Samples[PreviousIndex] < TriggerLevel && v >= TriggerLevel) {
            TriggerState = Capturing;
            TriggerIndex = WriteIndex;
        }
    } else if (TriggerState == Capturing) {
        if ((PointCount * 9 / 10 + TriggerIndex) % PointCount == WriteIndex) {
            TriggerState = Complete;
            Trace1Low *= 0.5;
            Trace1High *= 0.5;
        }
    }
}

void TMyGraph::ShowTriggeredFrame(bool grid) {
    if (TriggerState == Complete) {
        DrawFrame(WriteIndex, grid);
    }
}

void TMyGraph::RollFrame(bool grid) {
    const int rolls = PendingRolls;
    DrawGrid(grid);
    PendingRolls = rolls + 1;
    const int n = PointCount;
    const int k = (WriteIndex + n - 1) % n;
    RolledHeights[0][NextRolled] = Trace1Y(Trace1Samples[k]);
    RolledHeights[1][NextRolled] = Trace2Y(Trace2Samples[k]);
    NextRolled = (NextRolled + 1) % Capacity;
    UnsettledRolls = std::min(UnsettledRolls + 1, Capacity);
    Memo->RollSamples(Trace1Samples[k], Trace2Samples[k], n);
    DrawTraces();
}

// The memo is emptied and gets one line per point; it is rewritten in one step.
void TMyGraph::DrawFrame(int start, bool grid) {
    DrawGrid(grid);
    const int n = PointCount;
    QStringList lines;
    lines.reserve(n);
    UnsettledRolls = 0;  // every point they moved is drawn anew
    for (int i = 0; i < n; ++i) {
        const int k = ((start + i) % n + n) % n;
        Points[0][i] = QPoint(Columns[i], Trace1Y(Trace1Samples[k]));
        Points[1][i] = QPoint(Columns[i], Trace2Y(Trace2Samples[k]));
        lines.append(SampleLine(Trace1Samples[k], Trace2Samples[k]));
    }
    Memo->ReplaceLines(lines);
    DrawTraces();
    TriggerState = Armed;
}

void TMyGraph::ClearSamples(bool grid) {
    std::fill(std::begin(Trace1Samples), std::end(Trace1Samples), 0.0);
    std::fill(std::begin(Trace2Samples), std::end(Trace2Samples), 0.0);
    for (QPoint* points : Points) {
        std::fill(points, points + Capacity, QPoint());
    }
    UnsettledRolls = 0;
    WriteIndex = PreviousIndex = TriggerIndex = 0;
    TriggerState = Armed;
    TriggerLevel = 0;
    // As after the scales were set on the new graph: the trigger's envelope starts from them
    // (zero, the first rise of a replay moved back in time was taken for a step).
    SpanScales();
    DrawGrid(grid);
}

void TMyGraph::ArmTrigger() {
    TriggerState = Armed;
}

int TMyGraph::PointX(int i) const {
    return Truncate((i * SamplePeriod - XOrigin) * XPixelsPerSecond);
}

// Point i of n after the steps: of the heights there before them followed by those they
// brought, the last n.
const QPoint* TMyGraph::SettledPoints(int trace) const {
    if (UnsettledRolls > 0) {
        const int n = PointCount;
        const int kept = std::max(0, n - UnsettledRolls);
        for (int t = 0; t < 2; ++t) {
            QPoint* points = Points[t];
            for (int i = 0; i < kept; ++i) {
                points[i] = QPoint(Columns[i], points[i + UnsettledRolls].y());
            }
            for (int i = kept; i < n; ++i) {
                const int rolled = (NextRolled - (n - i) + Capacity) % Capacity;
                points[i] = QPoint(Columns[i], RolledHeights[t][rolled]);
            }
        }
        UnsettledRolls = 0;
    }
    return Points[trace];
}

int TMyGraph::Trace1Y(double value) {
    return Truncate(Height() - (value - Trace1Origin) * Trace1PixelsPerUnit);
}

int TMyGraph::Trace2Y(double value) {
    return Truncate(Height() - (value - Trace2Origin) * Trace2PixelsPerUnit);
}

// Both polylines over the grid just recorded; trace 2 lies over trace 1.
void TMyGraph::DrawTraces() {
    PendingPoints = PointCount;
}

QRect TMyGraph::Render() {
    if (!RenderPending) {
        return {};
    }
    RenderPending = false;
    TGraphDraw draw;
    draw.Grid = PendingGrid;
    draw.ZeroY = PendingZeroY;
    draw.ZeroX0 = PendingZeroX0;
    draw.ZeroX1 = PendingZeroX1;
    draw.Trace1 = SettledPoints(0);
    draw.Trace2 = SettledPoints(1);
    draw.Points = PendingPoints;
    draw.Trace1Colour = ColorOf(Trace1Color);
    draw.Trace2Colour = ColorOf(Trace2Color);
    return Raster.Render(Image->Pixels(), draw, std::exchange(PendingRolls, 0));
}
