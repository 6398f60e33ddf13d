#include "graph/MemoLines.h"

#include <QSignalBlocker>

void TMemoLines::Clear() {
    Lines.clear();
    LastLineOpen = false;
    emit Changed();
}

void TMemoLines::AppendLine(const QString& line) {
    LastLineOpen = false;
    Lines.push_back(line);
    emit Changed();
}

void TMemoLines::RemoveFirstLine() {
    if (Lines.empty()) {
        return;
    }
    Lines.pop_front();
    LastLineOpen = LastLineOpen && !Lines.empty();
    emit Changed();
}

void TMemoLines::RollLine(const QString& line, int maxLines) {
    {
        const QSignalBlocker oneChange(this);
        TGraphMemo::RollLine(line, maxLines);
    }
    emit Changed();
}

void TMemoLines::ReplaceLines(const QStringList& lines) {
    Lines.assign(lines.begin(), lines.end());
    LastLineOpen = false;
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
    Lines.clear();
    if (text.isEmpty()) {
        LastLineOpen = false;
        return;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A final break closes the last line; it starts no empty one.
    LastLineOpen = !text.endsWith(QLatin1Char('\n'));
    Lines.assign(lines.begin(), lines.end() - (LastLineOpen ? 0 : 1));
}
