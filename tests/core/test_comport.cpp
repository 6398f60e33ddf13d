// The serial port over a real pseudo-terminal: opening, exclusivity, reads, writes, failures.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "link/COMPort.h"
#include "support/Pty.h"

using namespace std::chrono_literals;

namespace {

QString Name(const TPtyPeer& peer) {
    return peer.PortName();
}

// A port whose status texts are recorded, as the status bar would show them.
struct TRecordedPort {
    // The connection is made in the constructor, before a test can call Open, so the first status
    // text is recorded too. The slot writes through this, so the object must stay at the address
    // where it was built.
    TRecordedPort() {
        QObject::connect(&Port, &TCOMPort::StatusShown,
                         [this](const QString& text, const QString& detail) {
                             Texts << text;
                             Detail = detail;
                         });
    }
    QStringList Texts;
    QString Detail;  // the last detail given
    // Declared last and therefore destroyed first: a text sent while the port is being destroyed
    // still finds Texts and Detail alive.
    TCOMPort Port;
};

// Tests compare this list as a whole, so a missing, additional or reordered text fails them.
const QStringList SuccessTexts = {
    "Comms status: Opening port...",
    "Comms status: Getting state...",
    "Comms status: Setting state...",
    "Comms status: Setting time outs...",
    "Comms status: OK",
};
const QStringList NoDeviceTexts = {"Comms status: Opening port...",
                                   "Comms status: Waiting for device..."};

// Everything the peer receives within a generous bound, until `count` bytes arrived.
std::vector<uint8_t> Receive(TPtyPeer& peer, size_t count) {
    std::vector<uint8_t> got;
    // The result of WaitUntil is not used: if the bytes do not come in time, the shorter vector is
    // returned and the caller's comparison fails. A single read may also bring more than count
    // bytes; these are kept, so surplus output fails the comparison as well.
    WaitUntil([&] {
        const auto more = peer.ReadAvailable();
        got.insert(got.end(), more.begin(), more.end());
        return got.size() >= count;
    });
    return got;
}

// True when this process has the device open, also once the device node is gone.
bool HoldsDevice(const QString& device) {
    // Linux keeps one symbolic link here for each open descriptor of the process, pointing at what
    // is open.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Without QDir::System the listing leaves out links to device files and links whose target is
    // gone, which are the ones looked for here.
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        // The kernel appends " (deleted)" to the link's target once the node is removed, so after
        // a hang-up the plain name alone would miss a descriptor that is still open.
        if (target == device || target == device + " (deleted)") {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(COMPortOpen, ShowsTheFiveStepsInOrderAndOpensAPseudoTerminal) {
    TPtyPeer peer;
    TRecordedPort recorded;
    EXPECT_TRUE(recorded.Port.Open(Name(peer), 115200));
    // Nothing waits between Open and this comparison, so the five texts must have been sent by the
    // time Open returns.
    EXPECT_EQ(recorded.Texts, SuccessTexts);
    EXPECT_TRUE(recorded.Port.IsOpen());
}

TEST(COMPortOpen, MissingOrEmptyNamesWaitForTheDevice) {
    // The empty name gives the same status texts as a path that does not exist; the two differ in
    // their detail, which the table in the next test checks.
    for (const QString& name : {QStringLiteral("/dev/dorvik-no-such-device"), QString()}) {
        TRecordedPort recorded;
        EXPECT_FALSE(recorded.Port.Open(name, 115200)) << name.toStdString();
        EXPECT_EQ(recorded.Texts, NoDeviceTexts) << name.toStdString();
        EXPECT_FALSE(recorded.Port.IsOpen()) << name.toStdString();
    }
}

struct TFailureCase {
    const char* What;
    QString Device;
    const char* Status;
    const char* Detail;  // a part of the detail
};

// Every failure read "Waiting for device...": an operator outside the dialout group never
// learnt why the port would not open.
TEST(COMPortOpen, SaysWhyADeviceCannotBeOpened) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // content does not matter, because the open must fail on the kind of file.
    QFile(file).open(QIODevice::WriteOnly);
    // /dev/null under a name of this test's own: the serial port's lock file is named after the
    // port, and another test program opening /dev/null at the same moment held it.
    const QString notTerminal = dir.filePath(QStringLiteral("null"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), notTerminal));
    TPtyPeer held;
    TCOMPort holder;
    // The holder stays open until the test ends, so the table's last case meets a device in use.
    // It belongs to this same process, so the refusal has to work between two port objects and not
    // just between two programs.
    ASSERT_TRUE(holder.Open(Name(held), 115200));

    const TFailureCase cases[] = {
        {"a missing device", QStringLiteral("/dev/dorvik-no-such-device"),
         "Comms status: Waiting for device...", "does not exist"},
        {"no name", QString(), "Comms status: Waiting for device...", "No port name"},
        {"a regular file", file, "Comms status: Not a serial port", "is not a serial port"},
        {"a folder", dir.path(), "Comms status: Not a serial port", "is not a serial port"},
        {"a device that is no terminal", notTerminal, "Comms status: Not a serial port",
         "is not a serial port"},
        {"a port another program holds", Name(held), "Comms status: Port in use",
         "another program is using it"},
    };
    for (const TFailureCase& c : cases) {
        SCOPED_TRACE(c.What);
        TRecordedPort recorded;
        EXPECT_FALSE(recorded.Port.Open(c.Device, 115200));
        // Exactly two texts are expected: the attempt ends before "Getting state..." is shown.
        EXPECT_EQ(recorded.Texts, QStringList({"Comms status: Opening port...", c.Status}));
        EXPECT_TRUE(recorded.Detail.contains(QLatin1String(c.Detail)))
            << recorded.Detail.toStdString();
        // The case without a name is left out because an empty string is contained in every
        // string, so the check would prove nothing.
        if (!c.Device.isEmpty()) {
            EXPECT_TRUE(recorded.Detail.contains(c.Device)) << "names the device";
        }
        EXPECT_FALSE(recorded.Port.IsOpen());
    }
}

// A user who may not open the device (mode 000; root may open anything, so the check runs
// as an unprivileged user in a child process).
TEST(COMPortOpen, APortTheUserMayNotOpenSaysPermissionDeniedWithTheDialoutHint) {
    TPtyPeer peer;
    // Mode 0 takes access from the owner too, so the open is refused even when the tests run as
    // the user who owns the device.
    ASSERT_EQ(::chmod(peer.SlaveName().c_str(), 0), 0);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    // A failed expectation in the child would not reach the parent's test result, so the child
    // reports through the pipe and its exit code. It leaves with _exit, which skips the exit
    // handlers and buffered output copied from the test runner.
    if (child == 0) {
        ::close(pipe[0]);
        // The group is changed first, because after setuid has given up root the process may no
        // longer change it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        TRecordedPort recorded;
        const bool opened = recorded.Port.Open(Name(peer), 115200);
        // The parent splits this text at '#' and expects two parts, so neither the status texts
        // nor the detail may contain that character.
        const QByteArray report = (recorded.Texts.join('|') + '#' + recorded.Detail).toUtf8();
        const bool written =
            ::write(pipe[1], report.constData(), size_t(report.size())) == report.size();
        ::_exit(!opened && written ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray report;
    char chunk[512];
    // The read returns 0 only when no write end is left open, which is why the parent closes its
    // own copy first. Emptying the pipe before waitpid also keeps the child from blocking on a
    // full pipe while the parent waits for it.
    for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;) {
        report.append(chunk, n);
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The number printed is the raw wait status, which holds the exit code above the low eight
    // bits: a child that could not change its user and left with 2 shows as 512.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    const QStringList parts = QString::fromUtf8(report).split('#');
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], "Comms status: Opening port...|Comms status: Permission denied");
    EXPECT_TRUE(parts[1].contains(Name(peer))) << parts[1].toStdString();
    EXPECT_TRUE(parts[1].contains("dialout")) << parts[1].toStdString();
}

TEST(COMPortOpen, WithoutAStatusPanelGivesTheSameResults) {
    TPtyPeer peer;
    TCOMPort port;
    EXPECT_FALSE(port.Open(QStringLiteral("/dev/dorvik-no-such-device"), 115200));
    // The same object is used again: a failed open must leave the port able to open another
    // device.
    EXPECT_TRUE(port.Open(Name(peer), 115200));
    EXPECT_TRUE(port.IsOpen());
}

TEST(COMPortOpen, HoldsTheDeviceExclusivelyUnderAnyNameUntilClosed) {
    TPtyPeer peer;
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("rover"));
    // The symbolic link gives the device a second name, so a lock that merely compared the names
    // passed to Open would let the second port in.
    ASSERT_TRUE(QFile::link(Name(peer), link));

    TCOMPort first;
    ASSERT_TRUE(first.Open(Name(peer), 115200));
    for (const QString& name : {Name(peer), link}) {
        TRecordedPort second;
        EXPECT_FALSE(second.Port.Open(name, 115200)) << name.toStdString();
        EXPECT_EQ(second.Texts,
                  QStringList({"Comms status: Opening port...", "Comms status: Port in use"}))
            << name.toStdString();
    }
    // The two refused attempts must not have disturbed the first port's hold on the device.
    EXPECT_TRUE(first.IsOpen());

    first.Close();
    TCOMPort second;
    EXPECT_TRUE(second.Open(link, 115200));
}

TEST(COMPortOpen, ClosesTheFirstDeviceBeforeTryingAnother) {
    TPtyPeer a;
    TPtyPeer b;
    TCOMPort port;
    ASSERT_TRUE(port.Open(Name(a), 115200));
    ASSERT_TRUE(port.Open(Name(b), 115200));
    {
        TCOMPort other;
        EXPECT_TRUE(other.Open(Name(a), 115200)) << "the first device is free again";
    }
    // The old device is let go before the new name is tried, so a failure leaves the port closed
    // and not back on device b.
    EXPECT_FALSE(port.Open(QStringLiteral("/dev/dorvik-no-such-device"), 115200));
    EXPECT_FALSE(port.IsOpen());
    TCOMPort other;
    EXPECT_TRUE(other.Open(Name(b), 115200)) << "a failed open still closed the device";
}

TEST(COMPortOpen, ReleaseDuringAStatusTextStopsTheOpenAndFreesTheDevice) {
    for (const QString& step : {QStringLiteral("Comms status: Opening port..."),
                                QStringLiteral("Comms status: Getting state..."),
                                QStringLiteral("Comms status: Setting time outs...")}) {
        TPtyPeer peer;
        QStringList texts;
        TCOMPort port;
        // The slot runs while Open is still on the stack, so Open has to notice the release when
        // the signal returns. The three steps put the release at the first text, in the middle and
        // at the last text before "OK".
        QObject::connect(&port, &TCOMPort::StatusShown, [&](const QString& text) {
            texts << text;
            if (text == step) {
                port.Release();
            }
        });
        EXPECT_FALSE(port.Open(Name(peer), 115200)) << step.toStdString();
        EXPECT_EQ(texts.last(), step) << "nothing is shown after the release";
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(port.Open(Name(peer), 115200)) << "a released port stays released";
        // Had the second Open shown its first text, the last entry would be "Opening port...",
        // which differs from step in the two later cases.
        EXPECT_EQ(texts.last(), step);
        TCOMPort other;
        EXPECT_TRUE(other.Open(Name(peer), 115200)) << step.toStdString();
    }
}

TEST(COMPortReadWrite, AReadWithNothingWaitingReturnsAtOnceAndKeepsThePortOpen) {
    TPtyPeer peer;
    TCOMPort port;
    ASSERT_TRUE(port.Open(Name(peer), 115200));
    // An arbitrary start value that shows whether Read touches the byte when it returns false.
    // False alone does not mean a failure: the caller has to ask IsOpen to tell an idle line from
    // a lost one.
    uint8_t byte = 0x5A;
    EXPECT_FALSE(port.Read(&byte));
    EXPECT_EQ(byte, 0x5A);
    EXPECT_TRUE(port.IsOpen());
}

TEST(COMPortReadWrite, ReadsTheBytesThePeerSentOneAtATimeInOrder) {
    TPtyPeer peer;
    TCOMPort port;
    ASSERT_TRUE(port.Open(Name(peer), 115200));
    // A terminal that is not raw treats some of these specially: 0x04 can end the input, 0x0D can
    // become 0x0A, and 0x11 and 0x13 can be taken as flow control.
    const std::vector<uint8_t> sent = {0x04, 0x00, 0xFF, 0x0A, 0x0D, 0x11, 0x13};
    peer.Write(sent);
    std::vector<uint8_t> got;
    WaitUntil([&] {
        uint8_t byte = 0;
        // The inner loop takes what has arrived so far; WaitUntil repeats it because the bytes may
        // come in several pieces.
        while (port.Read(&byte)) {
            got.push_back(byte);
        }
        return got.size() >= sent.size();
    });
    EXPECT_EQ(got, sent) << "the line is raw: no byte is translated or swallowed";
}

TEST(COMPortReadWrite, ACompleteWriteLeavesNothingAndThePeerReceivesTheBytes) {
    TPtyPeer peer;
    TCOMPort port;
    ASSERT_TRUE(port.Open(Name(peer), 115200));
    const uint8_t packet[5] = {0x04, 0x00, 0x00, 0x00, 0x04};
    // Write changes length: it becomes 0 when the bytes are accepted and keeps its value when the
    // port is closed or fails.
    uint32_t length = 5;
    port.Write(packet, length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(Receive(peer, 5), std::vector<uint8_t>(packet, packet + 5));
}

TEST(COMPortReadWrite, AWriteThePeerIsTooSlowForArrivesWholeOnceInOrderLater) {
    TPtyPeer peer;
    TCOMPort port;
    ASSERT_TRUE(port.Open(Name(peer), 115200));
    // Far more than the pseudo-terminal buffers: the write runs out of time while the peer
    // reads nothing.
    std::vector<uint8_t> bytes(256 * 1024);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The quotient shifts the pattern, so it does not simply repeat every 256 bytes: byte 0 is
        // 0, while byte 256 is 1792 + 1, which is 1 in eight bits. A lost, doubled or swapped
        // block therefore shows in the comparison.
        bytes[i] = uint8_t(i * 7 + i / 251);
    }
    uint32_t length = uint32_t(bytes.size());
    port.Write(bytes.data(), length);
    // Length is already 0 although the peer has read nothing: the port has taken over the unsent
    // rest, which goes out while Receive waits below.
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(Receive(peer, bytes.size()), bytes);
}

TEST(COMPortReadWrite, ReadAndWriteOnAClosedPortChangeNothing) {
    TPtyPeer peer;
    TCOMPort port;
    ASSERT_TRUE(port.Open(Name(peer), 115200));
    port.Close();
    // Closing a port that is already closed must be harmless.
    port.Close();
    peer.Write({0x41});
    // This gives the byte time to arrive, so the failed read below is due to the closed port and
    // not to a byte still on its way.
    PumpEventsFor(50ms);
    uint8_t byte = 0x5A;
    EXPECT_FALSE(port.Read(&byte));
    EXPECT_EQ(byte, 0x5A);
    const uint8_t packet[5] = {1, 2, 3, 4, 4};
    uint32_t length = 5;
    port.Write(packet, length);
    EXPECT_EQ(length, 5u);
    PumpEventsFor(50ms);
    EXPECT_TRUE(peer.ReadAvailable().empty());
}

TEST(COMPortFailure, APeerHangingUpFailsTheNextReadAndLetsGoOfTheDevice) {
    TPtyPeer peer;
    TCOMPort port;
    ASSERT_TRUE(port.Open(Name(peer), 115200));
    peer.HangUp();
    uint8_t byte = 0;
    // Read also returns false on an idle line, so the condition asks for a closed port as well.
    EXPECT_TRUE(WaitUntil([&] { return !port.Read(&byte) && !port.IsOpen(); }));
    // Only a device that is really closed stops the read notifier firing on the hung-up
    // line again and again, keeping a core busy.
    EXPECT_FALSE(HoldsDevice(QString::fromStdString(peer.SlaveName())));

    uint32_t length = 5;
    const uint8_t packet[5] = {1, 2, 3, 4, 4};
    port.Write(packet, length);
    EXPECT_EQ(length, 5u);
}

TEST(COMPortFailure, AWriteToAHungUpPeerFailsAndLeavesTheLength) {
    TPtyPeer peer;
    TCOMPort port;
    ASSERT_TRUE(port.Open(Name(peer), 115200));
    peer.HangUp();
    const uint8_t packet[5] = {0x04, 0, 0, 0, 0x04};
    uint32_t length = 5;
    // No read or wait comes between the hang-up and this call, so the failure has to be noticed by
    // the write.
    port.Write(packet, length);
    EXPECT_EQ(length, 5u);
    EXPECT_FALSE(port.IsOpen());
}

TEST(COMPortActivity, TellsItsOwnerWhenBytesArriveAndWhenAFailureClosesTheDevice) {
    TPtyPeer peer;
    int news = 0;
    TCOMPort port;
    // Both signals raise the same counter, so the checks below ask whether the owner was told
    // something, not which signal told it.
    QObject::connect(&port, &TBytePort::ReadyRead, [&] { ++news; });
    QObject::connect(&port, &TBytePort::Failed, [&] { ++news; });
    ASSERT_TRUE(port.Open(Name(peer), 115200));
    EXPECT_EQ(port.BytesAvailable(), 0);
    EXPECT_EQ(news, 0);

    peer.Write({0x04, 0x00});
    ASSERT_TRUE(WaitUntil([&] { return news > 0; }));
    EXPECT_EQ(port.BytesAvailable(), 2);
    uint8_t byte = 0;
    EXPECT_TRUE(port.Read(&byte));
    EXPECT_TRUE(port.Read(&byte));
    EXPECT_EQ(port.BytesAvailable(), 0) << "both bytes taken";

    const int beforeHangUp = news;
    peer.HangUp();
    // Nothing reads here: the port has to discover the hang-up and close by itself while the test
    // waits.
    ASSERT_TRUE(WaitUntil([&] { return !port.IsOpen(); }));
    EXPECT_GT(news, beforeHangUp) << "the owner hears of the failure without reading";
    EXPECT_EQ(port.BytesAvailable(), 0);

    const int afterHangUp = news;
    // The failure has already closed the port, so this call must not report the closing a second
    // time.
    port.Close();
    EXPECT_EQ(news, afterHangUp) << "closing on purpose is no news";
}
