/*
 * Carries one transfer at a time from request to verdict. Upload and ReadAll reset the state
 * through Begin and then send; each reported coefficient comes back through Take, while a timer
 * runs Tick to notice silence. Whichever of the two finds the wait over calls Finish, which
 * compares, builds the result and emits it once.
 */
#include "tuning/CoefficientTransfer.h"

#include <QTimer>
#include <algorithm>

#include "link/LinkClock.h"
#include "rover/RoverModel.h"

namespace {
constexpr int TickInterval = 20;  // ms
}

TCoefficientTransfer::TCoefficientTransfer(TRoverModel& rover, TLinkClock& clock, QObject* parent)
    : QObject(parent), Rover(rover), Clock(clock), Timer(new QTimer(this)) {
    Timer->setInterval(TickInterval);
    connect(Timer, &QTimer::timeout, this, &TCoefficientTransfer::Tick);
    connect(&Rover, &TRoverModel::CoefficientReported, this, &TCoefficientTransfer::Take);
}

// Begin comes first so that an answer arriving while the packets are still being sent is counted;
// Take drops answers when nothing is awaited.
void TCoefficientTransfer::Upload(const TCoefficientValues& values) {
    Begin(values);
    Rover.UploadAll(values);
    Rover.RequestAllCoefficients();
}

void TCoefficientTransfer::ReadAll() {
    Begin(std::nullopt);
    Rover.RequestAllCoefficients();
}

// Starting again during a wait replaces the earlier transfer, and no Finished is emitted for that
// one.
void TCoefficientTransfer::Begin(std::optional<TCoefficientValues> sent) {
    Sent = sent;
    Answers.fill(std::nullopt);
    AnswerCounts.fill(0);
    AnswersAwaited = sent ? 2 : 1;
    Waiting = true;
    LastHeard = Clock.TickCount();
    Timer->start();
}

void TCoefficientTransfer::Take(int index, int16_t value) {
    if (!Waiting) {
        return;
    }
    Answers[size_t(index)] = value;
    ++AnswerCounts[size_t(index)];
    LastHeard = Clock.TickCount();
    if (std::ranges::all_of(AnswerCounts, [this](int n) { return n >= AnswersAwaited; })) {
        Finish();
    }
}

void TCoefficientTransfer::Tick() {
    if (!Waiting) {
        return;
    }
    // The unsigned difference stays right when the tick count wraps past zero.
    const uint32_t quiet = Clock.TickCount() - LastHeard;
    const bool allOnce = std::ranges::all_of(AnswerCounts, [](int n) { return n >= 1; });
    if (quiet >= ReadBackWait || (allOnce && quiet >= QuietWait)) {
        Finish();
    }
}

// Waiting is cleared and the timer stopped before the signal, so a slot on Finished may start the
// next transfer at once.
void TCoefficientTransfer::Finish() {
    Waiting = false;
    Timer->stop();
    TTransferResult result;
    std::string unanswered;
    TCoefficientValues read{};
    for (int i = 0; i < CoefficientCount; ++i) {
        const char* name = CoefficientTable[size_t(i)].Mirror;
        if (!Answers[size_t(i)]) {
            unanswered += (unanswered.empty() ? "" : ", ") + std::string(name);
            continue;
        }
        read[size_t(i)] = *Answers[size_t(i)];
        // Only the first mismatch is told, and a missing answer replaces it below, since an
        // incomplete read-back matters more.
        if (Sent && result.Problem.empty() && read[size_t(i)] != (*Sent)[size_t(i)]) {
            result.Problem = std::string(name) + " reads back " + std::to_string(read[size_t(i)]) +
                             ", not " + std::to_string((*Sent)[size_t(i)]);
        }
    }
    if (!unanswered.empty()) {
        result.NoAnswer = true;
        result.Problem = "no read-back of " + unanswered;
    } else {
        result.ReadBack = read;
    }
    result.Confirmed = result.Problem.empty();
    emit Finished(result);
}
