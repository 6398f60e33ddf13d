#pragma once

// A recorded session played back as the device port: the rover's bytes arrive at the recorded
// pace (or faster or slower), as if the rover were there; what the program sends goes nowhere
// and is counted. The end of the session is the rover's link lost.

#include <QString>

#include "link/ArrivingBytes.h"
#include "link/BytePort.h"
#include "recording/SessionPlayer.h"

class TReplayPort : public TDevicePort {
    Q_OBJECT
public:
    // Bytes a turn of the event loop may read. A move in time delivers everything up to there
    // at once, megabytes an hour in; handed on a turn's worth at a time, as a device would,
    // they leave the window free between turns. A play as fast as possible is a conversion's,
    // which reads the port without an event loop: it reads all there is.
    static constexpr int64_t BytesPerTurn = 64 * 1024;

    // Plays `path` at `speed` recorded seconds per second (or as fast as possible), paced by
    // `clock` (tests pass their own).
    TReplayPort(QString path, double speed, TMonotonicClock clock = SteadyClock(),
                QObject* parent = nullptr);

    // Reads the session's first line; false with the reason in `error`.
    bool Load(QString& error);
    // The session file's path: the one name the port opens by.
    const QString& Path() const { return SessionPath; }
    // The rover's bytes still to come: rx events played so far and the session's state. The
    // replay's controls steer it; a Seek is a new connection to the rover, who then sends again
    // everything up to the time sought (the link is lost and found again, and the rover's
    // state built afresh from the start of the session).
    TSessionPlayer& Player() { return Playback; }
    const TSessionPlayer& Player() const { return Playback; }

    // The first Open of the session's path starts the play; once the session has ended and
    // its last byte has been read, Open fails with "Comms status: Replay ended".
    bool Open(const QString& name, uint32_t baud) override;
    void Close() override;
    void Release() override;
    // The session has been played to its end (or to a line that stopped it) and the port closed.
    bool HasEnded() const override {
        return Playback.IsFinished() && !Opened && Incoming.Count() == 0;
    }

    bool IsOpen() const override { return Opened; }
    // When the rover sent the last byte the link read: its read's recorded time (-1 before
    // any).
    std::chrono::microseconds RecordedTimeOfLastByte() {
        return Playback.TimeOfByte(BytesTaken - 1);
    }
    // Bytes delivered that the link has not read yet, whatever this turn's budget.
    bool HasBytesWaiting() const { return Incoming.Count() > 0; }
    bool Read(uint8_t* byte) override;
    int64_t BytesAvailable() const override;
    void Write(const uint8_t* bytes, uint32_t& length) override;
    uint32_t BytesToWrite() const override { return 0; }

private:
    void Arrive(const QByteArray& bytes);
    void Restart();
    // Counts a byte against the turn's budget, and starts a new turn once the loop turns.
    void CountRead();
    bool TurnBudget() const { return Speed != TSessionPlayer::AsFastAsPossible; }
    void End(const QString& error);
    // "Replay ended", or "Replay stopped at line N" with why.
    void ShowEnded();

    QString SessionPath;
    double Speed;
    TSessionPlayer Playback;
    bool Started = false;
    bool Opened = false;
    bool Released = false;
    TArrivingBytes Incoming;
    int64_t Discarded = 0;
    int64_t ReadThisTurn = 0;  // bytes read since the event loop last turned
    int64_t BytesTaken = 0;    // bytes read since the play (re)started
    QString StopReason;        // the reader's message for the line that stopped the play
};
