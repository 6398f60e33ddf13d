#include "app/widgets/MemoView.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/widgets/FramePacer.h"

TMemoView::TMemoView(TMemoLines& lines, QPlainTextEdit* edit, QObject* parent)
    : QObject(parent), Lines(lines), Edit(edit) {
    // Thousands of changes a second would grow an undo history without bound.
    Edit->document()->setUndoRedoEnabled(false);
    TFramePacer* pacer = TFramePacer::Of(Edit);
    connect(pacer, &TFramePacer::FrameDue, this, &TMemoView::ShowFrame);
    connect(&Lines, &TMemoLines::Changed, pacer, &TFramePacer::RequestFrame);
    connect(Edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!Showing) {
            // The box holds the operator's text, which is now the memo's: nothing to show.
            Lines.SetText(Edit->toPlainText());
            Shown = Lines.Mark();
            OnScreen = Shown;
            Tail.Forget();
        }
    });
    CatchUp.setSingleShot(true);
    CatchUp.setInterval(QuietMs);
    connect(&CatchUp, &QTimer::timeout, this, &TMemoView::Show);
    Edit->installEventFilter(this);
    Edit->viewport()->installEventFilter(this);
    Edit->verticalScrollBar()->installEventFilter(this);
    Edit->horizontalScrollBar()->installEventFilter(this);
}

void TMemoView::ShowFrame() {
    if (Lines.Mark() == OnScreen) {
        return;
    }
    if (!CanDraw() || (TextBehind() && Behind.hasExpired(MaxLagMs))) {
        Show();
        return;
    }
    if (!TextBehind()) {
        Behind.start();
    }
    OnScreen = Lines.Mark();
    Edit->viewport()->update();
    CatchUp.start();
}

bool TMemoView::CanDraw() const {
    const TMemoLines::TMark now = Lines.Mark();
    return now.Generation == Shown.Generation && now.First >= Shown.First && now.End >= Shown.End &&
           !Edit->hasFocus() && !Edit->textCursor().hasSelection() && Tail.Fits(*Edit, Lines);
}

void TMemoView::Show() {
    CatchUp.stop();
    if (Lines.Mark() == Shown) {
        OnScreen = Shown;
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
    OnScreen = Shown;
    Showing = false;
    bar->setValue(following ? bar->maximum() : scrolledTo);
    if (following) {
        Tail.Measure(*Edit, Lines);
    } else {
        Tail.Forget();
    }
}

// Anything that reaches for the box (to scroll, select, type or drop) while its text is behind
// the lines, drawn ahead or not yet shown, first brings its text up to date, so a key edits the
// memo's text and not an older one. While lines are drawn ahead, the viewport is painted from
// them, and a change of the box's size or font that they no longer fit shows the text.
bool TMemoView::eventFilter(QObject* watched, QEvent* event) {
    if (Lines.Mark() == Shown) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Paint:
            // Lines may have gone since the frame (an emptied memo, a window uncovered before
            // the next frame): then the box paints its text until the frame shows them.
            if (watched == Edit->viewport() && TextBehind() && CanDraw()) {
                QPainter painter(Edit->viewport());
                Tail.Paint(painter, *Edit, Lines);
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::FocusIn:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
            Show();
            break;
        case QEvent::Resize:
        case QEvent::FontChange:
            if (TextBehind() && !Tail.Fits(*Edit, Lines)) {
                Show();
            }
            break;
        default:
            break;
    }
    return false;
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
