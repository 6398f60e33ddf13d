#pragma once

// What a session holds over time, found in one streamed pass when it is opened: how long it
// lasts, its markers, and where its times misbehave. Memory does not grow with the file (a
// few bytes a marker), so an hour's session costs no more than a minute's.

#include <QString>
#include <atomic>
#include <chrono>
#include <vector>

// A moment the operator marked while recording.
struct TSessionMarker {
    std::chrono::microseconds Time{0};
    QString Note;  // may be empty
    qint64 Line = 0;
};

struct TSessionIndex {
    std::chrono::microseconds Duration{0};  // the time of the last read or write
    qint64 RxEvents = 0;
    qint64 TxEvents = 0;
    std::vector<TSessionMarker> Markers;  // in the file's order, their times never going back
    // Lines whose time is before the line's before them: they play at once, at that time.
    qint64 TimesBack = 0;
    qint64 FirstTimeBackLine = 0;
    // The longest wait between two lines, and the line after it.
    std::chrono::microseconds LongestGap{0};
    qint64 LongestGapLine = 0;
    // The reader's message when a bad line ended the pass (the index covers what is before
    // it), or the file cannot be read; empty after a whole session.
    QString Error;

    // The marker whose note is `note`, or the `note`th (from 1) when it is a number; null
    // when none.
    const TSessionMarker* FindMarker(const QString& note) const;
};

// Reads the session at `path` through once. `stop` is looked at between lines: when it holds,
// the pass ends early (its index then covers what was read).
TSessionIndex IndexSession(const QString& path, const std::atomic<bool>* stop = nullptr);
