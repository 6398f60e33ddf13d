/*
 * Keeps the memo's text as a queue of numbered lines that a view can follow. Edits pass through
 * helpers that emit nothing, then Changed goes out once, so a roll's append and removal arrive as
 * one change. First counts the lines gone from the front; Generation marks changes that line
 * numbers alone cannot describe.
 */
#include "graph/MemoLines.h"

#include "graph/SampleLine.h"

#include <utility>

void TMemoLines::StartOver() {
    // Numbers are not reused: with First 5 and three lines held, the next line written is number
    // 8.
    First += Lines.size();
    Lines.clear();
    LastLineOpen = false;
    ++Generation;
}

void TMemoLines::Clear() {
    StartOver();
    emit Changed();
}

void TMemoLines::AppendLine(const QString& line) {
    Append(TLine(line));
    emit Changed();
}

void TMemoLines::RemoveFirstLine() {
    if (Lines.empty()) {
        return;
    }
    DropFirst();
    emit Changed();
}

void TMemoLines::RollLine(const QString& line, int maxLines) {
    Roll(TLine(line), maxLines);
    emit Changed();
}

void TMemoLines::RollSamples(double trace1, double trace2, int maxLines) {
    Roll(TLine(trace1, trace2), maxLines);
    emit Changed();
}

// Both steps, one change.
void TMemoLines::Roll(TLine line, int maxLines) {
    Append(std::move(line));
    if (LineCount() > maxLines) {
        DropFirst();
    }
}

void TMemoLines::Append(TLine line) {
    if (std::exchange(LastLineOpen, false)) {
        ++Generation;  // the typed line gets its break: more than an append
    }
    Lines.push_back(std::move(line));
}

void TMemoLines::DropFirst() {
    Lines.pop_front();
    ++First;
    if (LastLineOpen && Lines.empty()) {
        LastLineOpen = false;
        ++Generation;  // the open line went: a view cannot remove it as a whole line
    }
}

void TMemoLines::ReplaceLines(const QStringList& lines) {
    StartOver();
    for (const QString& line : lines) {
        Lines.emplace_back(line);
    }
    emit Changed();
}

QString TMemoLines::Text() const {
    QString text;
    qsizetype length = 0;
    for (const TLine& line : Lines) {
        length += line.Text().size() + 1;
    }
    text.reserve(length);
    for (const TLine& line : Lines) {
        text += line.Text();
        text += QLatin1Char('\n');
    }
    if (LastLineOpen) {
        text.chop(1);
    }
    return text;
}

void TMemoLines::SetText(const QString& text) {
    StartOver();
    if (text.isEmpty()) {
        // Splitting an empty text would give one empty line; the memo holds none instead.
        return;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A final break closes the last line; it starts no empty one.
    LastLineOpen = !text.endsWith(QLatin1Char('\n'));
    // A text of "a" and "b", each with its break, splits into "a", "b" and an empty piece, which
    // the loop leaves out.
    for (auto line = lines.begin(); line != lines.end() - (LastLineOpen ? 0 : 1); ++line) {
        Lines.emplace_back(*line);
    }
}

const QString& TMemoLines::TLine::Text() const {
    // The flag drops on the first read, so a sample pair is formatted once and later reads return
    // the stored text.
    if (std::exchange(Pending, false)) {
        Written = SampleLine(Trace1, Trace2);
    }
    return Written;
}
