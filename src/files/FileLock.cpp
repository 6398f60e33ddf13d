/*
 * Takes an exclusive lock on a whole open file through the system's own call and turns a refusal
 * into a reason; on success `reason` is left as it was.
 */
#include "files/FileLock.h"

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#endif

namespace {
QString InUse() {
    return QStringLiteral("in use by another program");
}
}  // namespace

#ifdef Q_OS_WIN

bool LockExclusively(QFile& file, QString& reason) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    // The zeroed structure puts the start at offset 0, and the two MAXDWORD halves stretch the
    // range over any possible length.
    OVERLAPPED whole{};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                   MAXDWORD, &whole)) {
        return true;
    }
    reason = GetLastError() == ERROR_LOCK_VIOLATION ? InUse() : file.errorString();
    return false;
}

#else

bool LockExclusively(QFile& file, QString& reason) {
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    reason = errno == EWOULDBLOCK ? InUse() : QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

#endif
