/*
 * Events pass one at a time through Pending: ReadNext fills it, and Take or TakeBytes counts it
 * and reads the next, so its bytes must be copied or moved out first. A single-shot timer calls
 * PlayDue, which runs a catch-up, fastest or paced turn and sets the timer again while there is
 * more to play; only StepForward delivers outside it. Paced time is Base plus the clock's advance
 * since Origin times Pace, so a change of pace or place must anchor again. Seek goes on from
 * Pending or reopens the file, and CatchUp delivers the rest.
 */
#include "recording/SessionPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {
// A Seek delivers what it passes in emissions of about this many bytes.
constexpr qsizetype SeekBatch = 64 * 1024;
// Events a Seek reads per turn of the event loop: some milliseconds' work.
constexpr int EventsPerCatchUp = 16 * 1024;
}  // namespace

// Any speed not above zero, NaN included, selects the fastest play; Pace is then 1, so that
// dividing by it stays valid.
TSessionPlayer::TSessionPlayer(double speed, TMonotonicClock clock, QObject* parent)
    : QObject(parent),
      Pace(speed > 0 ? speed : 1),
      Fastest(!(speed > 0)),
      Clock(std::move(clock)),
      WakeUp(this) {
    WakeUp.setSingleShot(true);
    WakeUp.setTimerType(Qt::PreciseTimer);
    connect(&WakeUp, &QTimer::timeout, this, &TSessionPlayer::PlayDue);
}

bool TSessionPlayer::Open(const QString& path, QString& error) {
    Path = path;
    return Reader.Open(path, error);
}

void TSessionPlayer::Start() {
    Started = true;
    Anchor(std::chrono::microseconds(0));
    ReadNext();
    WakeUp.start(0);
}

void TSessionPlayer::PlayDue() {
    WakeUp.stop();
    // Looked at before Paused, so that a move made during a pause still delivers its reads.
    if (CatchingUp) {
        CatchUp();
        return;
    }
    if (Over || Paused) {
        return;
    }
    if (Fastest) {
        PlayTurn();
    } else {
        PlayPaced();
    }
}

void TSessionPlayer::Anchor(std::chrono::microseconds time) {
    Origin = Clock();
    Base = time;
    PausedAt = time;
}

std::chrono::microseconds TSessionPlayer::Position() const {
    if (CatchingUp) {
        return PausedAt;
    }
    if (Paused || Over || Fastest) {
        return Paused ? PausedAt : LastTime;
    }
    // At pace 2, 1.5 s of clock time after an anchor at 10 s gives 13 s.
    const double elapsedUs = double((Clock() - Origin).count()) / 1000.0;
    return Base + std::chrono::microseconds(int64_t(elapsedUs * Pace));
}

void TSessionPlayer::PlayPaced() {
    const double elapsedNs = double((Clock() - Origin).count());
    const double recordedNowUs = double(Base.count()) + elapsedNs * Pace / 1000.0;
    QByteArray due;
    std::chrono::microseconds lastDue{0};
    while (HasPending && double(Pending.Time.count()) <= recordedNowUs) {
        if (Pending.Direction == TSessionDirection::Rx) {
            due.append(QByteArrayView(Pending.Bytes));
            lastDue = Pending.Time;
        }
        Take();
    }
    if (!due.isEmpty()) {
        emit BytesArrived(due, lastDue);
    }
    WakeAtNext();
}

void TSessionPlayer::WakeAtNext() {
    if (!HasPending) {
        Finish(ReadError);
        return;
    }
    if (Paused) {
        return;
    }
    // Rounded up, so that the event is due when the timer fires.
    const double elapsedNs = double((Clock() - Origin).count());
    // Recorded time divided by the pace, less what has elapsed: an event 3 s past Base at pace 2,
    // with 1 s gone, is 500 ms away.
    const double waitNs = double((Pending.Time - Base).count()) * 1000.0 / Pace - elapsedNs;
    const double waitMs = std::ceil(std::max(waitNs, 0.0) / 1e6);
    WakeUp.start(int(std::min(waitMs, double(std::numeric_limits<int>::max()))));
}

void TSessionPlayer::PlayTurn() {
    for (int taken = 0; HasPending && taken < EventsPerTurn; ++taken) {
        const std::chrono::microseconds at = Pending.Time;
        const TSessionDirection direction = Pending.Direction;
        QByteArray bytes = TakeBytes();
        if (direction == TSessionDirection::Rx) {
            emit BytesArrived(bytes, at);
        } else if (direction == TSessionDirection::Mark) {
            emit MarkerPassed(at, QString::fromUtf8(bytes));
        }
        Spare = std::move(bytes);
    }
    if (!HasPending) {
        Finish(ReadError);
        return;
    }
    WakeUp.start(0);
}

void TSessionPlayer::Take() {
    CountPending();
    ReadNext();
}

QByteArray TSessionPlayer::TakeBytes() {
    CountPending();
    // Two swaps in one: the pending bytes go out, Spare's array takes their place for the next
    // read, and Spare is left empty.
    QByteArray bytes = std::exchange(Pending.Bytes, std::exchange(Spare, {}));
    ReadNext();
    return bytes;
}

void TSessionPlayer::CountPending() {
    TookSample = false;
    TakenUpTo = Pending.Time;
    if (Pending.Direction == TSessionDirection::Rx) {
        ++RxCount;
        DeliveredBytes += Pending.Bytes.size();
        Delivered.push_back({DeliveredBytes, Pending.Time});
        if (Samples.Take(Pending.Bytes)) {
            TookSample = true;
            SampleBefore = LastSample;
            LastSample = Pending.Time;
        }
    } else if (Pending.Direction == TSessionDirection::Tx) {
        ++TxCount;
    }
}

void TSessionPlayer::ReadNext() {
    HasPending = Reader.Next(Pending, ReadError) == TSessionReader::TStep::Event;
    if (HasPending) {
        // Raised to the time before it, so that taken times never fall; Seek's comparison and the
        // order of Delivered rest on this.
        Pending.Time = std::max(Pending.Time, LastTime);
        LastTime = Pending.Time;
    }
}

void TSessionPlayer::Finish(const QString& error) {
    // A step at the end comes here again; the guard keeps Finished to one emission per play.
    if (Over) {
        return;
    }
    Over = true;
    WakeUp.stop();
    emit Finished(error);
}

void TSessionPlayer::Pause() {
    if (Paused) {
        return;
    }
    // Asked before Paused is set: from then on Position answers with PausedAt itself.
    PausedAt = Position();
    Paused = true;
    if (!CatchingUp) {
        WakeUp.stop();  // a move's reads go on being delivered; the play after it waits
    }
}

void TSessionPlayer::Resume() {
    if (!Paused) {
        return;
    }
    Paused = false;
    Anchor(PausedAt);
    if (!Over) {
        WakeUp.start(0);
    }
}

void TSessionPlayer::SetSpeed(double speed) {
    // Taken at the old pace, then anchored: otherwise the new pace would apply to time already
    // played and the position would jump.
    const std::chrono::microseconds now = Position();
    Pace = std::clamp(speed, SlowestSpeed, FastestSpeed);
    Anchor(now);
    if (!Paused && !Over) {
        WakeUp.start(0);
    }
}

bool TSessionPlayer::Seek(std::chrono::microseconds time, QString& error) {
    StepAfterCatchUp = false;
    // Everything taken so far lies before the time sought: the play goes on to there.
    if (Started && time >= TakenUpTo) {
        if (Over) {
            return true;  // the end shows
        }
        CatchUpFrom(time);
        return true;
    }
    if (!Reader.Open(Path, error)) {
        return false;
    }
    Started = true;
    Over = false;
    ReadError.clear();
    RxCount = TxCount = 0;
    LastTime = std::chrono::microseconds(0);
    TakenUpTo = LastSample = SampleBefore = std::chrono::microseconds(-1);
    Samples.Reset();
    Delivered.clear();
    DeliveredBytes = 0;
    // Emitted before any read of the new play, whose bytes come only from the timer, so receivers
    // can clear their state first.
    emit Restarted();
    ReadNext();
    CatchUpFrom(time);
    return true;
}

void TSessionPlayer::CatchUpFrom(std::chrono::microseconds time) {
    WakeUp.stop();
    CatchingUp = true;
    CatchUpTo = time;
    // The position shown is never below 0, but CatchUpTo keeps a time of -1, which holds back even
    // events at time 0.
    PausedAt = std::max(time, std::chrono::microseconds(0));
    WakeUp.start(0);
}

void TSessionPlayer::CatchUp() {
    QByteArray due;
    std::chrono::microseconds lastDue{0};
    due.reserve(2 * SeekBatch);  // a batch and the read that ends it
    for (int taken = 0; HasPending && Pending.Time <= CatchUpTo && taken < EventsPerCatchUp;
         ++taken) {
        if (Pending.Direction == TSessionDirection::Rx) {
            due.append(QByteArrayView(Pending.Bytes));
            lastDue = Pending.Time;
        }
        Take();
        if (due.size() >= SeekBatch) {
            emit BytesArrived(due, lastDue);
            due.resize(0);
        }
    }
    if (!due.isEmpty()) {
        emit BytesArrived(due, lastDue);
    }
    if (HasPending && Pending.Time <= CatchUpTo) {
        WakeUp.start(0);
        return;
    }
    CatchingUp = false;
    // Past the end the position falls back to the last event's time, not the time sought.
    // WakeAtNext then finishes the play, even a paused one.
    Anchor(HasPending ? PausedAt : LastTime);
    if (std::exchange(StepAfterCatchUp, false)) {
        StepForward();
        return;
    }
    WakeAtNext();
}

void TSessionPlayer::StepForward() {
    Pause();
    if (CatchingUp) {
        StepAfterCatchUp = true;  // from where the move goes, once it is there
        return;
    }
    QByteArray due;
    std::chrono::microseconds lastDue{0};
    while (HasPending) {
        const bool read = Pending.Direction == TSessionDirection::Rx;
        if (read) {
            due.append(QByteArrayView(Pending.Bytes));
            lastDue = Pending.Time;
        }
        Take();
        // Writes and markers are passed over; only a read that completes a sample ends the step.
        // At the end of the file, the reads gathered still go out.
        if (read && TookSample) {
            break;
        }
    }
    if (!due.isEmpty()) {
        // Set before the emission, so that a receiver asking for Position gets the new time.
        PausedAt = lastDue;
        emit BytesArrived(due, lastDue);
    }
    if (!HasPending) {
        Finish(ReadError);
    }
}

bool TSessionPlayer::StepBack(QString& error) {
    Pause();
    // Every read up to the one that completed the sample before is delivered again; before the
    // first sample, the reads before it.
    const std::chrono::microseconds before = SampleBefore >= std::chrono::microseconds(0)
                                                 ? SampleBefore
                                                 : LastSample - std::chrono::microseconds(1);
    return Seek(std::max(before, std::chrono::microseconds(-1)), error);
}
