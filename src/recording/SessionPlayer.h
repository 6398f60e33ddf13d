#pragma once

// Plays a recorded session back: the bytes the rover sent (the rx events) come out when their
// recorded time comes, at the recorded pace times a speed factor, or as fast as they can be
// read. What the program sent then (the tx events) is counted, not played; markers are told
// only when playing as fast as possible. Runs on the event loop: a timer wakes the player when the
// next event is due.
//
// The play can be paused, sped up or slowed down, stepped one telemetry sample at a time and
// moved to any time. A move forward delivers every read up to that time at once; a move back
// starts the play again from the top of the file and does the same, so what the reads build is
// what a play from the start to there builds.
// A time that goes back is played at once, as if it were the time before it.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>

#include "recording/MonotonicClock.h"
#include "recording/SampleReads.h"
#include "recording/SessionReader.h"

class TSessionPlayer : public QObject {
    Q_OBJECT

public:
    // The speed that plays every event at once, in order, without waiting.
    static constexpr double AsFastAsPossible = 0;
    // Events taken per turn of the event loop when playing as fast as possible.
    static constexpr int EventsPerTurn = 256;
    // The speeds a paced play may take.
    static constexpr double SlowestSpeed = 0.1;
    static constexpr double FastestSpeed = 20;

    // `speed`: recorded seconds played per second (2 plays twice as fast as recorded), or
    // AsFastAsPossible. `clock` paces the play; tests pass their own.
    explicit TSessionPlayer(double speed = 1, TMonotonicClock clock = SteadyClock(),
                            QObject* parent = nullptr);

    // Opens the session file and reads its first line; false with the reader's message.
    bool Open(const QString& path, QString& error);
    // Starts the play from the beginning of the recording: time 0 is now. Events come from the
    // event loop, never from inside Start.
    void Start();
    // Emits the rx events due by the clock, or a turn's worth when playing as fast as possible,
    // and sets the timer for the next. The player's timer calls it; a caller that moves the
    // clock may too.
    void PlayDue();

    // A paused play emits nothing until resumed; its time stands still.
    void Pause();
    void Resume();
    bool IsPaused() const { return Paused; }
    // A paced play's speed, kept within SlowestSpeed and FastestSpeed; the time played so far
    // stays where it is.
    void SetSpeed(double speed);
    double Speed() const { return Pace; }
    // The recorded time the play has reached.
    std::chrono::microseconds Position() const;

    // Moves the play to recorded time `time`. Back from the last event taken: Restarted at once,
    // and the play starts again from the top; forward: from where it is. Then, from the event
    // loop, every rx event up to `time` as fast as it can be read (in order, in BytesArrived
    // emissions of up to 64 kB, a share each turn of the loop, so that a move an hour in
    // leaves the loop free), then the play goes on from there (or stays paused). Past the
    // end, every event is delivered and the play finishes (a play at its end stays there).
    // False, with the reason, when the file cannot be read again (a pipe can be read once).
    bool Seek(std::chrono::microseconds time, QString& error);
    // A Seek's reads are still being delivered; Position is already the time sought.
    bool IsCatchingUp() const { return CatchingUp; }
    // The rx events now up to the next that completes a sample (TSampleReads), in one
    // emission; the play is paused first. During a move, once its reads are delivered.
    // Nothing after the end.
    void StepForward();
    // Back to the read that completed the sample before the last one taken, or to just before
    // the only one (the play is paused first): a Seek.
    bool StepBack(QString& error);
    // The samples the steps go by (all, until told): those of the charts in view.
    void StepBy(TSampleReads::TKinds kinds) { Samples.CountOnly(kinds); }

    // The recorded time of the read that delivered rx byte `index`, counted from the play's
    // start (or the last Restarted); the reads before it are forgotten, so an index asked for
    // must never be below one asked for before. -1 for a byte not delivered.
    std::chrono::microseconds TimeOfByte(qint64 index) {
        while (!Delivered.empty() && Delivered.front().End <= index) {
            Delivered.pop_front();
        }
        return Delivered.empty() ? std::chrono::microseconds(-1) : Delivered.front().Time;
    }

    qint64 RxEvents() const { return RxCount; }  // rx events emitted so far
    qint64 TxEvents() const { return TxCount; }  // tx events passed over so far
    bool IsFinished() const { return Over; }
    // The line a bad line stopped the play at; 0 while playing and after a whole recording.
    qint64 StoppedAtLine() const { return ReadError.isEmpty() ? 0 : Reader.LineNumber(); }

signals:
    // Bytes the rover sent. Paced, every rx event due at the same wake-up comes in one
    // emission, and `recordedAt` is the recorded time of the last of them; as fast as
    // possible, each rx event comes on its own with its recorded time.
    void BytesArrived(const QByteArray& bytes, std::chrono::microseconds recordedAt);
    // A marker line, in its place among the reads, when playing as fast as possible.
    void MarkerPassed(std::chrono::microseconds time, const QString& note);
    // A Seek starts the play again from the top: what the reads built so far is to be undone.
    void Restarted();
    // The end of the recording was reached (`error` empty), or a line could not be read
    // (`error` says which, and nothing after it is played). Emitted once per play, last.
    void Finished(const QString& error);

private:
    void PlayPaced();
    void PlayTurn();
    // Reads the next event into `Pending`, its time never before the one before it; at the
    // end or on an error, HasPending is false.
    void ReadNext();
    // Takes the pending event: counts it and reads the next.
    void Take();
    // Counts the pending event as taken: a read (and the sample it completes) or a write.
    void CountPending();
    // Takes the pending event and returns its bytes. The next event is read into the array of
    // an earlier one (`Spare`), so that a play allocates nothing per event unless a receiver
    // keeps the bytes it was given.
    QByteArray TakeBytes();
    void Finish(const QString& error);
    // The play's time is `time` at the clock's now.
    void Anchor(std::chrono::microseconds time);
    void WakeAtNext();
    // One turn's share of a Seek's reads; the play goes on from the time sought after the last.
    void CatchUp();
    // Delivers, from the event loop, every event still to come up to `time`.
    void CatchUpFrom(std::chrono::microseconds time);

    QString Path;
    TSessionReader Reader;
    double Pace;
    bool Fastest;
    TMonotonicClock Clock;
    std::chrono::nanoseconds Origin{0};       // the clock's time at which the play was at Base
    std::chrono::microseconds Base{0};        // the play's recorded time at Origin
    std::chrono::microseconds PausedAt{0};    // the play's time while paused
    std::chrono::microseconds LastTime{0};    // the time of the last event read
    std::chrono::microseconds TakenUpTo{-1};  // the time of the last event taken
    // The times of the reads that completed the last two samples taken.
    std::chrono::microseconds LastSample{-1};
    std::chrono::microseconds SampleBefore{-1};
    TSampleReads Samples;
    // The reads delivered and not yet passed by TimeOfByte: where each ends among the rx
    // bytes delivered (DeliveredBytes so far), and when it was recorded.
    struct TDeliveredRead {
        qint64 End;
        std::chrono::microseconds Time;
    };
    std::deque<TDeliveredRead> Delivered;
    qint64 DeliveredBytes = 0;
    bool TookSample = false;  // the event taken last completed a sample
    TSessionEvent Pending;    // read, not yet played
    QByteArray Spare;         // the bytes of an event played, to read another into
    bool HasPending = false;
    bool Started = false;
    bool Paused = false;
    bool CatchingUp = false;
    bool StepAfterCatchUp = false;  // a step asked for while a move's reads were delivered
    std::chrono::microseconds CatchUpTo{0};
    QString ReadError;  // why the reading stopped, empty at the end of the file
    bool Over = false;
    qint64 RxCount = 0;
    qint64 TxCount = 0;
    QTimer WakeUp;
};
