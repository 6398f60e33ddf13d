#include "graph/PlainTextMemo.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TPlainTextMemo::TPlainTextMemo(QPlainTextEdit* edit) : Edit(edit) {
    Edit->document()->setUndoRedoEnabled(false);
}

void TPlainTextMemo::Clear() {
    Edit->document()->clear();
}

// A line typed by the operator without a final line break is closed first, so the new line
// starts on its own.
void TPlainTextMemo::AppendLine(const QString& line) {
    QTextDocument* document = Edit->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (!document->lastBlock().text().isEmpty()) {
        cursor.insertBlock();
    }
    cursor.insertText(line);
    cursor.insertBlock();
    cursor.endEditBlock();
}

// The empty block after the last line break is no line.
int TPlainTextMemo::LineCount() const {
    const QTextDocument* document = Edit->document();
    return document->blockCount() - (document->lastBlock().text().isEmpty() ? 1 : 0);
}

void TPlainTextMemo::RemoveFirstLine() {
    QTextDocument* document = Edit->document();
    QTextCursor cursor(document);
    if (document->blockCount() > 1) {
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

void TPlainTextMemo::RollLine(const QString& line, int maxLines) {
    KeepNewestInView([&] {
        QTextCursor change(Edit->document());
        change.beginEditBlock();
        TGraphMemo::RollLine(line, maxLines);
        change.endEditBlock();
    });
}

// One document change instead of one per line: a whole frame costs about what one line does.
void TPlainTextMemo::ReplaceLines(const QStringList& lines) {
    KeepNewestInView([&] {
        if (lines.isEmpty()) {
            Clear();
        } else {
            Edit->document()->setPlainText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        }
    });
}

template <typename Change>
void TPlainTextMemo::KeepNewestInView(Change change) {
    QScrollBar* bar = Edit->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    change();
    if (following) {
        bar->setValue(bar->maximum());
    }
}

QString TPlainTextMemo::TextWithCrLf() const {
    return Edit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}
