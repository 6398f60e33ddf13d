#pragma once

// A recorded session converted into telemetry CSV and the figures of its steps: its reads
// played as fast as they can be read into a station without a window, each row stamped with
// the time its bytes were recorded, and only the rows of a window of that time kept. The
// conversion without a window and the window's export of what its charts show both make their
// CSV here.

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class TReplayPort;

// One end of a window of recorded time: a time since the session's start, or the marker with
// that note; neither: the session's own start or end.
struct TReplayBound {
    std::optional<std::chrono::microseconds> Time;
    QString Marker;
    bool IsSet() const { return Time.has_value() || !Marker.isEmpty(); }
};

// "12.5" (seconds, not negative) is a time; any other text a marker's note.
TReplayBound ReadReplayBound(const QString& text);

struct TReplayWindow {
    TReplayBound From;  // rows from here on (a marker: from the moment it was set)
    TReplayBound To;    // rows up to here, inclusive
};

// The files a conversion writes; an empty name: that file is not written.
struct TConversionFiles {
    QString TelemetryCsv;  // the telemetry rows (TelemetryCsv.h)
    QString RunsCsv;       // the figures of every step the window would capture (RunsCsv.h)
                           // whose time lies within the window of time
};

struct TConversionResult {
    QString Error;         // empty when every row of the window was written
    bool Stopped = false;  // stopped through its TConversionProgress: no file was left
    int64_t Rows = 0;
    int64_t Steps = 0;  // rows of the runs file
    bool RunsWritten = false;
};

// A conversion followed and stopped from another thread (the window's export runs one on a
// thread of its own).
struct TConversionProgress {
    std::atomic<bool> Stop{false};      // set: the conversion ends before its next turn of reads
    std::atomic<int64_t> ReachedUs{0};  // the recorded time played so far, in microseconds
};

// Plays `session` (loaded, as fast as possible), the station's port as in the window, to the
// end of `window` (and on while the capture of a step within it fills) and writes `files`: the
// telemetry rows within the window, and the figures of the steps within it. Every packet goes
// straight to the station's handlers, the first one too (no greeting). Returns at once,
// without an event loop. A bad line ends the rows there with its message; so does a marker of
// the window that the session does not hold. The runs file is written whatever the session
// held, a header at least; a failure to write it is the error when there is no other.
// `progress` (optional) tells how far the play is; its Stop ends the conversion: the telemetry
// file it began is removed, the runs file not written, and the result is Stopped with an error.
TConversionResult ConvertSession(std::unique_ptr<TReplayPort> session,
                                 const TConversionFiles& files, const TReplayWindow& window,
                                 TConversionProgress* progress = nullptr);
