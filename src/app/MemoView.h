#pragma once

// The acquisition memo on screen: a plain text box showing the core's memo lines. Changes are
// shown at most once per frame, whatever the sample rate; the view follows the newest line
// unless the operator has scrolled up to read; what the operator types becomes the memo.

#include <QObject>
#include <QTimer>

class QPlainTextEdit;
class TMemoLines;

class TMemoView : public QObject {
    Q_OBJECT
public:
    static constexpr int FrameIntervalMs = 16;

    TMemoView(TMemoLines& lines, QPlainTextEdit* edit, QObject* parent = nullptr);

    // Shows the lines now (also done by the frame timer).
    void Show();

private:
    TMemoLines& Lines;
    QPlainTextEdit* Edit;
    QTimer Frame;
    bool Showing = false;  // the text changes from here, not from the operator
};
