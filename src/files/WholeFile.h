#pragma once

// Saving a file the operator chose: all of it or none of it.

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of `path`, atomically: the bytes go to a temporary
// file beside it that is renamed over it once complete, so either every byte is in place or
// the previous content (or absence) of the file is untouched. False with the system's reason
// in `reason` when the file cannot be written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& reason);
