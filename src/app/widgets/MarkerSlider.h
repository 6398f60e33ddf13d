#pragma once

// A horizontal slider that also shows marks along its groove: the markers of a replayed
// session, where they fall in its time.

#include <QSlider>
#include <vector>

class TMarkerSlider : public QSlider {
    Q_OBJECT
public:
    explicit TMarkerSlider(QWidget* parent = nullptr);

    // The slider values the marks stand at.
    void SetMarks(std::vector<int> values);
    const std::vector<int>& Marks() const { return Values; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> Values;
};
