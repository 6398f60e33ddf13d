// How both recordings (the session and the telemetry CSV) reach the disk: lines wait in memory
// for at most a second, and a file system that refuses a write (a full disk, a folder that has
// gone) stops the recording with one message and leaves the file's whole lines readable.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "recording/SessionWriter.h"
#include "recording/TelemetryCsv.h"
#include "support/FakeClock.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/Pty.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// The session writer, recording one five-byte read per line.
struct TSessionKind {
    using TWriter = TSessionWriter;
    // Puts the line number into the packet, low byte first, so that the lines differ and a lost or
    // swapped one is noticed.
    static void WriteLine(TSessionWriter& writer, int i) {
        const char packet[] = {char(0x10), char(i), char(i >> 8), char(0xfe), char(i * 3)};
        // The length is given because the packet contains zero bytes, at which a view made from
        // the bare array would end.
        writer.Record(TSessionDirection::Rx, QByteArrayView(packet, 5));
    }
};

// The telemetry CSV writer, recording one motion and receiver sample per line.
struct TCsvKind {
    using TWriter = TTelemetryCsvWriter;
    static void WriteLine(TTelemetryCsvWriter& writer, int i) {
        TTelemetryRow row;
        // Takes the time from the writer, and so from the fake clock, which makes the same times
        // give the same bytes in every run.
        row.Time = writer.Elapsed();
        row.RefVelocity = int16_t(i);
        row.Velocity = int16_t(-i);
        row.Phase1 = i * 0.125;
        writer.Write(row);
    }
};

// Runs each test once per writer kind. The tests compare files with an undisturbed recording of
// the same lines at the same times, so they need to know nothing of either format beyond its
// newlines.
template <typename TKind>
class RecordingFile : public ::testing::Test {
protected:
    using TWriter = typename TKind::TWriter;

    QString Path() const { return Dir.filePath(QStringLiteral("recording")); }

    // Opens `writer` on `path` at the clock's time 0 and collects its messages.
    void Open(TWriter& writer, const QString& path) {
        // Every recording starts at time 0, so the reference file and the file under test carry
        // the same time stamps.
        Time.Now = 0ns;
        QString reason;
        // A failed ASSERT here leaves just this helper; the calling test runs on.
        ASSERT_TRUE(writer.Open(path, reason)) << reason.toStdString();
        // The lambda holds the fixture's address; the writers are locals of a test or helper and
        // are gone before the fixture is.
        QObject::connect(&writer, &TWriter::Stopped,
                         [this](const QString& message) { Messages.push_back(message); });
    }
    void WriteAt(TWriter& writer, nanoseconds at, int i) {
        // The clock moves first, so the writer sees the new time both for the line and for the age
        // of those waiting.
        Time.Now = at;
        TKind::WriteLine(writer, i);
    }
    // What the file holds after lines 0 .. count-1 at `times`, with nothing refused.
    QByteArray Uninterrupted(const std::vector<nanoseconds>& times) {
        // A name of its own keeps the reference apart from the file at Path().
        const QString path = Dir.filePath(QStringLiteral("uninterrupted"));
        TWriter writer(Time.Clock());
        Open(writer, path);
        for (size_t i = 0; i < times.size(); ++i) {
            WriteAt(writer, times[i], int(i));
        }
        writer.Close();
        return FileBytes(path);
    }

    QTemporaryDir Dir;
    TFakeClock Time;
    std::vector<QString> Messages;
};

using Kinds = ::testing::Types<TSessionKind, TCsvKind>;
class KindNames {
public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, TSessionKind> ? "Session" : "TelemetryCsv";
    }
};
TYPED_TEST_SUITE(RecordingFile, Kinds, KindNames);

// The file's first `count` lines.
QByteArray FirstLines(const QByteArray& text, int count) {
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        end = text.indexOf('\n', end) + 1;
    }
    return text.left(end);
}

TYPED_TEST(RecordingFile, LinesWaitInMemoryUntilTheOldestHasWaitedASecondOrTheFileCloses) {
    const std::vector<nanoseconds> times = {300ms, 900ms, 1300ms, 1500ms};
    const QByteArray all = this->Uninterrupted(times);
    typename TypeParam::TWriter writer(this->Time.Clock());
    this->Open(writer, this->Path());
    EXPECT_EQ(FileBytes(this->Path()), FirstLines(all, 1)) << "the first line is written at once";
    this->WriteAt(writer, times[0], 0);
    this->WriteAt(writer, times[1], 1);
    EXPECT_EQ(FileBytes(this->Path()), FirstLines(all, 1));
    this->WriteAt(writer, times[2], 2);
    EXPECT_EQ(FileBytes(this->Path()), FirstLines(all, 4)) << "a second after the oldest line";
    this->WriteAt(writer, times[3], 3);
    EXPECT_EQ(FileBytes(this->Path()), FirstLines(all, 4));
    writer.Close();
    EXPECT_EQ(FileBytes(this->Path()), all);
    EXPECT_TRUE(this->Messages.empty());
}

TYPED_TEST(RecordingFile, TheTimerWritesTheLinesWithinASecondWhenNoMoreCome) {
    typename TypeParam::TWriter writer(this->Time.Clock());
    this->Open(writer, this->Path());
    const QByteArray header = FileBytes(this->Path());
    this->WriteAt(writer, 100ms, 0);
    EXPECT_EQ(FileBytes(this->Path()), header);
    // The fake clock stays at 100 ms and no further line comes, so the write has to be started by
    // a timer running in real time. The 5 s limit leaves room for a slow machine.
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(this->Path()) != header; }, 5s));
    EXPECT_TRUE(FileBytes(this->Path()).endsWith('\n'));
}

TYPED_TEST(RecordingFile, OpeningGivesTheSystemsReasonWhenTheFileCannotBeMade) {
    typename TypeParam::TWriter writer(this->Time.Clock());
    QString reason;
    // The folder "none" is never made, so creating the file in it fails.
    EXPECT_FALSE(writer.Open(this->Dir.filePath(QStringLiteral("none/recording")), reason));
    EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
    EXPECT_FALSE(writer.IsRecording());
}

// The session and the CSV of one run named the same file wrote a file that was neither; so did
// two programs. The file a recording writes is locked, and a second writer leaves it alone.
TYPED_TEST(RecordingFile, AFileInUseByAnotherRecordingIsRefusedAndLeftAsItIs) {
    const QByteArray all = this->Uninterrupted({100ms});
    typename TypeParam::TWriter first(this->Time.Clock());
    this->Open(first, this->Path());
    this->WriteAt(first, 100ms, 0);
    TSessionWriter second;
    QString reason;
    EXPECT_FALSE(second.Open(this->Path(), reason));
    EXPECT_EQ(reason, QStringLiteral("in use by another program"));
    first.Close();
    EXPECT_EQ(FileBytes(this->Path()), all);
    EXPECT_TRUE(second.Open(this->Path(), reason)) << "free once the first has closed it";
}

TYPED_TEST(RecordingFile, OpeningOnAFullDiskGivesTheSystemsReason) {
    typename TypeParam::TWriter writer(this->Time.Clock());
    QString reason;
    {
        // Four bytes are too few for the line written at opening, so it is Open itself that must
        // fail and give the reason.
        TFileSizeLimit full(4);
        EXPECT_FALSE(writer.Open(this->Path(), reason));
    }
    EXPECT_EQ(reason, QStringLiteral("File too large"));
    EXPECT_FALSE(writer.IsRecording());
}

TYPED_TEST(RecordingFile, AFullDiskStopsTheRecordingOnceAndTheFileKeepsItsWholeLines) {
    // Lines 0 to 4 wait in memory; line 5, a second after the first, sends them to a disk with
    // room for the first line, lines 0 and 1, and `extra` bytes more.
    std::vector<nanoseconds> times = {100ms, 200ms, 300ms, 400ms, 500ms, 1100ms, 1200ms};
    const QByteArray all = this->Uninterrupted(times);
    const struct {
        const char* Name;
        qsizetype Extra;
    } limits[] = {
        {"the disk fills at the end of a line", 0},
        {"the disk fills in the middle of a line", 3},
        {"the disk fills one byte before the end of a line",
         FirstLines(all, 4).size() - FirstLines(all, 3).size() - 1},
    };
    for (const auto& limit : limits) {
        SCOPED_TRACE(limit.Name);
        this->Messages.clear();
        typename TypeParam::TWriter writer(this->Time.Clock());
        this->Open(writer, this->Path());
        {
            TFileSizeLimit full(rlim_t(FirstLines(all, 3).size() + limit.Extra));
            for (int i = 0; i < 6; ++i) {
                this->WriteAt(writer, times[size_t(i)], i);
            }
            EXPECT_FALSE(writer.IsRecording());
            this->WriteAt(writer, times[6], 6);
            writer.Close();
        }
        EXPECT_EQ(this->Messages,
                  std::vector<QString>{QStringLiteral("Recording stopped: \"") + this->Path() +
                                       QStringLiteral("\": File too large")});
        EXPECT_EQ(FileBytes(this->Path()), FirstLines(all, 3));
    }
}

TYPED_TEST(RecordingFile, AFullDiskAtTheCloseIsToldToo) {
    const QByteArray all = this->Uninterrupted({100ms, 200ms});
    typename TypeParam::TWriter writer(this->Time.Clock());
    this->Open(writer, this->Path());
    {
        TFileSizeLimit full(rlim_t(FirstLines(all, 2).size() + 1));
        this->WriteAt(writer, 100ms, 0);
        this->WriteAt(writer, 200ms, 1);
        writer.Close();
    }
    EXPECT_EQ(this->Messages,
              std::vector<QString>{QStringLiteral("Recording stopped: \"") + this->Path() +
                                   QStringLiteral("\": File too large")});
    EXPECT_EQ(FileBytes(this->Path()), FirstLines(all, 2));
}

TYPED_TEST(RecordingFile, AVanishedFolderStopsTheRecordingOnce) {
    const QString folder = this->Dir.filePath(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/recording");
    std::vector<nanoseconds> times = {100ms, 1100ms, 1200ms, 2300ms, 2400ms};
    const QByteArray all = this->Uninterrupted(times);
    typename TypeParam::TWriter writer(this->Time.Clock());
    this->Open(writer, path);
    this->WriteAt(writer, times[0], 0);
    this->WriteAt(writer, times[1], 1);  // writes lines 0 and 1
    // What the file holds stays readable through a reader that had it open.
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    this->WriteAt(writer, times[2], 2);
    this->WriteAt(writer, times[3], 3);  // would write lines 2 and 3
    EXPECT_FALSE(writer.IsRecording());
    this->WriteAt(writer, times[4], 4);
    writer.Close();
    EXPECT_EQ(this->Messages,
              std::vector<QString>{QStringLiteral("Recording stopped: \"") + path +
                                   QStringLiteral("\": No such file or directory")});
    EXPECT_EQ(reader.readAll(), FirstLines(all, 3));
}

}  // namespace
