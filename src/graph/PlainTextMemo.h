#pragma once

// The acquisition memo seen as whole lines: a QPlainTextEdit whose every line written by the
// graphs ends with a line break, so the text reads "120,-35\n0,0\n" with an empty last block.
// Appending a line and dropping the first one are block operations on the document: their cost
// does not grow with the memo.

#include "graph/GraphSurface.h"

class QPlainTextEdit;

class TPlainTextMemo : public TGraphMemo {
public:
    // Turns off the document's undo history: thousands of appends a second would grow it
    // without bound.
    explicit TPlainTextMemo(QPlainTextEdit* edit);

    void Clear() override;
    void AppendLine(const QString& line) override;
    int LineCount() const override;
    void RemoveFirstLine() override;
    // One change of the document: the edit lays out and adjusts its scroll bar once, not twice.
    void RollLine(const QString& line, int maxLines) override;
    void ReplaceLines(const QStringList& lines) override;

    // The memo's text with every line break as CR LF, as it is saved.
    QString TextWithCrLf() const;

private:
    // Runs `change`; a view that showed the newest line before shows it after, while one the
    // operator scrolled up stays where it is.
    template <typename Change>
    void KeepNewestInView(Change change);

    QPlainTextEdit* Edit;
};
