#pragma once

// Saving a file the operator chose: all of it or none of it; and reading a small file whole,
// within a bound.

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of `path`, atomically: the bytes go to a temporary
// file beside it that is renamed over it once complete, so either every byte is in place or
// the previous content (or absence) of the file is untouched. False with the system's reason
// in `reason` when the file cannot be written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& reason);

// Reads `path` from its start into `bytes`, at most `limit` bytes of it: a caller that accepts
// n bytes asks for n + 1 and sees that the file goes on, so that an endless file (/dev/zero, a
// pipe that never ends) costs no more than the bound. False with the system's reason in
// `reason` when the file cannot be opened or read.
bool ReadFileStart(const QString& path, qint64 limit, QByteArray& bytes, QString& reason);
