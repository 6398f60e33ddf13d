#pragma once

// The packet fuzzer's input: a small program of operations on a fresh ground station, run in
// order until the input ends. Shared by the fuzzer and the recorder of its seed corpus.
//
// Each operation is an op byte, low four bits the kind K and high four bits an argument A,
// followed by its operands. Operand bytes past the end of the input read as 0. Kinds 13 to
// 15 read as 0 to 2.
//
//   K 0  Feed: one byte L, then L + 1 bytes (fewer at the end of the input), which arrive at
//        the memory port.
//   K 1  Tick: the event loop turns once: a tick queued by port activity runs, then the link
//        timer's tick if the timer is running.
//   K 2  Clock: two bytes D, little-endian. The clock moves D ms on, or, with A odd, is set D ms
//        before its 32-bit wrap.
//   K 3  Port, A modulo 8: 0 hang-up (the port fails and closes), 1 stall, 2 unstall, 3 both
//        devices unplugged, 4 only "fuzz0" plugged, 5 only "fuzz1", 6 both, 7 the station is
//        released for good. The station tries "fuzz0" then "fuzz1"; "fuzz0" is plugged at start.
//   K 4  Page: the active page is A modulo 3 (0 Control, 1 Comms, 2 Packets).
//   K 5  Acquisition: started when A is odd, stopped when it is even.
//   K 6  Display, one byte V; A modulo 15: 0 trigger (V bit 0: roll, else auto); 1, 2, 3 the
//        velocity, position, comms grid (V bit 0); 4 comms graph drawn (V bit 0); 5 message V
//        modulo 4; 6, 7, 8 point count of the velocity, position, comms graph: entry V of the
//        three-entry time-scale list when V < 3, else V itself; 9 to 14 value scale of graph
//        (A - 9) / 2, trace (A - 9) % 2 + 1: entry V modulo 16 of the scale list.
//   K 7  Packet log, A modulo 4: 0 logging off, 1 on, 2 the dump text and the rows' captions
//        are made, 3 cleared.
//   K 8  Coefficients of dialog A bits 0-2 modulo 7 (G, H, P, L, phase shift, R1, R2): one
//        byte N, then N modulo 4 texts, each one byte L and L bytes, typed into the dialog's
//        edits in order and stored; with A bit 3 the dialog's coefficients are then uploaded.
//   K 9  Composer, A bits 0-1; A bit 2 is the acknowledge request (or, for one byte, the
//        running checksum): 0 catalogue entry, bytes k, p1, p2, p3: entry k modulo 22 sent with
//        these parameters, locked ones keeping the entry's preset; 1 manual packet, bytes c, p1,
//        p2, p3, built whole and written; 2 one byte, byte b (none when A bit 2 pushes the
//        running checksum), pushed and written; 3 the queue is written.
//   K 10 Rover command, one byte V; A modulo 13: 0 startup, 1 control mode V, 2 rover number
//        V, 3 semester V, 4 auto mode (V bit 0), 5 motors (V bit 0), 6 pulse width 4 V (set,
//        not sent), 7 converter mode V modulo 4, 8 receiver mode V, 9 message V, 10 position
//        reset, 11 packet mode (V bit 0: synchronous), 12 read the coefficients of dialog V
//        modulo 7.
//   K 11 Memo: with A even, one byte L then L bytes, typed (Latin-1) as the memo's whole text;
//        with A odd, the acquisition file is made from the memo.
//   K 12 Render: chart A modulo 3 (velocity, position, comms) is looked at and drawn.
//
// The station waits inside a tick (the greeting's wait for an answer). While it waits, the
// operations that follow run as what happens meanwhile, until one lets time pass: Clock (D ms
// pass, at most the rest of the wait) or Tick (the rest of the wait passes). At the end of the
// input the whole wait passes. Nothing else moves the clock.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

enum class TFuzzOp : uint8_t {
    Feed,
    Tick,
    Clock,
    Port,
    Page,
    Acquisition,
    Display,
    Log,
    Coefficients,
    Composer,
    Rover,
    Memo,
    Render,
    Count
};

enum class TPortAction {
    HangUp,
    Stall,
    Unstall,
    UnplugBoth,
    PlugFirst,
    PlugSecond,
    PlugBoth,
    Release,
    Count
};

enum class TDisplaySetting {
    Trigger,
    VelocityGrid,
    PositionGrid,
    CommsGrid,
    CommsGraph,
    Message,
    VelocityPoints,
    PositionPoints,
    CommsPoints,
    FirstTraceScale,  // six entries: velocity trace 1, trace 2, position 1, 2, comms 1, 2
    Count = FirstTraceScale + 6
};

enum class TLogAction { Off, On, Dump, Clear, Count };

enum class TComposerAction { Catalogue, Manual, OneByte, Write, Count };

enum class TRoverCommand {
    Startup,
    ControlMode,
    RoverNumber,
    Semester,
    AutoMode,
    Motors,
    PulseWidth,
    ConverterMode,
    ReceiverMode,
    Message,
    ResetPosition,
    PacketMode,
    ReadCoefficients,
    Count
};

// Argument bits with a meaning of their own.
constexpr int ClockBeforeWrap = 1;   // Clock
constexpr int ComposerFlag = 4;      // Composer: acknowledge request, or the running checksum
constexpr int UploadAfterStore = 8;  // Coefficients
constexpr int MemoSave = 1;          // Memo

// An op byte taken apart.
struct TFuzzOpByte {
    TFuzzOp Kind;
    int Argument;  // 0 to 15

    static TFuzzOpByte Decode(uint8_t b) {
        return {static_cast<TFuzzOp>((b & 0x0F) % int(TFuzzOp::Count)), b >> 4};
    }
    static uint8_t Encode(TFuzzOp kind, int argument) {
        return static_cast<uint8_t>(int(kind) | (argument & 0x0F) << 4);
    }
};

// Reads a program front to back; past the end every byte reads as 0.
class TFuzzReader {
public:
    explicit TFuzzReader(std::span<const uint8_t> input) : Input(input) {}

    bool AtEnd() const { return At >= Input.size(); }
    uint8_t Byte() { return AtEnd() ? 0 : Input[At++]; }
    uint16_t Word() {
        const uint8_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    // Up to `count` bytes: fewer at the end of the input.
    std::span<const uint8_t> Bytes(size_t count) {
        const size_t n = std::min(count, Input.size() - std::min(At, Input.size()));
        const std::span<const uint8_t> bytes = Input.subspan(At, n);
        At += n;
        return bytes;
    }

private:
    std::span<const uint8_t> Input;
    size_t At = 0;
};
