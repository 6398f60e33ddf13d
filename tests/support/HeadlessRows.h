#pragma once

// What a run without a window writes, read back: the rows of its telemetry CSV, the rows the
// rover's packets should make, and a coefficient set to upload.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

#include "protocol/Packet.h"

inline QStringList CsvLines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Every row without its time.
inline QStringList WithoutTimes(const QStringList& rows) {
    QStringList rest;
    for (const QString& row : rows) {
        rest << row.section(',', 1);
    }
    return rest;
}

// The motion rows the rover's packets make: a reference and then its actual value.
inline QStringList ExpectedMotionRows(const std::vector<Packet>& sent) {
    QStringList rows;
    QString reference[2];
    for (const Packet& p : sent) {
        if ((p.Command != 0x10 && p.Command != 0x11) || p.Parameter1 > 1) {
            continue;
        }
        const int which = p.Command - 0x10;
        if (p.Parameter1 == 0) {
            reference[which] = QString::number(p.Value());
            continue;
        }
        const QString pair = std::exchange(reference[which], {}) + ',' + QString::number(p.Value());
        rows << (which == 0 ? pair + QStringLiteral(",,,,,,,,")
                            : QStringLiteral(",,") + pair + QStringLiteral(",,,,,,"));
    }
    return rows;
}

// A coefficient set as File > Save Coefficients writes it: b0 = `b0`, the others their index.
inline QString WriteCoefficientSet(const QTemporaryDir& dir, const char* name,
                                   const std::string& b0 = "100") {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    std::string text = "# coefficients\nb0 = " + b0 + "\n";
    const char* const names[] = {"b1", "a1", "d0",  "d1",  "c1",  "f0",  "f1",  "e1",  "h0",
                                 "h1", "g1", "phi", "r10", "r11", "r12", "r20", "r21", "r22"};
    int value = 1;
    for (const char* other : names) {
        text += std::string(other) + " = " + std::to_string(value++) + "\n";
    }
    file.write(text.data(), qint64(text.size()));
    return path;
}
