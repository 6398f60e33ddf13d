#include "app/MemoView.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include "graph/MemoLines.h"

TMemoView::TMemoView(TMemoLines& lines, QPlainTextEdit* edit, QObject* parent)
    : QObject(parent), Lines(lines), Edit(edit) {
    // Thousands of changes a second would grow an undo history without bound.
    Edit->document()->setUndoRedoEnabled(false);
    Frame.setSingleShot(true);
    Frame.setInterval(FrameIntervalMs);
    connect(&Frame, &QTimer::timeout, this, &TMemoView::Show);
    connect(&Lines, &TMemoLines::Changed, this, [this] {
        if (!Frame.isActive()) {
            Frame.start();
        }
    });
    connect(Edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!Showing) {
            Lines.SetText(Edit->toPlainText());
        }
    });
}

void TMemoView::Show() {
    Frame.stop();
    QScrollBar* bar = Edit->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    const int scrolledTo = bar->value();
    Showing = true;
    Edit->setPlainText(Lines.Text());
    Showing = false;
    bar->setValue(following ? bar->maximum() : scrolledTo);
}
