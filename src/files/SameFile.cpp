#include "files/SameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Where a file that does not exist would be created.
QString PlaceOf(const QString& path) {
    QFileInfo file(path);
    for (int links = 0; file.isSymLink() && links < 40; ++links) {
        file.setFile(file.symLinkTarget());
    }
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : QDir(folder).filePath(file.fileName());
}

struct TFileIdentity {
    std::optional<std::pair<quint64, quint64>> DeviceAndInode;  // of an existing file
    QString Place;                                              // otherwise: its canonical place
    bool operator==(const TFileIdentity&) const = default;
};

TFileIdentity IdentityOf(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        return {std::pair<quint64, quint64>(status.st_dev, status.st_ino), {}};
    }
#else
    // Without inodes a hard link goes unseen; every other name is resolved to the file's own.
    if (const QString canonical = QFileInfo(path).canonicalFilePath(); !canonical.isEmpty()) {
        return {std::nullopt, canonical};
    }
#endif
    return {std::nullopt, PlaceOf(path)};
}

}  // namespace

bool IsSameFile(const QString& a, const QString& b) {
    return IdentityOf(a) == IdentityOf(b);
}
