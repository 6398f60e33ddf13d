/*
 * Turns the signals of a rover model into lines of text. The constructor connects a lambda to each
 * signal it follows; the lambda formats the arguments and appends the line to Seen through the
 * shared `say`, and Take hands the list over. The connections are direct, so a line is in Seen by
 * the time the emitting call returns, in the order of emission.
 */
#include "RoverSignals.h"

#include <utility>

#include "rover/RoverModel.h"

namespace {
QString QuantityName(TMotionQuantity quantity) {
    switch (quantity) {
        case TMotionQuantity::RefVelocity:
            return QStringLiteral("ref velocity");
        case TMotionQuantity::Velocity:
            return QStringLiteral("velocity");
        case TMotionQuantity::RefPosition:
            return QStringLiteral("ref position");
        case TMotionQuantity::Position:
            return QStringLiteral("position");
    }
    // Reached for a value without a case above; the sample line then has an empty name, with two
    // spaces before the number.
    return {};
}
}  // namespace

TRoverSignals::TRoverSignals(TRoverModel& rover) {
    using R = TRoverModel;
    // The connected lambdas hold copies of this one and so the address of this object. No context
    // object ends the connections, so this object must stay in place for as long as the rover may
    // emit.
    const auto say = [this](const QString& text) { Seen << text; };
    QObject::connect(&rover, &R::AutoModeReported,
                     [say](bool on) { say(QString("auto %1").arg(on ? 1 : 0)); });
    QObject::connect(&rover, &R::ControlModeReported,
                     [say](int mode) { say(QString("control %1").arg(mode)); });
    QObject::connect(&rover, &R::SemesterReported,
                     [say](int semester) { say(QString("semester %1").arg(semester)); });
    QObject::connect(&rover, &R::VersionReported, [say](int major, int minor) {
        say(QString("version %1.%2").arg(major).arg(minor));
    });
    QObject::connect(&rover, &R::RoverNumberReported,
                     [say](int number) { say(QString("rover %1").arg(number)); });
    QObject::connect(&rover, &R::PacketModeReported, [say](int parameter1, bool synchronous) {
        say(QString("packet mode %1 %2").arg(parameter1).arg(synchronous ? 1 : 0));
    });
    QObject::connect(&rover, &R::MotorsReported,
                     [say](bool on) { say(QString("motors %1").arg(on ? 1 : 0)); });
    QObject::connect(&rover, &R::ConverterModeReported,
                     [say](int index) { say(QString("converter %1").arg(index)); });
    QObject::connect(&rover, &R::ReceiverModeReported,
                     [say](int mode) { say(QString("receiver mode %1").arg(mode)); });
    // The value is signed and written in decimal: 0x1234 reads 4660 and 0xFC18 reads -1000.
    QObject::connect(&rover, &R::CoefficientReported, [say](int index, int16_t value) {
        say(QString("coefficient %1 %2").arg(index).arg(value));
    });
    QObject::connect(&rover, &R::FrequencyReported, [say](int channel, int16_t value) {
        say(QString("frequency %1 %2").arg(channel).arg(value));
    });
    QObject::connect(&rover, &R::MotionSampleReceived,
                     [say](TMotionQuantity quantity, int16_t value) {
                         // The second arg() fills the lowest marker left in the text, so a
                         // quantity name must not contain a marker such as %1 itself.
                         say(QString("sample %1 %2").arg(QuantityName(quantity)).arg(value));
                     });
    QObject::connect(&rover, &R::ChannelUpdated,
                     [say](int channel) { say(QString("channel %1").arg(channel)); });
    QObject::connect(&rover, &R::ReceiverTelemetryHandled, [say] { say("receiver telemetry"); });
}

QStringList TRoverSignals::Take() {
    // Leaves Seen empty, so a second call with no signal in between returns an empty list.
    return std::exchange(Seen, {});
}
