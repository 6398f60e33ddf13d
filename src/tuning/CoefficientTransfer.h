#pragma once

// One set of coefficients taken to the rover and confirmed: uploaded with the dialogs' packets
// (each dialog's writes, then auto mode off), then all nineteen read back and compared with
// what was sent. Or only read back, to learn the rover's set.
//
// A rover may answer each write with its read-back as well as each read request, and answers
// in order, so an upload waits for two answers of every coefficient and takes the last: a late
// answer never spills into the next transfer. When every coefficient has answered at least
// once and the rover then says nothing of them for QuietWait, it answers reads only, and the
// wait ends too. It ends unconfirmed when the rover has been silent on them for ReadBackWait.

#include <QObject>
#include <array>
#include <optional>
#include <string>

#include "rover/CoefficientSet.h"

class QTimer;
class TLinkClock;
class TRoverModel;

struct TTransferResult {
    // Every coefficient read back and, for an upload, as sent.
    bool Confirmed = false;
    // Empty when confirmed; else "no read-back of b0, b1" or "b0 reads back 100, not 128".
    std::string Problem;
    // What the rover read back: all nineteen when it answered for all.
    std::optional<TCoefficientValues> ReadBack;
    bool NoAnswer = false;  // some coefficient was not read back at all
};

class TCoefficientTransfer : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t ReadBackWait = 1000;  // ms without a read-back that ends the wait
    static constexpr uint32_t QuietWait = 100;      // ms after every coefficient answered once

    TCoefficientTransfer(TRoverModel& rover, TLinkClock& clock, QObject* parent = nullptr);

    // Uploads `values` and reads them back; Finished tells the outcome.
    void Upload(const TCoefficientValues& values);
    // Reads the rover's nineteen values.
    void ReadAll();
    bool Busy() const { return Waiting; }
    // Ends the wait once it has run out (a timer calls it while waiting; tests driving the
    // link clock call it themselves).
    void Tick();

signals:
    void Finished(const TTransferResult& result);

private:
    void Begin(std::optional<TCoefficientValues> sent);
    void Take(int index, int16_t value);
    void Finish();

    TRoverModel& Rover;
    TLinkClock& Clock;
    QTimer* Timer;
    bool Waiting = false;
    std::optional<TCoefficientValues> Sent;
    std::array<std::optional<int16_t>, CoefficientCount> Answers;  // the last of each
    std::array<int, CoefficientCount> AnswerCounts{};
    int AnswersAwaited = 1;  // per coefficient: 2 for an upload (write and read)
    uint32_t LastHeard = 0;
};
