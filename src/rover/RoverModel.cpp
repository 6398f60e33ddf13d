/*
 * Turns the rover's decoded packets into stored state and Qt signals, and turns the operator's
 * actions into packets sent through the link. Replies enter at HandleRoverReply, which picks a
 * handler by command and first parameter, while telemetry has its own two entry points.
 * Coefficients are held several ways: the station's working copy, the first value read back, the
 * value sent but not yet confirmed, and the value in effect. Motor packets go on a short queue, so
 * that a later motor report can be told apart as an answer, an outdated state or the rover's own
 * change. NewConnection must run when a connection begins, because what is awaited or read back
 * belongs to one connection.
 */
#include "rover/RoverModel.h"

#include <utility>

#include "link/LinkClock.h"
#include "protocol/PacketLink.h"
#include "rover/ReceiverMaths.h"

namespace {

// Letters of the Special command's sub-commands.
constexpr uint8_t AutoModeLetter = 'a';
constexpr uint8_t ControlModeLetter = 'c';
constexpr uint8_t SemesterLetter = 'm';
constexpr uint8_t VersionLetter = 'v';
constexpr uint8_t RoverNumberLetter = 'z';
// The controller command's letters: auto mode and position reset.
constexpr uint8_t ResetPositionLetter = 'b';
constexpr int SetPacketMode = 2;
// How long a motor packet's report is awaited, and how many reports at most: a rover that
// never reports neither grows the list nor silences its own reports for long.
constexpr uint32_t MotorReportWaitMs = 1000;
constexpr size_t MostAwaitedMotorReports = 8;

// Six read numbers, 11 to 16. The range also keeps out the letter codes sent with the same
// command, such as 'a' (97).
bool IsControllerReadBack(uint8_t p1) {
    return p1 >= 11 && p1 <= 16;
}

// Only even numbers pass, seven in the first range and six in the second; 158 is even but lies in
// the gap between them, so it is refused.
bool IsReceiverReadBack(uint8_t p1) {
    return p1 % 2 == 0 && ((p1 >= 144 && p1 <= 156) || (p1 >= 160 && p1 <= 170));
}

}  // namespace

// The link is kept as a reference, so it must outlive the model.
TRoverModel::TRoverModel(TPacketLink& link, std::function<bool()> roverDetected, QObject* parent)
    : QObject(parent), Link(link), RoverDetected(std::move(roverDetected)) {}

void TRoverModel::Send(PacketCommand command, int p1, int p2, int p3) {
    Link.SendPacket(Code(command), p1, p2, p3);
}

void TRoverModel::HandleRoverReply(const Packet& reply) {
    const uint8_t p1 = reply.Parameter1;
    const uint8_t p2 = reply.Parameter2;
    switch (static_cast<PacketCommand>(reply.Command & ~RequestAckFlag)) {
        case PacketCommand::Special:
            HandleSpecialReply(p1, p2, reply.Parameter3);
            break;
        case PacketCommand::CommsMode:
            if ((p1 == 1 || p1 == 2) && p2 <= 1) {
                if (p1 == 1) {
                    // Only parameter 1 changes the stored mode. Parameter 2, the answer to a
                    // change, is passed on by the signal alone.
                    Synchronous = p2 == 1;
                }
                emit PacketModeReported(p1, p2 == 1);
            }
            break;
        case PacketCommand::PwmSetPulseWidth:
            if (p1 == 4 && p2 <= 3) {
                HandleMotorReport(p2 != 0);
            }
            break;
        case PacketCommand::ControllerCoefficient:
            if (IsControllerReadBack(p1)) {
                HandleCoefficientReadBack(reply);
            }
            break;
        case PacketCommand::AtdSetMode:
            if (p1 == 0) {
                // Bit 0 alone decides: 0 gives list index 1 and 1 gives index 2, the inverse of
                // the index - 1 that SendConverterMode sends.
                emit ConverterModeReported((p2 & 1) + 1);
            }
            break;
        case PacketCommand::WaveMode:
            if (p1 == 1) {
                emit ReceiverModeReported(p2);
            }
            break;
        case PacketCommand::ReceiverCoefficient:
            if (IsReceiverReadBack(p1)) {
                HandleCoefficientReadBack(reply);
            }
            break;
        case PacketCommand::ReceiverData:
            if (p1 == 11 || p1 == 12) {
                const int channel = p1 - 10;
                // Later telemetry uses this frequency for its phase correction; the phase already
                // stored is not worked out again.
                Channels[size_t(channel - 1)].Frequency = reply.Value();
                emit FrequencyReported(channel, reply.Value());
            }
            break;
        default:
            break;
    }
}

// SetMotors is used only for the rover's own change, since it sends a packet back. An answer sets
// the state directly, because sending again would ask for another report and could go on without
// end. A stale report returns before MotorsReported.
void TRoverModel::HandleMotorReport(bool on) {
    switch (TakeAwaitedMotorReport(on)) {
        case TMotorReportAge::RoversOwn:
            SetMotors(on);
            break;
        case TMotorReportAge::Answer:
            if (on != Motors) {
                Motors = on;
                emit MotorsChanged(on);
            }
            break;
        case TMotorReportAge::Stale:
            return;
    }
    emit MotorsReported(on);
}

// The rover answers in order, so the report awaited next is the oldest packet's, and one that
// comes while a later packet's is still to come describes the rover before that packet,
// whatever made it (the greeting, "Get values", a change of its own): only the last packet's
// answer decides. A report that is not the oldest packet's state leaves the list as it is: a
// report lost on the way is forgotten with time, not guessed by matching a later packet, which
// a stale report of the same state would answer too early.
TRoverModel::TMotorReportAge TRoverModel::TakeAwaitedMotorReport(bool on) {
    const uint32_t now = Link.LinkClock().TickCount();
    // Packets are queued in sending order, so checking from the front finds every expired one. The
    // unsigned difference stays right when the tick count wraps: sent at 0xFFFFFF00 and read at
    // 0x100 gives 512, still within the wait.
    while (!AwaitedMotorReports.empty() &&
           now - AwaitedMotorReports.front().SentAt > MotorReportWaitMs) {
        AwaitedMotorReports.pop_front();
    }
    if (AwaitedMotorReports.empty()) {
        return TMotorReportAge::RoversOwn;
    }
    // After Start from standstill two "on" packets wait. A late "off" matches nothing and is
    // stale, the first "on" removes one entry and is still stale, and the second "on" empties the
    // queue and is the answer.
    if (AwaitedMotorReports.front().On == on) {
        AwaitedMotorReports.pop_front();
    }
    return AwaitedMotorReports.empty() ? TMotorReportAge::Answer : TMotorReportAge::Stale;
}

void TRoverModel::HandleSpecialReply(uint8_t p1, uint8_t p2, uint8_t p3) {
    switch (p1) {
        case AutoModeLetter:
            ReportedAutoMode = p2 == 1;
            emit AutoModeReported(p2 == 1);
            break;
        case ControlModeLetter:
            ReportedControlMode = p2;
            emit ControlModeReported(p2);
            break;
        case SemesterLetter:
            emit SemesterReported(p2);
            break;
        case VersionLetter:
            emit VersionReported(p2, p3);
            break;
        case RoverNumberLetter:
            emit RoverNumberReported(p2);
            break;
        default:
            break;
    }
}

void TRoverModel::HandleCoefficientReadBack(const Packet& reply) {
    const std::optional<int> index =
        FindCoefficientByRead(reply.Command & ~RequestAckFlag, reply.Parameter1);
    if (!index) {
        return;
    }
    const auto i = size_t(*index);
    const int16_t value = reply.Value();
    Coefficients[i] = value;
    Effect[i] = {value, TCoefficientSource::Confirmed};
    // Only the first read-back is kept, since later ones may show values this station wrote.
    // RestoreRoverValues relies on this to bring back what the rover held at the start of the
    // connection.
    if (!RoverValues[i]) {
        RoverValues[i] = value;
    }
    emit CoefficientReported(*index, value);
    // Every read-back is checked until one shows what was sent, so that reading the value
    // again (a dialog opened to look at it) does not take the difference for settled.
    if (const std::optional<int16_t> sent = Sent[i]; sent && *sent != value) {
        emit ReadBackDiffers(*index, *sent, value);
    } else {
        // On a mismatch the sent value stays: with 300 sent, a read-back of 44 emits
        // ReadBackDiffers and the next one is checked against 300 again. A match clears it, and
        // with nothing sent this has no effect.
        Sent[i].reset();
    }
}

// The rover sends each sample's reference value before its actual value.
void TRoverModel::HandleMotionTelemetry(const Packet& sample) {
    const bool velocity = sample.Command == Code(PacketCommand::VelocityData);
    if ((!velocity && sample.Command != Code(PacketCommand::PositionData)) ||
        sample.Parameter1 > 1) {
        return;
    }
    // Relies on the order of TMotionQuantity: velocity gives 0 or 1, position 2 or 3. The check
    // above on parameter 1 keeps the index inside the four-element array.
    const auto quantity = static_cast<TMotionQuantity>((velocity ? 0 : 2) + sample.Parameter1);
    Motion[size_t(quantity)] = sample.Value();
    emit MotionSampleReceived(quantity, sample.Value());
}

void TRoverModel::HandleReceiverTelemetry(const Packet& sample) {
    if (sample.Command != Code(PacketCommand::ReceiverData)) {
        return;
    }
    if (sample.Parameter1 == 1 || sample.Parameter1 == 2) {
        TReceiverChannel& channel = Channels[size_t(sample.Parameter1 - 1)];
        // The byte carries a signed value, so 200 becomes -56. The largest amplitude, from -128
        // and -128, is then 181, which fits the 16-bit field.
        channel.InPhase = static_cast<int8_t>(sample.Parameter2);
        channel.Quadrature = static_cast<int8_t>(sample.Parameter3);
        const TChannelEstimate estimate =
            EstimateChannel(channel.InPhase, channel.Quadrature, channel.Frequency);
        channel.Amplitude = estimate.Amplitude;
        channel.Phase = estimate.Phase;
        emit ChannelUpdated(sample.Parameter1);
    }
    emit ReceiverTelemetryHandled();
}

void TRoverModel::SendStartup() {
    Send(PacketCommand::Startup, 0, 0, 0);
}

void TRoverModel::SendControlMode(int mode) {
    Send(PacketCommand::Special, ControlModeLetter, mode, 0);
}

void TRoverModel::SendRoverNumber(int number) {
    Send(PacketCommand::Special, RoverNumberLetter, number, 0);
}

void TRoverModel::SendSemester(int semester) {
    Send(PacketCommand::Special, SemesterLetter, semester, 0);
}

// This goes out as a controller command, yet the rover's auto mode report is handled under Special
// with the same letter.
void TRoverModel::SendAutoMode(bool on) {
    Send(PacketCommand::ControllerCoefficient, AutoModeLetter, on ? 1 : 0, 0);
}

void TRoverModel::SendMotors(bool on) {
    // The width travels low byte first: the initial 512 is sent as 0 and 2.
    Send(PacketCommand::PwmSetPulseWidth, on ? 3 : 0, Width & 0xFF, Width / 256);
    // Dropping the oldest entry before adding one keeps the queue at eight or fewer.
    if (AwaitedMotorReports.size() == MostAwaitedMotorReports) {
        AwaitedMotorReports.pop_front();
    }
    AwaitedMotorReports.push_back({on, Link.LinkClock().TickCount()});
}

void TRoverModel::SetAutoMode(bool on) {
    if (on == AutoModeOn) {
        return;
    }
    // The state is set before the signal, so a listener that calls back with the same value stops
    // at the check above instead of recursing.
    AutoModeOn = on;
    emit AutoModeChanged(on);
    // The empty function is tested first because calling it would throw. A change made before the
    // rover is detected still updates the state and the views, but its packet is not queued for
    // later.
    if (RoverDetected && RoverDetected()) {
        SendAutoMode(on);
    }
}

void TRoverModel::SetMotors(bool on) {
    if (on == Motors) {
        return;
    }
    Motors = on;
    emit MotorsChanged(on);
    SendMotors(on);
}

// Started from off, this sends two packets; when the motors are already on, SetMotors does nothing
// and only the second call sends.
void TRoverModel::StartMotors() {
    SetMotors(true);
    SendMotors(true);
}

void TRoverModel::StopMotors() {
    SetMotors(false);
    SendMotors(false);
    emit MotorsStopped();
}

// Index 1 is converter mode 0 (calibrate), index 2 mode 1 (normal).
void TRoverModel::SendConverterMode(int index) {
    if (index != 1 && index != 2) {
        return;
    }
    for (int channel : {0, 1}) {
        Send(PacketCommand::AtdSetMode, channel, index - 1, 0);
    }
}

void TRoverModel::SendReceiverMode(int mode) {
    Send(PacketCommand::WaveMode, 2, mode, 0);
    Send(PacketCommand::WaveSendMessage, 0, 0, 0);
}

void TRoverModel::SendMessage(int message) {
    Send(PacketCommand::WaveSendMessage, message, 0, 0);
}

void TRoverModel::SendResetPosition() {
    Send(PacketCommand::ControllerCoefficient, ResetPositionLetter, 0, 0);
}

void TRoverModel::SendPacketMode(bool synchronous) {
    // Calls the link directly because Send takes a plain command and has no way to add the
    // acknowledge bit.
    Link.SendPacket(Code(PacketCommand::CommsMode) | RequestAckFlag, SetPacketMode,
                    synchronous ? 1 : 0, 0);
}

void TRoverModel::RequestCoefficients(TCoefficientDialog dialog) {
    const TCoefficientRun run = CoefficientsOf(dialog);
    for (int i = run.First; i < run.First + run.Count; ++i) {
        Link.SendPacket(CoefficientTable[size_t(i)].Command, CoefficientTable[size_t(i)].ReadNumber,
                        0, 0);
    }
}

std::string TRoverModel::StoreCoefficients(TCoefficientDialog dialog,
                                           const std::vector<std::string>& texts) {
    std::string error;
    const TCoefficientRun run = CoefficientsOf(dialog);
    // Stops at the shorter of the two lists, so coefficients without a text keep their values.
    for (int i = 0; i < run.Count && i < int(texts.size()); ++i) {
        const int index = run.First + i;
        TCoefficientCheck check =
            CheckCoefficientText(CoefficientTable[size_t(index)], texts[size_t(i)]);
        if (check.Value) {
            Coefficients[size_t(index)] = *check.Value;
        } else {
            error = std::move(check.Error);
        }
    }
    return error;
}

void TRoverModel::UploadCoefficients(TCoefficientDialog dialog) {
    WriteDialog(dialog);
    SetAutoMode(false);
}

void TRoverModel::WriteDialog(TCoefficientDialog dialog) {
    const TCoefficientRun run = CoefficientsOf(dialog);
    for (int i = run.First; i < run.First + run.Count; ++i) {
        WriteCoefficient(i, Coefficients[size_t(i)]);
    }
    // Sent directly rather than through SetAutoMode, which would send nothing if auto mode was
    // already off here or the rover was not detected.
    SendAutoMode(false);
    emit CoefficientsUploaded(dialog);
}

void TRoverModel::WriteCoefficient(int index, int16_t value) {
    const TCoefficientRow& row = CoefficientTable[size_t(index)];
    // The unsigned copy gives clean bytes for negative values: -2 becomes 0xFFFE, sent as 254 and
    // then 255.
    const auto bits = static_cast<uint16_t>(value);
    Link.SendPacket(row.Command, row.WriteNumber, bits & 0xFF, bits >> 8);
    Sent[size_t(index)] = value;
    Effect[size_t(index)] = {value, TCoefficientSource::Sent};
}

// The working coefficients survive, and InEffect falls back to them, marked NotRead, until a value
// is sent or read.
void TRoverModel::NewConnection() {
    RoverValues.fill(std::nullopt);
    Sent.fill(std::nullopt);
    Effect.fill({});
    AwaitedMotorReports.clear();
}

TCoefficientInEffect TRoverModel::InEffect(int index) const {
    const TCoefficientInEffect& effect = Effect[size_t(index)];
    return effect.Source == TCoefficientSource::NotRead
               ? TCoefficientInEffect{Coefficients[size_t(index)], TCoefficientSource::NotRead}
               : effect;
}

void TRoverModel::ForgetTelemetry() {
    Motion = {};
    // This clears the reported frequencies too, so phases are computed with frequency 0 until the
    // rover reports them again.
    Channels = {};
    emit TelemetryForgotten();
}

void TRoverModel::UploadAll(const std::array<int16_t, CoefficientCount>& values) {
    // Must come before the loop, since WriteDialog reads the values to send from this array.
    Coefficients = values;
    for (TCoefficientDialog dialog : AllCoefficientDialogs) {
        WriteDialog(dialog);
    }
    SetAutoMode(false);
}

void TRoverModel::RequestAllCoefficients() {
    for (TCoefficientDialog dialog : AllCoefficientDialogs) {
        RequestCoefficients(dialog);
    }
}

std::vector<int> TRoverModel::RestoreRoverValues() {
    std::vector<int> unread;
    for (TCoefficientDialog dialog : AllCoefficientDialogs) {
        const TCoefficientRun run = CoefficientsOf(dialog);
        bool written = false;
        for (int i = run.First; i < run.First + run.Count; ++i) {
            if (const std::optional<int16_t> own = RoverValues[size_t(i)]) {
                Coefficients[size_t(i)] = *own;
                WriteCoefficient(i, *own);
                written = true;
            } else {
                unread.push_back(i);
            }
        }
        // A dialog with no value read back gets no packet at all, not even auto mode off.
        if (written) {
            SendAutoMode(false);
        }
    }
    // Fewer unread indices than coefficients means something was written. This holds only while
    // the dialogs' runs together cover each coefficient exactly once.
    if (unread.size() < size_t(CoefficientCount)) {
        SetAutoMode(false);
    }
    return unread;
}
