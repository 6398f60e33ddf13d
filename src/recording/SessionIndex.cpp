/*
 * Streams a session through the reader once, gathering counts, markers, the longest gap and times
 * that go back. The totals are kept current after each event, so a pass ended by the stop flag or
 * a bad line still leaves a usable index of what came before.
 */
#include "recording/SessionIndex.h"

#include <algorithm>

#include "recording/SessionReader.h"

// Notes are tried first, in file order: "2" finds a marker noted "2" before it means the second
// marker, and of equal notes the first wins.
const TSessionMarker* TSessionIndex::FindMarker(const QString& note) const {
    for (const TSessionMarker& marker : Markers) {
        if (marker.Note == note) {
            return &marker;
        }
    }
    bool number = false;
    const qsizetype nth = note.toLongLong(&number);
    return number && nth >= 1 && nth <= qsizetype(Markers.size()) ? &Markers[size_t(nth - 1)]
                                                                  : nullptr;
}

TSessionIndex IndexSession(const QString& path, const std::atomic<bool>* stop) {
    TSessionIndex index;
    TSessionReader reader;
    if (!reader.Open(path, index.Error)) {
        return index;
    }
    TSessionEvent event;
    std::chrono::microseconds last{0};
    for (;;) {
        if (stop != nullptr && stop->load()) {
            return index;
        }
        QString error;
        const TSessionReader::TStep step = reader.Next(event, error);
        if (step == TSessionReader::TStep::End) {
            return index;
        }
        if (step == TSessionReader::TStep::Error) {
            index.Error = error;
            return index;
        }
        // Compared with the latest time so far, not the previous line's: 5 s, 3 s, 4 s counts two
        // times back. The first gap is measured from 0.
        if (event.Time < last) {
            index.TimesBack += 1;
            if (index.FirstTimeBackLine == 0) {
                index.FirstTimeBackLine = reader.LineNumber();
            }
        } else if (event.Time - last > index.LongestGap) {
            index.LongestGap = event.Time - last;
            index.LongestGapLine = reader.LineNumber();
        }
        last = std::max(last, event.Time);
        switch (event.Direction) {
            case TSessionDirection::Rx:
                ++index.RxEvents;
                break;
            case TSessionDirection::Tx:
                ++index.TxEvents;
                break;
            case TSessionDirection::Mark:
                index.Markers.push_back(
                    {last, QString::fromUtf8(event.Bytes), reader.LineNumber()});
                break;
        }
        index.Duration = last;
    }
}
