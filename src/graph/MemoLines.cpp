#include "graph/MemoLines.h"

#include <utility>

void TMemoLines::StartOver() {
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
    Append(line);
    emit Changed();
}

void TMemoLines::RemoveFirstLine() {
    if (Lines.empty()) {
        return;
    }
    DropFirst();
    emit Changed();
}

// Both steps, one change.
void TMemoLines::RollLine(const QString& line, int maxLines) {
    Append(line);
    if (LineCount() > maxLines) {
        DropFirst();
    }
    emit Changed();
}

void TMemoLines::Append(const QString& line) {
    if (std::exchange(LastLineOpen, false)) {
        ++Generation;  // the typed line gets its break: more than an append
    }
    Lines.push_back(line);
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
    Lines.assign(lines.begin(), lines.end());
    emit Changed();
}

QString TMemoLines::Text() const {
    QString text;
    qsizetype length = 0;
    for (const QString& line : Lines) {
        length += line.size() + 1;
    }
    text.reserve(length);
    for (const QString& line : Lines) {
        text += line;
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
        return;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A final break closes the last line; it starts no empty one.
    LastLineOpen = !text.endsWith(QLatin1Char('\n'));
    Lines.assign(lines.begin(), lines.end() - (LastLineOpen ? 0 : 1));
}
