#include "recording/ReplayPort.h"

#include <QFileInfo>
#include <QTimer>
#include <algorithm>

TReplayPort::TReplayPort(QString path, double speed, TMonotonicClock clock, QObject* parent)
    : TDevicePort(parent),
      SessionPath(std::move(path)),
      Speed(speed),
      Playback(speed, std::move(clock)) {
    connect(&Playback, &TSessionPlayer::BytesArrived, this,
            [this](const QByteArray& bytes) { Arrive(bytes); });
    connect(&Playback, &TSessionPlayer::Finished, this, &TReplayPort::End);
    connect(&Playback, &TSessionPlayer::Restarted, this, &TReplayPort::Restart);
}

bool TReplayPort::Load(QString& error) {
    return Playback.Open(SessionPath, error);
}

bool TReplayPort::Open(const QString& name, uint32_t) {
    Close();
    const QString file = QFileInfo(SessionPath).fileName();
    if (Released || name != SessionPath || (Playback.IsFinished() && Incoming.Count() == 0)) {
        ShowEnded();
        return false;
    }
    Opened = true;
    if (!Started) {
        Started = true;
        Playback.Start();
    } else if (Incoming.Count() > 0) {
        // What a Seek delivered while the link was away.
        QMetaObject::invokeMethod(this, &TReplayPort::ReadyRead, Qt::QueuedConnection);
    }
    const QString pace = Speed == TSessionPlayer::AsFastAsPossible
                             ? QStringLiteral("as fast as it can be read")
                             : QStringLiteral("at %1 times the recorded pace").arg(Speed);
    emit StatusShown(QStringLiteral("Comms status: Replaying %1").arg(file),
                     QStringLiteral("Replaying %1 %2.").arg(SessionPath, pace));
    return true;
}

void TReplayPort::Close() {
    // Only the flag changes: the player is not stopped and queued bytes stay in Incoming.
    Opened = false;
}

void TReplayPort::Release() {
    Released = true;
    Close();
}

// Bytes that arrive while the link is lost after a Seek wait for it to open again.
void TReplayPort::Arrive(const QByteArray& bytes) {
    if (Released) {
        return;
    }
    Incoming.Append(bytes);
    if (Opened) {
        emit ReadyRead();
    }
}

// The rover's link ends and its bytes so far are forgotten: the supervisor finds it again.
void TReplayPort::Restart() {
    Incoming.Clear();
    BytesTaken = 0;
    StopReason.clear();
    Started = true;
    if (Opened) {
        Close();
        emit Failed();
    }
    if (!Released) {
        emit LinkRestarted();
    }
}

// A replay stopped by a bad line says so, and where: it is not the whole recording.
void TReplayPort::ShowEnded() {
    const QString sent = QStringLiteral("the %1 bytes sent meanwhile went nowhere.").arg(Discarded);
    const qint64 line = Playback.StoppedAtLine();
    if (line > 0) {
        emit StatusShown(QStringLiteral("Comms status: Replay stopped at line %1").arg(line),
                         QStringLiteral("%1. The replay stopped there: nothing after it was "
                                        "played, and %2")
                             .arg(StopReason, sent));
    } else {
        emit StatusShown(QStringLiteral("Comms status: Replay ended"),
                         QStringLiteral("The replay of %1 has ended; %2").arg(SessionPath, sent));
    }
}

// The rover is gone once its last byte has been taken.
void TReplayPort::End(const QString& error) {
    StopReason = error;
    if (!error.isEmpty()) {
        ShowEnded();
    }
    if (Opened && BytesAvailable() == 0) {
        Close();
        emit Failed();
    }
}

bool TReplayPort::Read(uint8_t* byte) {
    if (Opened && TurnBudget() && ReadThisTurn >= BytesPerTurn) {
        return false;  // the rest comes at the next turn, with ReadyRead
    }
    if (Opened && Incoming.Take(byte)) {
        if ((++BytesTaken & 0xFFF) == 0) {
            Playback.TimeOfByte(BytesTaken - 1);  // the reads read are forgotten now and then
        }
        CountRead();
        return true;
    }
    if (Opened && Playback.IsFinished()) {
        Close();
        emit Failed();
    }
    return false;
}

int64_t TReplayPort::BytesAvailable() const {
    if (!Opened) {
        return 0;
    }
    return TurnBudget() ? std::min(Incoming.Count(), BytesPerTurn - ReadThisTurn)
                        : Incoming.Count();
}

void TReplayPort::CountRead() {
    if (!TurnBudget() || ReadThisTurn++ > 0) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        const bool held = ReadThisTurn >= BytesPerTurn;
        ReadThisTurn = 0;
        if (held && Opened && Incoming.Count() > 0) {
            emit ReadyRead();
        }
    });
}

void TReplayPort::Write(const uint8_t*, uint32_t& length) {
    if (Opened) {
        Discarded += length;
        // Zero tells the caller that everything was taken; while closed, `length` stays as it was
        // and nothing is counted.
        length = 0;
    }
}
