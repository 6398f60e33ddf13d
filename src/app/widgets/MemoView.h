#pragma once

// The acquisition memo on screen: a plain text box showing the core's memo lines. Changes are
// shown at most once per frame, whatever the sample rate, and only what changed is edited (the
// lines that left the front, the lines written at the end), so a frame costs the few lines it
// brings, not the whole text. The view follows the newest line unless the operator has
// scrolled up to read; what the operator types becomes the memo.
//
// While lines stream in and the box, untouched, follows them, a frame draws the newest lines
// itself (TMemoTail) and the box's text catches up a few times a second, soon after the lines
// pause, and at once when the operator reaches for the box: its text (what a screen reader
// reads) may be a moment behind what is drawn.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "app/widgets/MemoTail.h"
#include "graph/MemoLines.h"

class QPlainTextEdit;

class TMemoView : public QObject {
    Q_OBJECT
public:
    // The box's text catches up this long after the last line drawn ahead of it
    static constexpr int QuietMs = 50;
    // and lags at most this long while lines keep coming.
    static constexpr int MaxLagMs = 200;

    TMemoView(TMemoLines& lines, QPlainTextEdit* edit, QObject* parent = nullptr);

    // Shows the lines now, the box's text included.
    void Show();
    // True while the box shows lines drawn ahead of its text.
    bool TextBehind() const { return OnScreen != Shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Once per frame: draws the newest lines ahead of the box's text, or shows them.
    void ShowFrame();
    // True when this frame's lines can be drawn without the box's text.
    bool CanDraw() const;
    // Edits the text shown into the lines' text; false when that takes the whole text anew.
    bool ShowChanges();

    TMemoLines& Lines;
    QPlainTextEdit* Edit;
    TMemoTail Tail;
    QTimer CatchUp;        // brings the box's text up to the lines drawn once they pause
    QElapsedTimer Behind;  // since the box's text fell behind
    TMemoLines::TMark Shown{~uint64_t(0), 0, 0};  // what the box's text holds; none at first
    TMemoLines::TMark OnScreen = Shown;           // what the box shows, drawn or as text
    bool Showing = false;  // the text changes from here, not from the operator
};
