#pragma once

// Plays a recorded session back: the bytes the rover sent (the rx events) come out when their
// recorded time comes, at the recorded pace times a speed factor, or as fast as they can be
// read. What the program sent then (the tx events) is counted, not played. Runs on the event
// loop: a timer wakes the player when the next event is due.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

#include "recording/MonotonicClock.h"
#include "recording/SessionReader.h"

class TSessionPlayer : public QObject {
    Q_OBJECT

public:
    // The speed that plays every event at once, in order, without waiting.
    static constexpr double AsFastAsPossible = 0;
    // Events taken per turn of the event loop when playing as fast as possible.
    static constexpr int EventsPerTurn = 256;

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
    // The end of the recording was reached (`error` empty), or a line could not be read
    // (`error` says which, and nothing after it is played). Emitted once, last.
    void Finished(const QString& error);

private:
    void PlayPaced();
    void PlayTurn();
    // Reads the next event into `Pending`; at the end or on an error, HasPending is false.
    void ReadNext();
    void Finish(const QString& error);

    TSessionReader Reader;
    double Speed;
    TMonotonicClock Clock;
    std::chrono::nanoseconds Origin{0};  // the clock's time at Start
    TSessionEvent Pending;               // read, not yet played
    bool HasPending = false;
    QString ReadError;  // why the reading stopped, empty at the end of the file
    bool Over = false;
    qint64 RxCount = 0;
    qint64 TxCount = 0;
    QTimer WakeUp;
};
