#pragma once

// The runs of this session and those opened from runs files. Every capture of the session
// becomes a run here; the last RunCapacity of them are kept (older ones leave the list, never
// a file). Runs opened from a file are kept beside them until removed.

#include <QObject>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tuning/Run.h"

inline constexpr size_t RunCapacity = 200;

class TRunList : public QObject {
    Q_OBJECT
public:
    explicit TRunList(QObject* parent = nullptr) : QObject(parent) {}

    // Takes a run of this session: gives it the next id and, when it has none, the label and
    // note a forgotten run captured at the same time had, else the label of what changed since
    // the session's run before ("first run" for the first); drops the session's oldest run
    // beyond RunCapacity. Returns the run as kept.
    const TRun& AddCapture(TRun run);
    // Takes runs read from a runs file, as they are, each with the next id and `source`.
    void AddOpened(std::vector<TRun> runs, const std::string& source);
    // Removes the runs opened from files; the session's stay.
    void RemoveOpened();
    // A replay moved back in time: the session's runs go, to be captured again as it plays on
    // (the first is "first run" again), with the labels and notes the operator gave them;
    // the runs opened from files stay. The numbering starts again at 1 when no opened run
    // holds a number.
    void ForgetCaptures();

    const std::deque<TRun>& Runs() const { return Kept; }
    // The run with this id; null when it is not (or no longer) in the list.
    const TRun* Find(int id) const;
    void SetLabel(int id, const std::string& label);
    void SetNote(int id, const std::string& note);

signals:
    // Runs came, left or were edited.
    void Changed();

private:
    TRun* Edit(int id);

    // A replay's run is known again by its time in the session and its control mode.
    using TCaptureKey = std::pair<int64_t, int>;
    struct TWords {
        std::string Label;
        std::string Note;
    };

    std::deque<TRun> Kept;  // the session's runs in capture order, then the opened ones
    std::map<TCaptureKey, TWords> Forgotten;  // the words of runs forgotten, till captured again
    int LastCaptureId = 0;
    int NextId = 1;
};
