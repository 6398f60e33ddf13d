#include "files/WholeFile.h"

#include <QFile>
#include <QSaveFile>

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& reason) {
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the system here and its failure is seen with the
    // system's reason. Left to commit, a failing last flush (a full disk) is ignored and a
    // truncated file is put in place as if it were complete.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    // A short write is followed by another for the rest, which fails with the reason (or ends
    // the file). An unfinished file is removed when `file` goes.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            reason = file.errorString();
            file.cancelWriting();
            return false;
        }
        done += written;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

bool ReadFileStart(const QString& path, qint64 limit, QByteArray& bytes, QString& reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    // A pipe or a device gives what it has at each read; the file ends at the first empty one.
    bytes.clear();
    while (bytes.size() < limit) {
        const QByteArray more = file.read(limit - bytes.size());
        if (more.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                reason = file.errorString();
                return false;
            }
            break;
        }
        bytes += more;
    }
    return true;
}
