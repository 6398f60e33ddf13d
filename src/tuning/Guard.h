#pragma once

// The guard of a coefficient try: it watches every sample of the quantity the control mode
// steps (TGuardBand) and, when the response runs off, switches the motors off at once, uploads
// the fallback set (the last set whose run settled, or the set in effect before) and reads it
// back, and tells what it did: "Guard: position left its band 0.38 s after the step; restored
// the previous set (read back OK)".
//
// An experiment arms it for each trial. For manual tuning, SetWatchUploads arms it after every
// upload of coefficients, for the quantity of the control mode the rover reports.

#include <QObject>
#include <QString>
#include <optional>

#include "rover/CoefficientSet.h"
#include "rover/RoverModel.h"
#include "tuning/CoefficientTransfer.h"
#include "tuning/GuardBand.h"
#include "tuning/StepCapture.h"

class TLinkClock;

enum class TGuardedQuantity { Velocity, Position };

class TGuard : public QObject {
    Q_OBJECT
public:
    TGuard(TRoverModel& rover, TLinkClock& clock, QObject* parent = nullptr);

    // Watches `quantity` from its next sample until Disarm or a trip.
    void Watch(TGuardedQuantity quantity);
    void Disarm();
    bool Armed() const { return Watched.has_value(); }
    // A trip's restore is still waiting for its read-back.
    bool Restoring() const { return Transfer.Busy(); }

    // The set a trip restores, and how the message names it ("the previous set").
    void SetFallback(const TCoefficientValues& set, const QString& name);
    bool HasFallback() const { return Fallback.has_value(); }
    // A run of `quantity` settled in `seconds` with `set`: its settling stretches the limit of
    // that mode, and the set becomes the fallback ("the last set that settled").
    void NoteSettled(TGuardedQuantity quantity, double seconds, const TCoefficientValues& set,
                     const QString& name);
    double SettlingLimit(TGuardedQuantity quantity) const;

    // The quantity of the control mode the rover reported: none in manual control.
    std::optional<TGuardedQuantity> ModeQuantity() const { return ReportedQuantity; }
    // Manual tuning: every upload arms the guard for the control mode's quantity.
    void SetWatchUploads(bool on);
    bool WatchesUploads() const { return WatchUploads; }

    TCoefficientTransfer& Restorer() { return Transfer; }

signals:
    // The motors-off packet has gone out: what tripped, "position left its band 0.38 s after
    // the step".
    void Tripped(const QString& what);
    // The restore is over: the whole message, and whether its read-back confirmed it.
    void Restored(const QString& message, bool confirmed);

private:
    void TakeSample(TMotionQuantity quantity, int16_t value);
    void Trip(const TGuardTrip& trip);
    void Finish(const TTransferResult& result);
    TGuardBand& BandOf(TGuardedQuantity quantity);

    TRoverModel& Rover;
    TCoefficientTransfer Transfer;
    TGuardBand VelocityBand{TStepCapture::MotionSamplePeriod};
    TGuardBand PositionBand{TStepCapture::MotionSamplePeriod};
    std::optional<TGuardedQuantity> Watched;
    std::optional<TGuardedQuantity> ReportedQuantity;
    int16_t LastReference = 0;
    std::optional<TCoefficientValues> Fallback;
    QString FallbackName;
    QString What;  // of the trip being restored
    bool WatchUploads = false;
};

// "position", "velocity".
QString QuantityName(TGuardedQuantity quantity);
