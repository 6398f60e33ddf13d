#pragma once

// A file one program writes at a time: an exclusive lock on an open file, held until the file
// is closed, so that a second program (or a second recording of this one) told to write the
// same file is refused rather than both overwriting each other. The lock is the system's:
// flock on Linux and macOS (advisory: it binds the programs that ask for it), LockFileEx on
// Windows.

class QFile;
class QString;

// Locks the open `file` for this writer alone, without waiting. False with "in use by another
// program" (or the system's reason) in `reason` when another holds it.
bool LockExclusively(QFile& file, QString& reason);
