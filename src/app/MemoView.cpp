#include "app/MemoView.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/FramePacer.h"

TMemoView::TMemoView(TMemoLines& lines, QPlainTextEdit* edit, QObject* parent)
    : QObject(parent), Lines(lines), Edit(edit) {
    // Thousands of changes a second would grow an undo history without bound.
    Edit->document()->setUndoRedoEnabled(false);
    TFramePacer* pacer = TFramePacer::Of(Edit);
    connect(pacer, &TFramePacer::FrameDue, this, &TMemoView::Show);
    connect(&Lines, &TMemoLines::Changed, pacer, &TFramePacer::RequestFrame);
    connect(Edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!Showing) {
            Lines.SetText(Edit->toPlainText());
        }
    });
}

void TMemoView::Show() {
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
    QTextDocument* document = Edit->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    if (now.First > Shown.First) {
        // Every shown line ends with a break, so each is one block. Found by number, not by
        // moving the cursor, which would lay out every block it passes.
        const QTextBlock kept = document->findBlockByNumber(int(now.First - Shown.First));
        cursor.setPosition(kept.position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (now.End > Shown.End) {
        QString written;
        for (uint64_t number = Shown.End; number < now.End; ++number) {
            written += Lines.Line(number);
            written += QLatin1Char('\n');
        }
        // Set, not moved: a move lays out the block it starts from.
        cursor.setPosition(document->characterCount() - 1);
        cursor.insertText(written);
    }
    cursor.endEditBlock();
    return true;
}
