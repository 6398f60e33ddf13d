/*
 * Turns packets from the PC into changes of simulated rover state and queues the packets that go
 * back. Received bytes are framed into packets, dispatched on the command, and passed to the drive
 * model, the receiver model or a few plain settings; most commands are answered with the resulting
 * state. Separately, the clock passed to Advance runs samples, channel reports and frequency
 * announcements in time order. Replies and telemetry share the one Output queue, so the PC sees
 * them in the order they were produced, and the caller must drain it with TakeOutput.
 */
#include "sim/RoverFirmware.h"

#include <algorithm>

namespace {

constexpr int Cmd(PacketCommand c) {
    return Code(c);
}

// A query is spelled with all three parameters, the last being 0x0A, so 'c','m',0x0A asks for the
// control mode while 'c',2 sets it.
bool IsQuery(const Packet& p, char first, char second) {
    return p.Parameter1 == static_cast<uint8_t>(first) &&
           p.Parameter2 == static_cast<uint8_t>(second) && p.Parameter3 == 0x0A;
}

}  // namespace

TRoverFirmware::TRoverFirmware(const TRoverSimOptions& options)
    : Options(options),
      Drive(options.Motor),
      Receiver(options.Seed),
      RoverNumber(options.RoverNumber) {
    Drive.SetControlMode(options.ControlMode);
    if (options.MotorsOn) {
        // 512 is the drive value at which the simulated motor current reads exactly mid-scale.
        Drive.SetMotors(true, 512);
    }
    // A byte that was never programmed therefore reads back as 255.
    Eeprom.fill(0xFF);
}

// At most four bytes stay in the window between calls. With one stray byte ahead of a packet, the
// first full window fails, the stray is dropped, and the next byte completes the real packet. A
// valid window is cleared whole, so no byte is used in two packets.
void TRoverFirmware::ReceiveByte(uint8_t byte) {
    Window.push_back(byte);
    if (Window.size() < 5) {
        return;
    }
    const Packet p{Window[0], Window[1], Window[2], Window[3], Window[4]};
    if (p.IsValid()) {
        Window.clear();
        Receive(p);
    } else {
        Window.pop_front();
    }
}

void TRoverFirmware::Receive(const Packet& p) {
    if ((p.Command & RequestAckFlag) != 0) {
        Output.push_back(p);  // the acknowledgement: the packet as heard, before its answer
    }
    const uint8_t p1 = p.Parameter1;
    const uint8_t p2 = p.Parameter2;
    // The mask removes the top bit, so a command is dispatched alike with or without that bit set.
    switch (static_cast<PacketCommand>(p.Command & 0x7F)) {
        case PacketCommand::Startup: {
            ++Greetings;
            Packet version =
                Packet::Make(Cmd(PacketCommand::Special), 'v', VersionMajor, VersionMinor);
            // Flipping the checksum bits spoils only this first version packet; SendState then
            // repeats the version with a good checksum.
            if (Options.BadGreetingChecksum) {
                version.Checksum ^= 0xFF;
            }
            Output.push_back(version);
            SendState();
            break;
        }
        case PacketCommand::EepromProgramByte:
            // p1 is a full byte and the array has 256 entries, so no address can fall outside it.
            Eeprom[p1] = p2;
            Send(Cmd(PacketCommand::EepromProgramByte), p1, p2, 0);
            break;
        case PacketCommand::EepromGetByte:
            Send(Cmd(PacketCommand::EepromGetByte), p1, Eeprom[p1], 0);
            break;
        case PacketCommand::Special:
            HandleSpecial(p);
            break;
        case PacketCommand::CommsMode:
            // Parameter 2 sets the mode and gets two replies, numbered 2 and 1; parameter 1 only
            // asks and gets the second. A mode above 1 is ignored, and the replies then show the
            // mode still in force.
            if (p1 == 2) {
                if (p2 <= 1) {
                    PacketMode = p2;
                }
                Send(Cmd(PacketCommand::CommsMode), 2, PacketMode, 0);
            }
            if (p1 == 1 || p1 == 2) {
                Send(Cmd(PacketCommand::CommsMode), 1, PacketMode, 0);
            }
            break;
        case PacketCommand::PwmSetPulseWidth:
            if (p1 <= 3) {
                // The width arrives low byte first: 0x00 then 0x02 gives 512. A p1 of 1, 2 or 3
                // turns the motors on and 0 turns them off; larger values change nothing and just
                // fetch the state.
                Drive.SetMotors(p1 != 0, p2 | (p.Parameter3 << 8));
            }
            Send(Cmd(PacketCommand::PwmSetPulseWidth), 4, Drive.MotorsOn() ? 3 : 0, 0);
            break;
        case PacketCommand::ControllerCoefficient:
            HandleControllerCoefficient(p);
            break;
        case PacketCommand::AtdSetMode:
            if (p1 <= 1) {
                ConverterMode[p1] = p2;
                Send(Cmd(PacketCommand::AtdSetMode), p1, p2, 0);
            }
            break;
        case PacketCommand::AtdGetState:
            if (p1 <= 1) {
                // Converter reading: mid-scale while calibrating, else the motor current
                // (channel 0) or the battery (channel 1).
                int reading = 128;
                if ((ConverterMode[p1] & 1) != 0) {
                    // The drive value is scaled down by 8 around the midpoint: 592 gives 128 + 80
                    // / 8 = 138.
                    reading = p1 == 0 ? 128 + (Drive.Drive() - 512) / 8 : 200;
                }
                Send(Cmd(PacketCommand::AtdGetState), p1, ConverterMode[p1], reading);
            }
            break;
        case PacketCommand::WaveMode:
            if (p1 == 2) {
                // Any value is stored and echoed, but only 1 to 5 count as receiving, so any other
                // value stops the reports.
                WaveMode = p2;
            }
            if (p1 == 1 || p1 == 2) {
                Send(Cmd(PacketCommand::WaveMode), 1, WaveMode, 0);
            }
            // Announces the frequencies at once, since the periodic announcement may be up to a
            // second away.
            if (p1 == 2 && Receiving()) {
                SendFrequencies();
            }
            break;
        case PacketCommand::WaveSendMessage:
            if (p1 <= 3) {
                Receiver.SetMessage(p1);
            }
            break;
        case PacketCommand::ReceiverCoefficient:
            HandleReceiverCoefficient(p);
            break;
        default:
            break;  // not a command the rover takes
    }
}

// Reports the state without changing it. The frequencies are included even when the receiver is
// off, unlike the periodic ones in Advance.
void TRoverFirmware::SendState() {
    const int special = Cmd(PacketCommand::Special);
    Send(special, 'v', VersionMajor, VersionMinor);
    Send(special, 'z', RoverNumber, 0);
    Send(special, 'c', Drive.ControlMode(), 0);
    Send(special, 'm', Semester, 0);
    Send(special, 'a', Drive.AutoMode() ? 1 : 0, 0);
    Send(Cmd(PacketCommand::PwmSetPulseWidth), 4, Drive.MotorsOn() ? 3 : 0, 0);
    Send(Cmd(PacketCommand::CommsMode), 1, PacketMode, 0);
    Send(Cmd(PacketCommand::AtdSetMode), 0, ConverterMode[0], 0);
    Send(Cmd(PacketCommand::WaveMode), 1, WaveMode, 0);
    SendFrequencies();
}

void TRoverFirmware::SendFrequencies() {
    SendValue(Cmd(PacketCommand::ReceiverData), 11, TReceiverModel::Frequency(1));
    SendValue(Cmd(PacketCommand::ReceiverData), 12, TReceiverModel::Frequency(2));
}

// Setters answer with the value now in force, so an out-of-range request is answered with the old
// setting. Anything unmatched gets no reply.
void TRoverFirmware::HandleSpecial(const Packet& p) {
    const int special = Cmd(PacketCommand::Special);
    const uint8_t p2 = p.Parameter2;
    if (IsQuery(p, 'g', 'i')) {
        SendState();
    } else if (IsQuery(p, 'b', 'l')) {
        Send(special, 'b', 0, 0);  // no bootloader in the simulation: refused
    } else if (IsQuery(p, 'd', 'j')) {
        Debug = !Debug;
        Send(special, 'd', Debug ? 1 : 0, 0);
    } else if (IsQuery(p, 'i', 'g')) {
        Send(special, 'i', SamplePeriod / SimMillisecond, ReceiverPeriod / SimMillisecond);
    } else if (IsQuery(p, 's', '}')) {
        // The count is sent as a signed 16-bit value, so 40000 greetings would appear as -25536.
        SendValue(special, 's', static_cast<int16_t>(Greetings));
    } else if (IsQuery(p, 'v', 'x')) {
        Send(special, 'v', VersionMajor, VersionMinor);
    } else if (IsQuery(p, 'z', 't')) {
        Send(special, 'z', RoverNumber, 0);
    } else if (IsQuery(p, 'c', 'm')) {
        Send(special, 'c', Drive.ControlMode(), 0);
    } else if (IsQuery(p, 'm', 'c')) {
        Send(special, 'm', Semester, 0);
    } else if (p.Parameter1 == 'c') {
        if (p2 <= 3) {
            Drive.SetControlMode(p2);
        }
        Send(special, 'c', Drive.ControlMode(), 0);
    } else if (p.Parameter1 == 'm') {
        if (p2 <= 4) {
            Semester = p2;
        }
        Send(special, 'm', Semester, 0);
    } else if (p.Parameter1 == 'z') {
        if (p2 <= 12) {
            RoverNumber = p2;
        }
        Send(special, 'z', RoverNumber, 0);
    }
}

void TRoverFirmware::HandleControllerCoefficient(const Packet& p) {
    const int command = Cmd(PacketCommand::ControllerCoefficient);
    const uint8_t p1 = p.Parameter1;
    // Writes use numbers 1 to 6 and reads 11 to 16, both mapping to indices 0 to 5. A write to 1
    // is answered under number 11, just as a read of 11 is, so the PC can handle both replies
    // alike.
    if (p1 >= 1 && p1 <= 6) {
        Drive.SetCoefficient(p1 - 1, p.Value());
        SendValue(command, p1 + 10, p.Value());
    } else if (p1 >= 11 && p1 <= 16) {
        SendValue(command, p1, Drive.Coefficient(p1 - 11));
    } else if (p1 == 'a') {
        Drive.SetAutoMode(p.Parameter2 == 1);
        Send(Cmd(PacketCommand::Special), 'a', Drive.AutoMode() ? 1 : 0, 0);
    } else if (p1 == 'b') {
        Drive.ResetPosition();
        // In synchronous mode the next sample carries the position anyway, so a separate packet is
        // sent only when nothing is streaming.
        if (!Synchronous()) {
            SendValue(Cmd(PacketCommand::PositionData), 1, 0);
        }
    }
}

void TRoverFirmware::HandleReceiverCoefficient(const Packet& p) {
    const int command = Cmd(PacketCommand::ReceiverCoefficient);
    const uint8_t p1 = p.Parameter1;
    // Register numbers stay below 0x80, which leaves the top bit to mark reads and replies: a
    // write to 0x20 is answered as 0xA0, and a request for 0xA0 reads the same register.
    if (TReceiverModel::IsRegister(p1)) {
        Receiver.SetCoefficient(p1, p.Value());
        SendValue(command, p1 | 0x80, p.Value());
    } else if ((p1 & 0x80) != 0 && TReceiverModel::IsRegister(p1 & 0x7F)) {
        SendValue(command, p1, Receiver.Coefficient(p1 & 0x7F));
    }
}

void TRoverFirmware::RunSample(bool stream) {
    // The model steps even when nothing is streamed, so motion continues unheard. In the packets,
    // parameter 0 marks the reference and 1 the actual value.
    const TMotionSample s = Drive.Step();
    if (stream) {
        SendValue(Cmd(PacketCommand::VelocityData), 0, s.RefVelocity);
        SendValue(Cmd(PacketCommand::VelocityData), 1, s.Velocity);
        SendValue(Cmd(PacketCommand::PositionData), 0, s.RefPosition);
        SendValue(Cmd(PacketCommand::PositionData), 1, s.Position);
    }
}

void TRoverFirmware::EmitSample() {
    RunSample(true);
}

// Samples that nobody hears are caught up with at the next wake-up, so an idle rover wakes
// only for its once-a-second frequency event.
TSimTime TRoverFirmware::NextEvent() const {
    TSimTime next = NextFrequencies;
    // At line rate the samples come from EmitSample, so the sample clock gives no reason to wake.
    if (Synchronous() && !Options.LineRate) {
        next = std::min(next, NextSample);
    }
    if (Receiving()) {
        next = std::min(next, NextReport);
    }
    return next;
}

// Handles one event per pass, earliest first, including those due exactly at `now`. On a tie the
// sample goes first, then the report, then the frequencies: at 12 ms both a sample and a report
// are due, and the report is handled on the following pass.
void TRoverFirmware::Advance(TSimTime now) {
    for (;;) {
        const TSimTime next = std::min({NextSample, NextReport, NextFrequencies});
        if (next > now) {
            break;
        }
        const bool receiving = Receiving();
        if (NextSample == next) {
            // At line rate the stream, not the clock, paces the samples.
            if (!(Options.LineRate && Synchronous())) {
                RunSample(Synchronous());
            }
            // The due time moves on even when the sample was skipped; otherwise the same instant
            // would stay due and the loop would never end.
            NextSample += SamplePeriod;
        } else if (NextReport == next) {
            if (receiving) {
                const TChannelReport r = Receiver.Report(NextChannel, WaveMode);
                Send(Cmd(PacketCommand::ReceiverData), NextChannel, static_cast<uint8_t>(r.InPhase),
                     static_cast<uint8_t>(r.Quadrature));
                // Swaps 1 and 2, so with a report every 10 ms each channel is heard every 20 ms.
                NextChannel = 3 - NextChannel;
            }
            // Time passes here with the receiver off too, so switching it on releases no backlog
            // of old reports.
            NextReport += ReceiverPeriod;
        } else {
            if (receiving) {
                SendFrequencies();
            }
            NextFrequencies += FrequencyPeriod;
        }
    }
}

std::vector<Packet> TRoverFirmware::TakeOutput() {
    std::vector<Packet> taken;
    taken.swap(Output);
    return taken;
}
