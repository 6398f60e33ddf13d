/*
 * Watches the motion samples of one quantity and puts a known set back when its band reports a
 * trip. TakeSample pairs each reference with the actual value after it and feeds the band; Trip
 * stops the motors, disarms, emits Tripped and starts the upload, and Finish turns the transfer's
 * answer into Restored. No timer runs here, so the transfer gets its ticks from outside through
 * Restorer(). Each quantity has its own band, so the settling times noted for one do not stretch
 * the other's limit.
 */
#include "tuning/Guard.h"

namespace {
QString Seconds(double seconds) {
    return QString::number(seconds, 'f', 2);
}
}  // namespace

QString QuantityName(TGuardedQuantity quantity) {
    return quantity == TGuardedQuantity::Velocity ? QStringLiteral("velocity")
                                                  : QStringLiteral("position");
}

TGuard::TGuard(TRoverModel& rover, TLinkClock& clock, QObject* parent)
    : QObject(parent), Rover(rover), Transfer(rover, clock) {
    connect(&Rover, &TRoverModel::MotionSampleReceived, this, &TGuard::TakeSample);
    connect(&Transfer, &TCoefficientTransfer::Finished, this, &TGuard::Finish);
    connect(&Rover, &TRoverModel::ControlModeReported, this, [this](int mode) {
        // Any other mode leaves no quantity, so uploads made in it do not arm the guard.
        ReportedQuantity = mode == 2   ? std::optional(TGuardedQuantity::Velocity)
                           : mode == 3 ? std::optional(TGuardedQuantity::Position)
                                       : std::nullopt;
    });
    connect(&Rover, &TRoverModel::CoefficientsUploaded, this, [this] {
        // The Busy test keeps an upload seen during the guard's own restore from arming it again.
        if (WatchUploads && ReportedQuantity && !Transfer.Busy()) {
            Watch(*ReportedQuantity);
        }
    });
}

void TGuard::Watch(TGuardedQuantity quantity) {
    Watched = quantity;
    // Arming restarts the band's tracking but keeps the longest settling time noted so far.
    BandOf(quantity).Arm();
}

void TGuard::Disarm() {
    Watched.reset();
}

void TGuard::SetFallback(const TCoefficientValues& set, const QString& name) {
    Fallback = set;
    FallbackName = name;
}

void TGuard::NoteSettled(TGuardedQuantity quantity, double seconds, const TCoefficientValues& set,
                         const QString& name) {
    BandOf(quantity).NoteSettling(seconds);
    SetFallback(set, name);
}

double TGuard::SettlingLimit(TGuardedQuantity quantity) const {
    return (quantity == TGuardedQuantity::Velocity ? VelocityBand : PositionBand).SettlingLimit();
}

void TGuard::SetWatchUploads(bool on) {
    WatchUploads = on;
    if (!on) {
        // This also ends a watch that was started by calling Watch directly.
        Disarm();
    }
}

TGuardBand& TGuard::BandOf(TGuardedQuantity quantity) {
    return quantity == TGuardedQuantity::Velocity ? VelocityBand : PositionBand;
}

// The rover sends each sample's reference before its actual value.
void TGuard::TakeSample(TMotionQuantity quantity, int16_t value) {
    if (!Watched) {
        return;
    }
    const bool velocity = *Watched == TGuardedQuantity::Velocity;
    if (quantity == (velocity ? TMotionQuantity::RefVelocity : TMotionQuantity::RefPosition)) {
        LastReference = value;
    } else if (quantity == (velocity ? TMotionQuantity::Velocity : TMotionQuantity::Position)) {
        if (const std::optional<TGuardTrip> trip = BandOf(*Watched).Take(LastReference, value)) {
            Trip(*trip);
        }
    }
}

void TGuard::Trip(const TGuardTrip& trip) {
    Rover.SendMotors(false);
    const QString quantity = QuantityName(*Watched);
    // Cleared after the name is taken from it and before the signal, so that the samples that
    // follow cannot trip a second time.
    Watched.reset();
    What = trip.Kind == TGuardTrip::LeftBand
               ? QStringLiteral("%1 left its band %2 s after the step")
                     .arg(quantity, Seconds(trip.SecondsAfterStep))
               : QStringLiteral("%1 did not settle within 2 % in %2 s, %3 s after the step")
                     .arg(quantity, Seconds(trip.SettlingLimit), Seconds(trip.SecondsAfterStep));
    emit Tripped(What);
    // Restored is emitted without a fallback too, since the experiment runner waits for it after a
    // trip.
    if (!Fallback) {
        emit Restored(QStringLiteral("Guard: %1; motors off, no set known to restore").arg(What),
                      false);
        return;
    }
    Transfer.Upload(*Fallback);
}

void TGuard::Finish(const TTransferResult& result) {
    const QString outcome =
        result.Confirmed
            ? QStringLiteral("read back OK")
            : QStringLiteral("not confirmed: %1").arg(QString::fromStdString(result.Problem));
    emit Restored(QStringLiteral("Guard: %1; restored %2 (%3)").arg(What, FallbackName, outcome),
                  result.Confirmed);
}
