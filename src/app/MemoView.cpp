#include "app/MemoView.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "app/FramePacer.h"

TMemoView::TMemoView(TMemoLines& lines, QPlainTextEdit* edit, QObject* parent)
    : QObject(parent), Lines(lines), Edit(edit) {
    // Thousands of changes a second would grow an undo history without bound.
    Edit->document()->setUndoRedoEnabled(false);
    Frame.setSingleShot(true);
    Frame.setInterval(TFramePacer::FrameIntervalMs);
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
    if (Lines.Mark() == Shown) {
        return;
    }
    QScrollBar* bar = Edit->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    const int scrolledTo = bar->value();
    Showing = true;
    if (!ShowChanges()) {
        Edit->setPlainText(Lines.Text());
    }
    Shown = Lines.Mark();
    Showing = false;
    bar->setValue(following ? bar->maximum() : scrolledTo);
}

bool TMemoView::ShowChanges() {
    const TMemoLines::TMark now = Lines.Mark();
    if (now.Generation != Shown.Generation || now.First < Shown.First || now.First >= Shown.End) {
        return false;
    }
    QTextCursor cursor(Edit->document());
    cursor.beginEditBlock();
    if (now.First > Shown.First) {
        // Every shown line ends with a break, so each is one block.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                            int(now.First - Shown.First));
        cursor.removeSelectedText();
    }
    if (now.End > Shown.End) {
        QString written;
        for (uint64_t number = Shown.End; number < now.End; ++number) {
            written += Lines.Line(number);
            written += QLatin1Char('\n');
        }
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(written);
    }
    cursor.endEditBlock();
    return true;
}
