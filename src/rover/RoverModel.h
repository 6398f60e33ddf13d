#pragma once

// The rover as the ground station knows it: what its replies and telemetry have said, decoded
// into its state with a signal per value, and the commands the operator's controls send as
// operations. It knows nothing of controls: whoever shows the rover listens to the signals.

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/Packet.h"
#include "rover/CoefficientTable.h"

class TPacketLink;

// The four motion telemetry values, in the order velocity reference, velocity, position
// reference, position.
enum class TMotionQuantity { RefVelocity, Velocity, RefPosition, Position };

// One receiver channel: the demodulator's last components, their amplitude and phase, and the
// channel's frequency as the rover reported it.
struct TReceiverChannel {
    int32_t InPhase = 0;
    int32_t Quadrature = 0;
    int16_t Amplitude = 0;
    double Phase = 0;  // radians, corrected for the frequency
    int16_t Frequency = 0;
};

// Where the station's knowledge of a coefficient on the rover comes from.
enum class TCoefficientSource {
    NotRead,    // neither read back nor sent since the connection began
    Sent,       // sent, its read-back not yet in
    Confirmed,  // read back from the rover
};

// A coefficient as the rover holds it, as far as the station knows.
struct TCoefficientInEffect {
    int16_t Value = 0;
    TCoefficientSource Source = TCoefficientSource::NotRead;
    friend bool operator==(const TCoefficientInEffect&, const TCoefficientInEffect&) = default;
};

class TRoverModel : public QObject {
    Q_OBJECT
public:
    // Sends through `link`. `roverDetected` tells whether the rover has answered on this
    // connection (null: it never has).
    explicit TRoverModel(TPacketLink& link, std::function<bool()> roverDetected = {},
                         QObject* parent = nullptr);

    // ---- What the rover sent ----
    // A reply, whatever page is shown: sets the state and emits the matching signal. Bit 7 of
    // the command (an acknowledge request) does not change what a reply means; codes and
    // sub-codes no row knows change nothing. A motor report the rover makes of its own accord
    // that changes the motors sends the motor packet with the reported state back; one that
    // answers the last motor packet sent only sets the state, so that two opposite reports in
    // flight cannot echo each other back and forth; one that comes while a motor packet still
    // awaits its report is older than that packet and changes nothing, so that the greeting's
    // report arriving after Start does not undo it.
    void HandleRoverReply(const Packet& reply);
    // Velocity or position telemetry (the command byte must be 0x10 or 0x11 exactly, parameter
    // 1 0 for the reference, 1 for the actual value).
    void HandleMotionTelemetry(const Packet& sample);
    // Receiver telemetry (command 0x43 exactly): a channel's components with parameter 1 = 1
    // or 2; any 0x43 packet then emits ReceiverTelemetryHandled.
    void HandleReceiverTelemetry(const Packet& sample);

    // ---- Commands ----
    void SendStartup();
    void SendControlMode(int mode);
    void SendRoverNumber(int number);
    void SendSemester(int semester);
    void SendAutoMode(bool on);
    // The motor packet with the current pulse width: motors on (3) or off (0). Its report is
    // awaited for a second.
    void SendMotors(bool on);

    // ---- The operator's switches ----
    // Auto mode as the operator sees it. A change is sent once the rover has answered.
    void SetAutoMode(bool on);
    bool AutoMode() const { return AutoModeOn; }
    // The motors as the operator sees them. A change sends the motor packet.
    void SetMotors(bool on);
    bool MotorsOn() const { return Motors; }
    // Start: the motors on, and the motor packet once more.
    void StartMotors();
    // Stop: the motors off, and the motor packet once more (so twice when they were on).
    void StopMotors();
    // Converter mode from the list's index: 1 calibrate, 2 normal, for channel 0 then 1; any
    // other index sends nothing.
    void SendConverterMode(int index);
    // Receiver mode, then "no message".
    void SendReceiverMode(int mode);
    void SendMessage(int message);
    void SendResetPosition();
    // The packet-mode command with the acknowledge bit: synchronous or asynchronous.
    void SendPacketMode(bool synchronous);
    // Read requests for the coefficients of one dialog, in table order.
    void RequestCoefficients(TCoefficientDialog dialog);
    // Checks the texts typed for one dialog's coefficients (in table order); every text that
    // passes sets its coefficient even when another fails. Empty, or the message for the last
    // text that failed.
    std::string StoreCoefficients(TCoefficientDialog dialog, const std::vector<std::string>& texts);
    // Writes the dialog's coefficients, then switches the rover's auto mode off, and ends auto
    // mode (SetAutoMode(false): the packet once more when it was on). Each value sent is
    // checked against the rover's read-backs of it (ReadBackDiffers) until one shows it,
    // another value is sent or the connection ends.
    void UploadCoefficients(TCoefficientDialog dialog);
    // Takes `values` (all nineteen, in table order) as the coefficients and writes them dialog
    // by dialog, each followed by auto mode off, then ends auto mode once.
    void UploadAll(const std::array<int16_t, CoefficientCount>& values);
    // The read requests of every dialog, in table order.
    void RequestAllCoefficients();

    // The first value of each coefficient the rover read back since the connection began:
    // the rover's own; nothing for those not read yet.
    std::optional<int16_t> RoverValue(int index) const { return RoverValues[size_t(index)]; }
    // A new connection: the rover's own values are to be read again, and no read-back of an
    // earlier upload nor report of an earlier motor packet is awaited.
    void NewConnection();
    // The motion and receiver values as before any came (a replay played again from its
    // start); TelemetryForgotten tells the views.
    void ForgetTelemetry();
    // Writes the rover's own values back, dialog by dialog, each dialog's writes followed by
    // auto mode off, then ends auto mode once if anything was written. Returns the
    // coefficients left alone because they were not read yet.
    std::vector<int> RestoreRoverValues();

    // ---- State ----
    // The value the rover works with: the last read back, or the last sent until its
    // read-back; the mirror, not read, when neither happened since the connection began.
    TCoefficientInEffect InEffect(int index) const;
    // The control mode (0 ... 3) and auto mode the rover last reported; 0 and off until then.
    int ControlMode() const { return ReportedControlMode; }
    bool RoverAutoMode() const { return ReportedAutoMode; }
    int16_t Coefficient(int index) const { return Coefficients[size_t(index)]; }
    int16_t LastValue(TMotionQuantity quantity) const { return Motion[size_t(quantity)]; }
    const TReceiverChannel& Channel(int channel) const { return Channels[size_t(channel - 1)]; }
    int32_t PulseWidth() const { return Width; }
    void SetPulseWidth(int32_t width) { Width = width; }
    // True while the rover streams telemetry for an acquisition.
    bool SynchronousMode() const { return Synchronous; }
    void SetSynchronousMode(bool synchronous) { Synchronous = synchronous; }

signals:
    // The operator's switches changed (also by the model itself: an upload ends auto mode).
    void AutoModeChanged(bool on);
    void MotorsChanged(bool on);
    // Stop ran: the views show the motors stopped.
    void MotorsStopped();

    // ForgetTelemetry ran: the views show the values of no telemetry yet.
    void TelemetryForgotten();

    void AutoModeReported(bool on);
    void ControlModeReported(int mode);
    void SemesterReported(int semester);
    void VersionReported(int major, int minor);
    void RoverNumberReported(int number);
    // p1 1: the rover's packet mode, p1 2: its answer to a change.
    void PacketModeReported(int parameter1, bool synchronous);
    // The motors as the rover reports them now (a report older than a motor packet still on
    // its way is not said).
    void MotorsReported(bool on);
    void ConverterModeReported(int index);  // 1 calibrate, 2 normal
    void ReceiverModeReported(int mode);
    void CoefficientReported(int index, int16_t value);
    // A dialog's coefficients were written (its upload's last packet, auto mode off, has gone).
    void CoefficientsUploaded(TCoefficientDialog dialog);
    // A coefficient read back after an upload is not what was sent (after each such read-back).
    void ReadBackDiffers(int index, int16_t sent, int16_t read);
    void FrequencyReported(int channel, int16_t value);
    void MotionSampleReceived(TMotionQuantity quantity, int16_t value);
    void ChannelUpdated(int channel);
    void ReceiverTelemetryHandled();

private:
    void Send(PacketCommand command, int p1, int p2, int p3);
    void HandleSpecialReply(uint8_t p1, uint8_t p2, uint8_t p3);
    void HandleCoefficientReadBack(const Packet& reply);
    // What a motor report is to the motor packets sent: the rover's own (no report awaited),
    // the answer to the last packet sent, or older than a packet still awaiting its report.
    enum class TMotorReportAge { RoversOwn, Answer, Stale };
    void HandleMotorReport(bool on);
    // What the report of state `on` is; the packet it answers awaits no more.
    TMotorReportAge TakeAwaitedMotorReport(bool on);
    // One coefficient's write packet; its read-back is then checked against `value`.
    void WriteCoefficient(int index, int16_t value);
    // The dialog's write packets, then auto mode off.
    void WriteDialog(TCoefficientDialog dialog);

    TPacketLink& Link;
    std::function<bool()> RoverDetected;
    std::array<int16_t, CoefficientCount> Coefficients = {};
    std::array<std::optional<int16_t>, CoefficientCount> RoverValues = {};
    std::array<std::optional<int16_t>, CoefficientCount> Sent = {};  // not yet read back as sent
    std::array<TCoefficientInEffect, CoefficientCount> Effect = {};  // since the connection
    std::array<int16_t, 4> Motion = {};
    std::array<TReceiverChannel, 2> Channels = {};
    int32_t Width = 512;
    bool Synchronous = false;
    bool AutoModeOn = false;
    bool Motors = false;
    // The motor packets sent whose reports have not come, oldest first.
    struct TAwaitedMotorReport {
        bool On;
        uint32_t SentAt;  // the link clock's tick count
    };
    std::deque<TAwaitedMotorReport> AwaitedMotorReports;
    int ReportedControlMode = 0;
    bool ReportedAutoMode = false;
};
