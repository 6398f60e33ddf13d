#pragma once

// The acquisition memo on screen: a plain text box showing the core's memo lines. Changes are
// shown at most once per frame, whatever the sample rate, and only what changed is edited (the
// lines that left the front, the lines written at the end), so a frame costs the few lines it
// brings, not the whole text. The view follows the newest line unless the operator has
// scrolled up to read; what the operator types becomes the memo.

#include <QObject>

#include "graph/MemoLines.h"

class QPlainTextEdit;

class TMemoView : public QObject {
    Q_OBJECT
public:
    TMemoView(TMemoLines& lines, QPlainTextEdit* edit, QObject* parent = nullptr);

    // Shows the lines now (also done before every frame).
    void Show();

private:
    // Edits the text shown into the lines' text; false when that takes the whole text anew.
    bool ShowChanges();

    TMemoLines& Lines;
    QPlainTextEdit* Edit;
    TMemoLines::TMark Shown{~uint64_t(0), 0, 0};  // what the box shows; none at first
    bool Showing = false;  // the text changes from here, not from the operator
};
