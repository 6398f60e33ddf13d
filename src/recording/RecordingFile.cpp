#include "recording/RecordingFile.h"

#include "files/FileLock.h"
#include "files/QuotedText.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// A second of telemetry at the line's full rate, as session text, fits several times over.
constexpr size_t InitialCapacity = 256 * 1024;

// True when the open file `file` has no name left in the file system: it or its folder was
// removed, and whatever is written to it is lost.
bool IsRemoved(const QFile& file) {
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::fstat(file.handle(), &status) == 0 && status.st_nlink == 0;
#else
    // Windows refuses to remove a file that is open here: it keeps its name while written.
    Q_UNUSED(file);
    return false;
#endif
}

bool Emptied(QFile& file, QString& reason) {
    if (!file.resize(0)) {
        reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

TRecordingFile::TRecordingFile(TMonotonicClock clock, QObject* parent)
    : QObject(parent), Clock(std::move(clock)), Lines(InitialCapacity), FlushTimer(this) {
    FlushTimer.setSingleShot(true);
    FlushTimer.setInterval(FlushInterval);
    connect(&FlushTimer, &QTimer::timeout, this, &TRecordingFile::Flush);
}

TRecordingFile::~TRecordingFile() {
    // Whoever listens may be gone already.
    blockSignals(true);
    Close();
}

bool TRecordingFile::Open(const QString& path, std::string_view firstLine, QString& reason) {
    Close();
    File.setFileName(path);
    // Unbuffered: every write reaches the system here, so that its failure is seen at once
    // with the system's reason. A file is emptied only once it is locked, so that one another
    // program records into is left as it is (opened to read and write, as writing alone would
    // empty it at once); a device or a pipe is neither locked nor emptied.
    const QFileInfo existing(path);
    const bool file = !existing.exists() || existing.isFile();
    if (!File.open(QIODevice::Unbuffered |
                   (file ? QIODevice::ReadWrite : QIODevice::WriteOnly | QIODevice::Truncate))) {
        reason = File.errorString();
        return false;
    }
    if (file && (!LockExclusively(File, reason) || !Emptied(File, reason))) {
        File.close();
        return false;
    }
    FileLength = 0;
    Gathered = 0;
    Start = Clock();
    char* const line = LineSpace(firstLine.size() + 1);
    std::memcpy(line, firstLine.data(), firstLine.size());
    line[firstLine.size()] = '\n';
    Gathered += firstLine.size() + 1;
    if (!WriteGathered(reason)) {
        File.close();
        return false;
    }
    return true;
}

char* TRecordingFile::LineSpace(size_t maxBytes) {
    if (!IsOpen()) {
        return nullptr;
    }
    if (Lines.size() - Gathered < maxBytes) {
        Flush();
        if (!IsOpen()) {
            return nullptr;
        }
        if (Lines.size() < maxBytes) {
            Lines.resize(maxBytes);
        }
    }
    return Lines.data() + Gathered;
}

void TRecordingFile::CommitLine(size_t bytes) {
    const bool first = Gathered == 0;
    Gathered += bytes;
    const std::chrono::nanoseconds now = Clock();
    if (first) {
        OldestGathered = now;
        FlushTimer.start();
    } else if (now - OldestGathered >= FlushInterval) {
        // The event loop is too busy for the timer; the lines are written on the caller's time.
        Flush();
    }
}

void TRecordingFile::Flush() {
    FlushTimer.stop();
    if (!IsOpen() || Gathered == 0) {
        return;
    }
    QString reason;
    if (!WriteGathered(reason)) {
        Stop(reason);
    }
}

void TRecordingFile::Close() {
    Flush();
    File.close();
    Gathered = 0;
}

bool TRecordingFile::WriteGathered(QString& reason) {
    const size_t count = std::exchange(Gathered, 0);
    if (IsRemoved(File)) {
        reason = QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    }
    // A short write is followed by another for the rest, which fails with the reason.
    for (size_t done = 0; done < count;) {
        const qint64 written = File.write(Lines.data() + done, qint64(count - done));
        if (written <= 0) {
            reason = File.errorString();
            KeepWholeLines(qint64(done));
            return false;
        }
        done += size_t(written);
    }
    FileLength += qint64(count);
    return true;
}

void TRecordingFile::KeepWholeLines(qint64 writtenOfGathered) {
    const auto end = Lines.begin() + writtenOfGathered;
    const auto lastLineFeed = std::find(std::make_reverse_iterator(end), Lines.rend(), '\n');
    const qint64 whole = std::distance(Lines.begin(), lastLineFeed.base());
    File.resize(FileLength + whole);
}

void TRecordingFile::Stop(const QString& reason) {
    File.close();
    Gathered = 0;
    emit Stopped(QStringLiteral("Recording stopped: %1: %2")
                     .arg(QuotedText(QDir::toNativeSeparators(File.fileName())), reason));
}
