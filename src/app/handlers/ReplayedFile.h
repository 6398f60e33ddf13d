#pragma once

// A file the window is about to write (a recording, an export) that is the session being
// replayed: written, it would empty the session while it plays. Refused, as the command line
// refuses an output that is the file of --replay, whatever names lead to the one file.

#include <QString>

// Why `chosen` cannot be written while the session `replayed` replays (empty: no replay), as a
// reason after "Cannot ... %1: "; empty when it can be written.
QString ReplayedFileRefusal(const QString& chosen, const QString& replayed);
