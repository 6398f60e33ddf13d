#pragma once

// The Runs window's overlay: the chosen runs on one time axis, each aligned at its step and in
// its own colour, its reference dashed and its actual solid, with a legend; two cursors, A and
// B. Zoom with the wheel or a rubber band (drag with the left button), pan with the middle
// button or Shift and the left button, reset with a double click. Keys: Left and Right move
// cursor A one sample (with Shift cursor B), + and - zoom, Ctrl and the arrows pan, Home
// resets the view.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <vector>

#include "tuning/RunOverlay.h"

class QRubberBand;

class TRunsChart : public QWidget {
    Q_OBJECT
public:
    static constexpr size_t SmoothRuns = 8;

    explicit TRunsChart(QWidget* parent = nullptr);
    ~TRunsChart() override;

    // The runs shown, in legend order; the view is reset when none was shown before.
    void SetRuns(std::vector<TRun> runs);
    const std::vector<TRun>& Runs() const { return Shown; }
    // The predicted positions of the runs shown, in the same order, drawn dotted in each
    // run's colour; an empty trace draws nothing.
    void SetPredictions(std::vector<std::vector<double>> predicted);
    const std::vector<std::vector<double>>& Predictions() const { return Predicted; }
    // The colour of the run at `index` of the legend.
    static QColor RunColor(size_t index);

    // The view back to every sample of every run.
    void ResetView();
    // Cursor 0 (A) or 1 (B) at this time, in milliseconds from the steps.
    void SetCursor(int cursor, double timeMs);
    double Cursor(int cursor) const { return Cursors[cursor]; }
    // The cursors' readout (CursorReadout).
    std::string Readout() const;

    // The visible window of the axes.
    struct TView {
        double FirstMs, LastMs, Low, High;
    };
    TView View() const { return Window; }

signals:
    void CursorsMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF PlotArea() const;
    QPointF ToPixel(double ms, double value) const;
    double MsAt(double x) const;
    double ValueAt(double y) const;
    // Zooms by `factor` (below 1: in) around the point at pixel `centre`.
    void Zoom(double factor, QPointF centre);
    void Pan(double dxPixels, double dyPixels);
    // The view changed: the grid and traces are drawn again at the next paint.
    void Redraw();
    // The grid and the traces, which change only with the runs, the view or the size; smoothed
    // for up to SmoothRuns runs (a smoothed trace costs about three plain ones, and 20 runs
    // smoothed would take longer than a frame).
    void RenderTraces();
    void DrawGrid(class QPainter& painter, const QRectF& area) const;
    void DrawLegend(class QPainter& painter, const QRectF& area) const;
    std::vector<const TRun*> RunPointers() const;

    std::vector<TRun> Shown;
    std::vector<std::vector<double>> Predicted;
    QImage Traces;  // the grid and the traces as last rendered
    bool TracesStale = true;
    TView Window{-100, 900, -1, 1};
    double Cursors[2] = {0, 100};
    QRubberBand* Band;
    QPoint PressAt;
    QPoint LastMove;
    enum class TDrag { None, Band, Pan } Drag = TDrag::None;
};
