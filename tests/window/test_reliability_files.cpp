// Saving the acquisition (CSV) and the packet dump when the file system says no: a folder the
// program may not write in, a full file system (a file size limit) and a folder that vanishes
// between choosing the file and writing it. Each gives one error box with the system's reason;
// the memo or the list is untouched; no file that looks complete is left behind, and a file
// that was there keeps its content.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>

#include "support/FileSizeLimit.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"

namespace {

using Form = TFormProbe;

// While alive, this thread writes like an ordinary user: root's power to write into any folder
// (CAP_DAC_OVERRIDE) is lowered from its effective set and raised again afterwards.
class TOrdinaryWriter {
public:
    // Read, change one bit, write back: `Saved` keeps the untouched sets so the destructor can
    // restore them. Only the effective set is lowered; the bit stays in the permitted set, and
    // without that the kernel would refuse to raise it again.
    TOrdinaryWriter() {
        Saved = Read();
        auto lowered = Saved;
        for (__user_cap_data_struct& d : lowered) {
            d.effective &= ~(1u << CAP_DAC_OVERRIDE);
        }
        Write(lowered);
    }
    ~TOrdinaryWriter() { Write(Saved); }

private:
    using TCaps = std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3>;
    static TCaps Read() {
        // Pid 0 means the calling thread, so the save has to run on the thread that built this
        // object to feel the change.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        TCaps caps{};
        syscall(SYS_capget, &header, caps.data());
        return caps;
    }
    static void Write(TCaps& caps) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, caps.data());
    }
    TCaps Saved;
};

// Asks by really creating a file, since permission bits alone don't bind a process that still
// holds the capability. The answer holds only for the moment of the call, so call it under the
// same conditions as the save.
bool CanCreateIn(const QString& folder) {
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/probe"));
    const int fd = ::open(probe.constData(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

// Hidden entries are listed too, so a temporary file with a leading dot left behind by a save
// would show up.
QStringList Entries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // A plain sort gives the same order as the `after.sort()` in the test; the lists are compared
    // element by element.
    names.sort();
    return names;
}

QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// What the operator saves: its button, and the window's state the save must leave alone.
struct TSaveTarget {
    const char* Name;
    std::function<void(Form&)> Fill;
    // A pointer to member, because every case builds its own window; `f.*target.Button` picks the
    // button of that one.
    QPushButton* Form::*Button;
    std::function<QStringList(Form&)> State;
};

// Flattens the list row by row, so a row added, lost or changed in any column makes the comparison
// fail.
QStringList LogRows(Form& f) {
    QStringList rows;
    const QAbstractItemModel* model = f.PacketList->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        for (int column = 0; column < model->columnCount(); ++column) {
            rows << model->index(i, column).data().toString();
        }
    }
    return rows;
}

// One good packet and one with a bad checksum, so the dump holds both kinds of row. The wait makes
// sure `State` is taken with both in place; a failed ASSERT here leaves only this function, not
// the test.
void LogPackets(Form& f) {
    f.ReceiveEnableCheckBox->setChecked(true);
    f.Receive(Packet{0x09, 'v', 1, 4, 0x7A}, TStationPage::Packets, TLinkStatus::Packet);
    f.Receive(Packet{0x55, 1, 2, 3, 0}, TStationPage::Packets, TLinkStatus::BadChecksum);
    ASSERT_TRUE(WaitUntil([&] { return f.PacketList->model()->rowCount() == 2; }));
}

// Both fills must save to more than 8 bytes, or the full file system case would not refuse them:
// the memo text alone has 20.
const TSaveTarget Targets[] = {
    {"acquisition CSV",
     [](Form& f) { f.AcquireMemo->setPlainText(QStringLiteral("0,0\n12,3\n25,9\n-4,-8\n")); },
     &Form::SaveAcquisitionBtn, [](Form& f) { return QStringList{f.Memo->Text()}; }},
    {"packet dump", LogPackets, &Form::DumpBtn, LogRows},
};

// How the file system refuses: arranges `folder` (or the process) and names the file to pick;
// `Refuse` runs around the click.
struct TRefusal {
    const char* Name;
    const char* Reason;  // what the system says, in the error box
    std::function<QString(const QString& folder)> Arrange;
    // Gets the click as a callback so that a guard object can live exactly as long as the save.
    std::function<void(const std::function<void()>& save)> Refuse;
    std::function<void(TScriptedDialogs&, const QString& folder)> OnSave;
};

const TRefusal Refusals[] = {
    {"a folder the program may not write in",
     "Permission denied",
     [](const QString& folder) {
         // Taking away write on the folder forbids new entries, but a `run.csv` already there
         // stays writable itself: a save that wrote straight into it would succeed and show no
         // box.
         QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
         return folder + QStringLiteral("/run.csv");
     },
     [](const std::function<void()>& save) {
         TOrdinaryWriter ordinary;
         save();
     },
     {}},
    {"a full file system",
     "File too large",
     [](const QString& folder) { return folder + QStringLiteral("/run.csv"); },
     [](const std::function<void()>& save) {
         TFileSizeLimit full(8);
         save();
     },
     {}},
    {"a folder that vanishes once the file is chosen", "No such file or directory",
     [](const QString& folder) { return folder + QStringLiteral("/gone/run.csv"); },
     [](const std::function<void()>& save) { save(); },
     [](TScriptedDialogs& dialogs, const QString& folder) {
         // Only sets the hook; the folder must still exist when the path is chosen, and goes when
         // the dialog runs the hook.
         dialogs.OnSave = [folder] { QDir(folder + QStringLiteral("/gone")).removeRecursively(); };
     }},
};

}  // namespace

// Two targets, three refusals, with and without an earlier file: twelve cases, each with a fresh
// window and folder so that no message or file carries over.
TEST(SavingRefused, GivesTheSystemsReasonAndLeavesTheWindowAndTheFolderAsTheyWere) {
    for (const TSaveTarget& target : Targets) {
        for (const TRefusal& refusal : Refusals) {
            for (const bool existing : {false, true}) {
                SCOPED_TRACE(std::string(target.Name) + ", " + refusal.Name +
                             (existing ? ", replacing a file" : ", new file"));
                TWindowUnderTest window;
                Form& f = *window;
                // Without ticks, nothing but the save can change the memo or the list between the
                // two readings of `State`.
                f.ReceiveTimer->stop();
                target.Fill(f);
                const QStringList before = target.State(f);

                QTemporaryDir dir;
                const QString folder = dir.filePath(QStringLiteral("out"));
                ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/gone")));
                const QByteArray old = "an earlier complete file\r\n";
                const QString oldPath = folder + QStringLiteral("/run.csv");
                if (existing) {
                    QFile file(oldPath);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(old);
                }
                // Must follow the writing of the old file, which a folder already made read-only
                // would refuse.
                const QString path = refusal.Arrange(folder);
                const QStringList entries = Entries(folder);
                if (refusal.OnSave) {
                    refusal.OnSave(window.Dialogs, folder);
                }
                window.Dialogs.SaveAnswer = path;
                bool writable = true;
                refusal.Refuse([&] {
                    // Probed inside `Refuse`, where the capability is lowered; outside it, root
                    // would always seem able to write.
                    writable = CanCreateIn(QFileInfo(path).path());
                    QTest::mouseClick(f.*target.Button, Qt::LeftButton);
                });
                // Given back before any check can leave the test, since the temporary folder can't
                // be emptied while `out` is read-only.
                QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                if (std::strcmp(refusal.Reason, "Permission denied") == 0 && writable) {
                    std::printf("not tried: this process may write into any folder\n");
                    continue;
                }

                ASSERT_EQ(window.Dialogs.Messages.size(), 1u);
                const auto& box = window.Dialogs.Messages.front();
                EXPECT_EQ(box.Title, "Error");
                EXPECT_TRUE(box.Text.contains(QDir::toNativeSeparators(path)))
                    << box.Text.toStdString();
                EXPECT_TRUE(box.Text.contains(QString::fromLatin1(refusal.Reason)))
                    << box.Text.toStdString();
                EXPECT_EQ(target.State(f), before);
                QStringList after = Entries(folder);
                if (refusal.OnSave) {
                    // With an earlier file, `after` is {run.csv}; adding and sorting gives {gone,
                    // run.csv}, the same as `entries`.
                    after << QStringLiteral("gone");  // removed by the test, not the window
                    after.sort();
                }
                EXPECT_EQ(after, entries) << "nothing new in the folder";
                if (existing) {
                    EXPECT_EQ(Content(oldPath), old);
                }
            }
        }
    }
}

TEST(SavingRefused, TheSameSaveSucceedsOnceTheFileSystemAllowsIt) {
    for (const TSaveTarget& target : Targets) {
        SCOPED_TRACE(target.Name);
        TWindowUnderTest window;
        Form& f = *window;
        f.ReceiveTimer->stop();
        target.Fill(f);
        QTemporaryDir dir;
        window.Dialogs.SaveAnswer = dir.filePath(QStringLiteral("run.csv"));
        {
            // The limit ends with this block, so the second click runs without it in the same
            // window.
            TFileSizeLimit full(8);
            QTest::mouseClick(f.*target.Button, Qt::LeftButton);
        }
        ASSERT_EQ(window.Dialogs.Messages.size(), 1u);
        QTest::mouseClick(f.*target.Button, Qt::LeftButton);
        // Messages add up over both clicks, so a count still at 1 means the second save raised
        // none.
        EXPECT_EQ(window.Dialogs.Messages.size(), 1u) << "no second error";
        const QByteArray written = Content(dir.filePath(QStringLiteral("run.csv")));
        // More than the 8 bytes the limit let through, so this can't be a remnant of the first
        // try.
        EXPECT_GT(written.size(), 8);
        EXPECT_TRUE(written.endsWith("\r\n"));
        EXPECT_EQ(Entries(dir.path()), QStringList{"run.csv"});
    }
}
