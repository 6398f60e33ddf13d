#pragma once

// The acquisition memo's lines, kept in the core: what the graphs write, what the operator
// may type in their place, and the text that is shown and saved. Every line the graphs write
// ends with a line break; text the operator typed may leave its last line open.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>

#include "graph/GraphSurface.h"

class TMemoLines : public QObject, public TGraphMemo {
    Q_OBJECT
public:
    using QObject::QObject;

    void Clear() override;
    // A line typed without a final break is closed first, so the new line starts on its own.
    void AppendLine(const QString& line) override;
    int LineCount() const override { return static_cast<int>(Lines.size()); }
    void RemoveFirstLine() override;
    void RollLine(const QString& line, int maxLines) override;
    // The line is written when it is first read: most a fast roll brings leave unread.
    void RollSamples(double trace1, double trace2, int maxLines) override;
    void ReplaceLines(const QStringList& lines) override;

    // The whole text, lines joined by "\n", the last closed unless it was typed open.
    QString Text() const;
    // The operator's own text in place of the lines.
    void SetText(const QString& text);

    // Where the lines stand, for a view that shows only what changed. Lines are numbered in
    // the order they were written: the first held is `First`, the next to be written `End`.
    // `Generation` changes whenever the text changes otherwise than by lines written at the
    // end or removed from the front.
    struct TMark {
        uint64_t Generation = 0;
        uint64_t First = 0;
        uint64_t End = 0;
        bool operator==(const TMark&) const = default;
    };
    TMark Mark() const { return {Generation, First, First + Lines.size()}; }
    // Line `number`, First <= number < End.
    const QString& Line(uint64_t number) const { return Lines[number - First].Text(); }

signals:
    // The lines changed (not emitted by SetText).
    void Changed();

private:
    // A line as given, or the sample pair it is written from when first read.
    class TLine {
    public:
        explicit TLine(const QString& text) : Written(text), Pending(false) {}
        TLine(double trace1, double trace2) : Trace1(trace1), Trace2(trace2) {}
        const QString& Text() const;

    private:
        mutable QString Written;
        double Trace1 = 0, Trace2 = 0;
        mutable bool Pending = true;
    };

    // Everything from scratch: the numbering goes on, the generation moves.
    void StartOver();
    // A line in at the end, and the first line out (there is one), without telling anyone.
    void Append(TLine line);
    void DropFirst();
    // Both, the second when more than `maxLines` lines are held.
    void Roll(TLine line, int maxLines);

    std::deque<TLine> Lines;
    bool LastLineOpen = false;  // the last line was typed without a break after it
    uint64_t Generation = 0;
    uint64_t First = 0;
};
