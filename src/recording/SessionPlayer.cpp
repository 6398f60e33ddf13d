/*
 * Paces recorded events against a clock and passes the rx bytes on by signal. Start reads one
 * event ahead into Pending and arms the timer; PlayDue then plays what it may, refilling Pending
 * after each event, and either arms the timer again or finishes.
 */
#include "recording/SessionPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// A zero, negative or NaN speed becomes AsFastAsPossible, so PlayPaced never divides by zero.
TSessionPlayer::TSessionPlayer(double speed, TMonotonicClock clock, QObject* parent)
    : QObject(parent),
      Speed(speed > 0 ? speed : AsFastAsPossible),
      Clock(std::move(clock)),
      WakeUp(this) {
    WakeUp.setSingleShot(true);
    WakeUp.setTimerType(Qt::PreciseTimer);
    connect(&WakeUp, &QTimer::timeout, this, &TSessionPlayer::PlayDue);
}

bool TSessionPlayer::Open(const QString& path, QString& error) {
    return Reader.Open(path, error);
}

void TSessionPlayer::Start() {
    Origin = Clock();
    ReadNext();
    WakeUp.start(0);
}

void TSessionPlayer::PlayDue() {
    // A direct call may come before the timeout, so the waiting one is dropped; the play below
    // arms the timer again if events remain.
    WakeUp.stop();
    if (Over) {
        return;
    }
    if (Speed > 0) {
        PlayPaced();
    } else {
        PlayTurn();
    }
}

void TSessionPlayer::PlayPaced() {
    // Measured from Origin at every wake-up, so late timers do not add up. At speed 2, 3 s elapsed
    // make events up to 6,000,000 recorded microseconds due, and an event at 7 s then waits 500
    // ms.
    const double elapsedNs = double((Clock() - Origin).count());
    const double recordedNowUs = elapsedNs * Speed / 1000.0;
    QByteArray due;
    std::chrono::microseconds lastDue{0};
    while (HasPending && double(Pending.Time.count()) <= recordedNowUs) {
        if (Pending.Direction == TSessionDirection::Rx) {
            due += Pending.Bytes;
            lastDue = Pending.Time;
            ++RxCount;
        } else {
            ++TxCount;
        }
        ReadNext();
    }
    if (!due.isEmpty()) {
        emit BytesArrived(due, lastDue);
    }
    if (!HasPending) {
        Finish(ReadError);
        return;
    }
    // Rounded up, so that the event is due when the timer fires.
    const double waitNs = double(Pending.Time.count()) * 1000.0 / Speed - elapsedNs;
    const double waitMs = std::ceil(std::max(waitNs, 0.0) / 1e6);
    // A wait cut to int's range only wakes the player early: nothing is due yet, and the remaining
    // wait is worked out afresh.
    WakeUp.start(int(std::min(waitMs, double(std::numeric_limits<int>::max()))));
}

void TSessionPlayer::PlayTurn() {
    for (int taken = 0; HasPending && taken < EventsPerTurn; ++taken) {
        if (Pending.Direction == TSessionDirection::Rx) {
            ++RxCount;
            emit BytesArrived(Pending.Bytes, Pending.Time);
        } else {
            ++TxCount;
        }
        ReadNext();
    }
    if (!HasPending) {
        Finish(ReadError);
        return;
    }
    // Going back to the event loop between turns lets other events be handled during a long play.
    WakeUp.start(0);
}

void TSessionPlayer::ReadNext() {
    HasPending = Reader.Next(Pending, ReadError) == TSessionReader::TStep::Event;
}

void TSessionPlayer::Finish(const QString& error) {
    Over = true;
    emit Finished(error);
}
