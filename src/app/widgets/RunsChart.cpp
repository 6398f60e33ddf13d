/*
 * Draws runs over a shared time axis with a grid, a legend and two cursors, and turns mouse and
 * keyboard input into changes of the view or the cursors. Window holds the visible range in axis
 * units; ToPixel maps it onto PlotArea, and MsAt and ValueAt map back. The grid and traces are
 * rendered into the image Traces and reused between paints, while the cursors, frame and legend
 * are painted over it. Redraw marks that image stale, and paintEvent renders it again when needed.
 * A mouse gesture runs from press through move to release, with Drag telling what it does.
 */
#include "app/widgets/RunsChart.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr double LeftMargin = 60, RightMargin = 12, TopMargin = 10, BottomMargin = 30;

// A step of 1, 2 or 5 times a power of ten giving about `count` divisions of `span`.
double NiceStep(double span, int count) {
    // The step is rounded up, so there are about `count` divisions or fewer: a span of 2 in 8
    // gives raw 0.25 and power 0.1, hence a step of 0.5 and four divisions. The span must be above
    // zero, as the logarithm has no finite value otherwise.
    const double raw = span / count;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (raw <= m * power) {
            return m * power;
        }
    }
    // Reached when raw is above 5 times the power: a raw step of 7 becomes 10.
    return 10 * power;
}
}  // namespace

TRunsChart::TRunsChart(QWidget* parent)
    : QWidget(parent), Band(new QRubberBand(QRubberBand::Rectangle, this)) {
    setObjectName(QStringLiteral("RunsChart"));
    setAccessibleName(QStringLiteral("Overlay of the selected runs"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(400, 240);
    setAutoFillBackground(false);
}

TRunsChart::~TRunsChart() = default;

QColor TRunsChart::RunColor(size_t index) {
    static const QColor colors[] = {
        QColor(0, 114, 178), QColor(213, 94, 0),   QColor(0, 158, 115), QColor(204, 121, 167),
        QColor(230, 159, 0), QColor(86, 180, 233), QColor(120, 60, 20), QColor(90, 90, 90),
    };
    // Colours repeat after the eighth, so run 8 looks like run 0.
    return colors[index % std::size(colors)];
}

void TRunsChart::SetPredictions(std::vector<std::vector<double>> predicted) {
    // Matched to the runs by position, so the list must be in the order given to SetRuns. It may
    // be shorter; runs beyond its end get no dotted trace.
    Predicted = std::move(predicted);
    Redraw();
}

void TRunsChart::SetRuns(std::vector<TRun> runs) {
    const bool wasEmpty = Shown.empty();
    Shown = std::move(runs);
    // A view the user has zoomed stays as it is while runs are added or removed; it is fitted only
    // when the chart was empty before.
    if (wasEmpty) {
        ResetView();
    }
    // The cursors have not moved, but the readout depends on the runs too, so listeners must fetch
    // it again.
    emit CursorsMoved();
    Redraw();
}

// The pointers lead into Shown and are good only until SetRuns replaces it, so use them at once
// and don't store them.
std::vector<const TRun*> TRunsChart::RunPointers() const {
    std::vector<const TRun*> runs;
    for (const TRun& run : Shown) {
        runs.push_back(&run);
    }
    return runs;
}

void TRunsChart::ResetView() {
    const std::vector<const TRun*> runs = RunPointers();
    const TOverlayExtent e = OverlayExtent(runs);
    // Five percent of room above and below keeps the extremes off the frame: values from -2 to 18
    // are shown from -3 to 19. Time gets no margin.
    const double margin = (e.High - e.Low) * 0.05;
    Window = {e.FirstMs, e.LastMs, e.Low - margin, e.High + margin};
    Redraw();
}

void TRunsChart::SetCursor(int cursor, double timeMs) {
    // The index is not checked: it must be 0 or 1. A plain update() is enough here, because the
    // cursors are painted over the kept image and are not part of it.
    Cursors[cursor] = timeMs;
    emit CursorsMoved();
    update();
}

std::string TRunsChart::Readout() const {
    return CursorReadout(RunPointers(), Cursors[0], Cursors[1]);
}

QRectF TRunsChart::PlotArea() const {
    // The margins hold the value labels on the left and the time labels and caption below. At the
    // minimum size of 400 by 240 the plot is 328 by 200 pixels.
    return QRectF(LeftMargin, TopMargin, width() - LeftMargin - RightMargin,
                  height() - TopMargin - BottomMargin);
}

QPointF TRunsChart::ToPixel(double ms, double value) const {
    const QRectF a = PlotArea();
    // Pixel y grows downward, so values are measured up from the bottom edge. With the initial
    // window and a plot of 328 by 200, 400 ms at value 0 lands at x = 60 + 0.5 * 328 = 224 and y =
    // 210 - 0.5 * 200 = 110. Both spans of the window must differ from zero.
    return {a.left() + (ms - Window.FirstMs) / (Window.LastMs - Window.FirstMs) * a.width(),
            a.bottom() - (value - Window.Low) / (Window.High - Window.Low) * a.height()};
}

double TRunsChart::MsAt(double x) const {
    const QRectF a = PlotArea();
    return Window.FirstMs + (x - a.left()) / a.width() * (Window.LastMs - Window.FirstMs);
}

double TRunsChart::ValueAt(double y) const {
    const QRectF a = PlotArea();
    return Window.Low + (a.bottom() - y) / a.height() * (Window.High - Window.Low);
}

void TRunsChart::Zoom(double factor, QPointF centre) {
    const double ms = MsAt(centre.x());
    const double value = ValueAt(centre.y());
    // Every edge keeps its direction from the centre and has its distance scaled, so the point
    // under the centre stays put. Zooming -100 to 900 ms by 0.8 around 400 gives 0 to 800.
    Window = {ms + (Window.FirstMs - ms) * factor, ms + (Window.LastMs - ms) * factor,
              value + (Window.Low - value) * factor, value + (Window.High - value) * factor};
    Redraw();
}

void TRunsChart::Pan(double dxPixels, double dyPixels) {
    const QRectF a = PlotArea();
    // Pixels become axis units by the share of the plot they cover: on 328 pixels for 1000 ms, a
    // dx of 32.8 moves the time window 100 ms earlier. The signs differ because pixel y runs
    // against the value axis.
    const double dms = -dxPixels / a.width() * (Window.LastMs - Window.FirstMs);
    const double dvalue = dyPixels / a.height() * (Window.High - Window.Low);
    Window = {Window.FirstMs + dms, Window.LastMs + dms, Window.Low + dvalue, Window.High + dvalue};
    update();
}

void TRunsChart::DrawGrid(QPainter& painter, const QRectF& area) const {
    painter.setPen(QColor(225, 225, 225));
    const QColor text = palette().color(QPalette::WindowText);
    const double msStep = NiceStep(Window.LastMs - Window.FirstMs, 10);
    // Starts at the first multiple of the step inside the window, so lines sit on round numbers
    // whatever the view: from -130 with a step of 100 the first line is at -100.
    for (double ms = std::ceil(Window.FirstMs / msStep) * msStep; ms <= Window.LastMs;
         ms += msStep) {
        // Only x is taken from the result, so the value passed does not matter; the lines for
        // values below do the same with the time.
        const double x = ToPixel(ms, 0).x();
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(text);
        painter.drawText(QRectF(x - 40, area.bottom() + 2, 80, 14), Qt::AlignHCenter,
                         QString::number(ms, 'g', 6));
    }
    const double valueStep = NiceStep(Window.High - Window.Low, 8);
    for (double v = std::ceil(Window.Low / valueStep) * valueStep; v <= Window.High;
         v += valueStep) {
        const double y = ToPixel(0, v).y();
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        painter.drawText(QRectF(0, y - 7, LeftMargin - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(v, 'g', 6));
    }
    painter.drawText(QRectF(area.left(), area.bottom() + 15, area.width(), 14), Qt::AlignHCenter,
                     QStringLiteral("ms from the step"));
}

void TRunsChart::DrawLegend(QPainter& painter, const QRectF& area) const {
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    const bool predicted = std::any_of(Predicted.begin(), Predicted.end(),
                                       [](const std::vector<double>& p) { return !p.empty(); });
    const QString key =
        predicted ? QStringLiteral("- - reference, --- actual, \u00B7\u00B7\u00B7 predicted")
                  : QStringLiteral("- - reference, --- actual");
    // The box is as wide as its widest line, where a run's name needs 28 pixels more for its
    // colour sample, but is capped to the plot; names that no longer fit are elided below.
    int width = metrics.horizontalAdvance(key);
    for (const TRun& run : Shown) {
        width =
            std::max(width, metrics.horizontalAdvance(QString::fromStdString(RunName(run))) + 28);
    }
    width = std::min(width + 12, int(area.width()) - 8);
    const QRectF box(area.right() - width - 4, area.top() + 4, width,
                     line * double(Shown.size() + 1) + 8);
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    double y = box.top() + 4;
    for (size_t i = 0; i < Shown.size(); ++i) {
        painter.setPen(QPen(RunColor(i), 2));
        painter.drawLine(QPointF(box.left() + 6, y + line / 2.0),
                         QPointF(box.left() + 24, y + line / 2.0));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(box.left() + 28, y, box.width() - 32, line),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(QString::fromStdString(RunName(Shown[i])),
                                            Qt::ElideRight, int(box.width()) - 32));
        y += line;
    }
    painter.drawText(QRectF(box.left() + 6, y, box.width() - 8, line),
                     Qt::AlignLeft | Qt::AlignVCenter, key);
}

void TRunsChart::Redraw() {
    TracesStale = true;
    update();
}

void TRunsChart::resizeEvent(QResizeEvent* event) {
    TracesStale = true;
    QWidget::resizeEvent(event);
}

void TRunsChart::RenderTraces() {
    const qreal ratio = devicePixelRatioF();
    // The image has one pixel for each device pixel, while the ratio set on it lets the painter
    // keep using widget coordinates. At a ratio of 2, a 400 by 240 widget gets an 800 by 480
    // image.
    Traces = QImage(size() * ratio, QImage::Format_RGB32);
    Traces.setDevicePixelRatio(ratio);
    QPainter painter(&Traces);
    painter.fillRect(rect(), Qt::white);
    const QRectF area = PlotArea();
    DrawGrid(painter, area);
    // Set after the grid, whose labels lie outside the plot and would be cut off. The traces need
    // it, since a zoomed view leaves samples beyond the edges.
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, Shown.size() <= SmoothRuns);
    for (size_t i = 0; i < Shown.size(); ++i) {
        const TRun& run = Shown[i];
        const std::vector<double> times = RunTimesMs(run);
        for (const bool actual : {false, true}) {
            const std::vector<double>& trace = actual ? run.Actual : run.Reference;
            QPolygonF line;
            line.reserve(qsizetype(trace.size()));
            for (size_t k = 0; k < trace.size(); ++k) {
                // The time is read without a bounds check, so RunTimesMs must give a time for
                // every sample of both traces.
                line << ToPixel(times[k], trace[k]);
            }
            painter.setPen(QPen(RunColor(i), 2, actual ? Qt::SolidLine : Qt::DashLine));
            painter.drawPolyline(line);
        }
        if (i < Predicted.size() && !Predicted[i].empty()) {
            QPolygonF line;
            // A prediction may differ in length from the run, so drawing stops at the shorter of
            // the two.
            for (size_t k = 0; k < Predicted[i].size() && k < times.size(); ++k) {
                line << ToPixel(times[k], Predicted[i][k]);
            }
            painter.setPen(QPen(RunColor(i), 2, Qt::DotLine));
            painter.drawPolyline(line);
        }
    }
    TracesStale = false;
}

void TRunsChart::paintEvent(QPaintEvent*) {
    // The size test also catches a change of the pixel ratio, as when the window moves to a screen
    // with another scale, which need not bring a resize event.
    if (TracesStale || Traces.size() != size() * devicePixelRatioF()) {
        RenderTraces();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, Traces);
    const QRectF area = PlotArea();
    painter.setClipRect(area);
    const char* const names[] = {"A", "B"};
    for (int c = 0; c < 2; ++c) {
        const double x = ToPixel(Cursors[c], 0).x();
        painter.setPen(QPen(c == 0 ? QColor(40, 40, 40) : QColor(120, 0, 160), 1));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.drawText(QPointF(x + 3, area.bottom() - 4), QString::fromLatin1(names[c]));
    }
    // The frame runs along the edge of the clip and would lose part of its line with clipping on.
    painter.setClipping(false);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(area);
    if (!Shown.empty()) {
        DrawLegend(painter, area);
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Select runs in the table"));
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TRunsChart::mousePressEvent(QMouseEvent* event) {
    // PressAt stays fixed as one corner of the band, while LastMove follows the pointer so that
    // panning gets the distance since the previous event.
    PressAt = LastMove = event->position().toPoint();
    const bool pan = event->button() == Qt::MiddleButton ||
                     (event->button() == Qt::LeftButton && event->modifiers() & Qt::ShiftModifier);
    if (pan) {
        Drag = TDrag::Pan;
    } else if (event->button() == Qt::LeftButton) {
        Drag = TDrag::Band;
        Band->setGeometry(QRect(PressAt, QSize()));
        Band->show();
    } else if (event->button() == Qt::RightButton) {
        SetCursor(1, MsAt(event->position().x()));
    }
}

void TRunsChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (Drag == TDrag::Pan) {
        // Pan takes a step, not the total distance, hence the difference from the last position.
        Pan(at.x() - LastMove.x(), at.y() - LastMove.y());
    } else if (Drag == TDrag::Band) {
        Band->setGeometry(QRect(PressAt, at).normalized());
    }
    LastMove = at;
}

void TRunsChart::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (Drag == TDrag::Band) {
        Band->hide();
        const QRect band = QRect(PressAt, at).normalized();
        // A press and release close together counts as a click: both sides must exceed 4 pixels,
        // so a drag 200 wide and 3 high places the cursor and does not zoom.
        if (band.width() > 4 && band.height() > 4) {
            // The four values are computed from the old Window before it is replaced. The band's
            // bottom edge gives the low value, as y grows downward.
            Window = {MsAt(band.left()), MsAt(band.right()), ValueAt(band.bottom()),
                      ValueAt(band.top())};
            Redraw();
        } else {
            SetCursor(0, MsAt(at.x()));  // a click places cursor A
        }
    }
    Drag = TDrag::None;
}

void TRunsChart::mouseDoubleClickEvent(QMouseEvent*) {
    // The first click of the pair has already placed cursor A by now. The second press arrives
    // here and not in mousePressEvent, so no drag begins and its release does nothing more.
    ResetView();
}

void TRunsChart::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a usual wheel. Fine wheels send less, and the power turns
    // that into a smaller zoom: 60 gives about 0.89. A notch up (0.8) and one down (1.25) cancel
    // out.
    const double steps = event->angleDelta().y() / 120.0;
    Zoom(std::pow(0.8, steps), event->position());
}

void TRunsChart::keyPressEvent(QKeyEvent* event) {
    const QRectF area = PlotArea();
    // The arrow keys step by the sample period of the first run, converted to milliseconds, or by
    // 4 ms while no run is shown.
    const double sample = Shown.empty() ? 4 : Shown.front().SamplePeriod * 1000;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int cursor = event->modifiers() & Qt::ShiftModifier ? 1 : 0;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const double sign = event->key() == Qt::Key_Left ? -1 : 1;
            // Ctrl with Left moves the window a tenth of its width to earlier times; the minus is
            // there because Pan takes the movement of a drag, which goes the other way.
            ctrl ? Pan(-sign * area.width() / 10, 0)
                 : SetCursor(cursor, Cursors[cursor] + sign * sample);
            break;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (ctrl) {
                Pan(0, (event->key() == Qt::Key_Up ? 1 : -1) * area.height() / 10);
            }
            break;
        case Qt::Key_Plus:
        // On many keyboards plus is the shifted equals key, so the key works without Shift too.
        case Qt::Key_Equal:
            Zoom(0.8, area.center());
            break;
        case Qt::Key_Minus:
            Zoom(1.25, area.center());
            break;
        case Qt::Key_Home:
            ResetView();
            break;
        default:
            QWidget::keyPressEvent(event);
            // Returns before accept() below, so the base class decides what becomes of a key not
            // handled here.
            return;
    }
    event->accept();
}
