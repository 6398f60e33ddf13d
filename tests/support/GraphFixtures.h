#pragma once

// A stand-in for a graph's memo: a plain list of lines.

#include <QStringList>

#include "graph/GraphSurface.h"
#include "graph/ImageSurface.h"

struct TLinesMemo : TGraphMemo {
    QStringList Lines;

    void Clear() override { Lines.clear(); }
    void AppendLine(const QString& line) override { Lines.append(line); }
    int LineCount() const override { return static_cast<int>(Lines.size()); }
    void RemoveFirstLine() override { Lines.removeFirst(); }
    void ReplaceLines(const QStringList& lines) override { Lines = lines; }
};
