/*
 * Keeps the runs in one deque, the session's first and the opened ones behind them, told apart by
 * an empty Source. AddCapture relies on that order to place a capture and to drop the oldest from
 * the front. ForgetCaptures stores labels and notes by time and control mode, and AddCapture takes
 * them back when the same capture returns without a label.
 */
#include "tuning/RunList.h"

#include <algorithm>
#include <utility>

namespace {
bool FromSession(const TRun& run) {
    return run.Source.empty();
}

// A label or a note is one line of text: line breaks become spaces.
std::string OneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    std::ranges::replace(text, '\r', ' ');
    return text;
}
}  // namespace

const TRun& TRunList::AddCapture(TRun run) {
    run.Id = NextId++;
    run.Source.clear();
    if (run.Label.empty()) {
        if (const auto words = Forgotten.find({run.TimeMs, run.ControlMode});
            words != Forgotten.end()) {
            run.Label = std::move(words->second.Label);
            run.Note = std::move(words->second.Note);
            Forgotten.erase(words);
        } else {
            // LastCaptureId still names the capture before this one; at 0 it matches no run, as
            // ids start at 1.
            const TRun* previous = Find(LastCaptureId);
            run.Label = previous != nullptr ? ChangeLabel(*previous, run) : "first run";
        }
    }
    run.Label = OneLine(std::move(run.Label));
    const auto firstOpened = std::ranges::find_if_not(Kept, FromSession);
    LastCaptureId = run.Id;
    Kept.insert(firstOpened, std::move(run));
    if (size_t(std::ranges::count_if(Kept, FromSession)) > RunCapacity) {
        Kept.pop_front();
    }
    emit Changed();
    // Looked up afresh, because inserting into or erasing from a deque can invalidate references.
    // For the same reason the returned one holds only until the list next changes.
    return *Find(LastCaptureId);
}

void TRunList::AddOpened(std::vector<TRun> runs, const std::string& source) {
    for (TRun& run : runs) {
        run.Id = NextId++;
        run.Source = source;
        Kept.push_back(std::move(run));
    }
    emit Changed();
}

void TRunList::ForgetCaptures() {
    for (TRun& run : Kept) {
        if (FromSession(run)) {
            Forgotten[{run.TimeMs, run.ControlMode}] = {std::move(run.Label), std::move(run.Note)};
        }
    }
    std::erase_if(Kept, FromSession);
    LastCaptureId = 0;
    // Opened runs keep their ids, so starting again at 1 beside them could give two runs one id.
    if (Kept.empty()) {
        NextId = 1;
    }
    emit Changed();
}

void TRunList::RemoveOpened() {
    std::erase_if(Kept, [](const TRun& run) { return !FromSession(run); });
    emit Changed();
}

const TRun* TRunList::Find(int id) const {
    const auto found = std::ranges::find(Kept, id, &TRun::Id);
    return found != Kept.end() ? &*found : nullptr;
}

TRun* TRunList::Edit(int id) {
    return const_cast<TRun*>(std::as_const(*this).Find(id));
}

void TRunList::SetLabel(int id, const std::string& label) {
    // An unknown id changes nothing and sends no signal.
    if (TRun* run = Edit(id)) {
        run->Label = OneLine(label);
        emit Changed();
    }
}

void TRunList::SetNote(int id, const std::string& note) {
    if (TRun* run = Edit(id)) {
        run->Note = OneLine(note);
        emit Changed();
    }
}
