/*
 * Appends operations to a byte vector in the layout that TFuzzReader and the program runner read
 * back. Each method writes an op byte through Op and then exactly the operands the runner will
 * read for that kind. Nothing marks where an operation ends, so one operand too many or too few
 * would make the runner misread everything after it.
 */
#pragma once

// Writes fuzz programs (FuzzProgram.h) one operation at a time: how the seed recorder scripts
// a session.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "FuzzProgram.h"

class TFuzzWriter {
public:
    const std::vector<uint8_t>& Bytes() const { return Out; }

    // Bytes arriving at the port, in Feed operations of up to 256 bytes; none writes nothing.
    void Feed(std::span<const uint8_t> bytes) {
        // 600 bytes become three operations of 256, 256 and 88 bytes, with length bytes 255, 255
        // and 87.
        for (size_t at = 0; at < bytes.size(); at += 256) {
            const size_t n = std::min<size_t>(256, bytes.size() - at);
            Op(TFuzzOp::Feed);
            Out.push_back(static_cast<uint8_t>(n - 1));
            Out.insert(Out.end(), bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + n));
        }
    }
    void Tick() { Op(TFuzzOp::Tick); }
    void Clock(uint16_t milliseconds, bool beforeWrap = false) {
        Op(TFuzzOp::Clock, beforeWrap ? ClockBeforeWrap : 0);
        // Low byte first, as TFuzzReader::Word reads it: 1000 is written as E8 03.
        Out.push_back(static_cast<uint8_t>(milliseconds & 0xFF));
        Out.push_back(static_cast<uint8_t>(milliseconds >> 8));
    }
    void Port(TPortAction action) { Op(TFuzzOp::Port, int(action)); }
    void Page(int page) { Op(TFuzzOp::Page, page); }
    void Acquisition(bool start) { Op(TFuzzOp::Acquisition, start ? 1 : 0); }
    void Display(TDisplaySetting setting, uint8_t value) {
        Op(TFuzzOp::Display, int(setting));
        Out.push_back(value);
    }
    void Log(TLogAction action) { Op(TFuzzOp::Log, int(action)); }
    // `dialog` in the order G, H, P, L, phase shift, R1, R2.
    void Coefficients(int dialog, const std::vector<std::string_view>& texts, bool upload) {
        Op(TFuzzOp::Coefficients, dialog | (upload ? UploadAfterStore : 0));
        // At most three texts: the runner takes this count modulo 4, so with four it would read
        // none and run their bytes as operations.
        Out.push_back(static_cast<uint8_t>(texts.size()));
        for (std::string_view text : texts) {
            Text(text);
        }
    }
    void Catalogue(int entry, int p1, int p2, int p3, bool ack = false) {
        Op(TFuzzOp::Composer, int(TComposerAction::Catalogue) | (ack ? ComposerFlag : 0));
        for (int b : {entry, p1, p2, p3}) {
            Out.push_back(static_cast<uint8_t>(b));
        }
    }
    void Manual(int c, int p1, int p2, int p3, bool ack = false) {
        Op(TFuzzOp::Composer, int(TComposerAction::Manual) | (ack ? ComposerFlag : 0));
        for (int b : {c, p1, p2, p3}) {
            Out.push_back(static_cast<uint8_t>(b));
        }
    }
    void OneByte(uint8_t b) {
        Op(TFuzzOp::Composer, int(TComposerAction::OneByte));
        Out.push_back(b);
    }
    // No operand follows, because with the flag set the runner takes the byte from the link's
    // checksum.
    void ChecksumByte() { Op(TFuzzOp::Composer, int(TComposerAction::OneByte) | ComposerFlag); }
    void WriteQueue() { Op(TFuzzOp::Composer, int(TComposerAction::Write)); }
    void Rover(TRoverCommand command, uint8_t value = 0) {
        Op(TFuzzOp::Rover, int(command));
        // Written even for commands that ignore it, since the runner reads a value byte for every
        // rover command.
        Out.push_back(value);
    }
    void TypeMemo(std::string_view text) {
        Op(TFuzzOp::Memo);
        Text(text);
    }
    void SaveMemo() { Op(TFuzzOp::Memo, MemoSave); }
    // 0 velocity, 1 position, 2 comms.
    void Render(int chart) { Op(TFuzzOp::Render, chart); }

private:
    // The argument keeps its low four bits; Coefficients with dialog 5 and upload has 5 | 8 = 13
    // and gives 0xD8.
    void Op(TFuzzOp kind, int argument = 0) { Out.push_back(TFuzzOpByte::Encode(kind, argument)); }
    // A length byte and at most 255 bytes of text.
    void Text(std::string_view text) {
        // Longer text is cut, so that the length byte agrees with the bytes that follow it.
        const size_t n = std::min<size_t>(text.size(), 255);
        Out.push_back(static_cast<uint8_t>(n));
        Out.insert(Out.end(), text.begin(), text.begin() + ptrdiff_t(n));
    }

    std::vector<uint8_t> Out;
};
