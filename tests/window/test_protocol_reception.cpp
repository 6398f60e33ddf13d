// Framing of the byte stream from the rover, the wait for a packet and the dispatch by page,
// fed by the far end of a pseudo-terminal.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <chrono>

#include "protocol/PacketText.h"
#include "support/ProtocolRig.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Reception : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Rig.OpenPort()); }
    TFormProbe& Form() { return *Rig.Window; }

    // Statuses other than 0 reported by ReceivePacket while `stream` arrives, until `count`
    // of them have been seen.
    std::vector<int> Statuses(const Bytes& stream, size_t count) {
        Rig.Peer.Write(stream);
        std::vector<int> seen;
        WaitUntil([&] {
            for (int status; (status = Form().ReceivePacket()) != 0;) {
                seen.push_back(status);
            }
            return seen.size() >= count;
        });
        return seen;
    }

    TProtocolRig Rig;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

const Bytes Startup = {0x04, 0x00, 0x00, 0x00, 0x04};
const Bytes Version = {0x09, 0x76, 0x01, 0x04, 0x7A};

}  // namespace

TEST_F(Reception, StreamsAreFramedByTheirChecksums) {
    struct Case {
        const char* Name;
        Bytes Stream;
        std::vector<int> Expected;
    };
    const Case cases[] = {
        {"one clean packet", Startup, {1}},
        {"back-to-back packets", Concat({Startup, Version, Startup}), {1, 1, 1}},
        {"five zero bytes are a packet", {0, 0, 0, 0, 0}, {1}},
        {"a stray byte before a packet", Concat({{0x55}, Startup}), {2, 1}},
        {"two stray bytes between packets", Concat({Version, {0x55, 0x66}, Startup}), {1, 2, 2, 1}},
        {"a corrupted checksum byte",
         Concat({{0x09, 0x76, 0x01, 0x04, 0x7B}, Startup}),
         {2, 2, 2, 2, 2, 1}},
        {"a corrupted parameter",
         Concat({{0x12, 0x04, 0x03, 0x00, 0x17}, Version}),
         {2, 2, 2, 2, 2, 1}},
        {"a packet missing a byte", Concat({{0x12, 0x04, 0x01, 0x17}, Version}), {2, 2, 2, 2, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Statuses(c.Stream, c.Expected.size()), c.Expected) << c.Name;
        EXPECT_EQ(Form().Link.Window().RxCount, 0) << c.Name;
        EXPECT_EQ(Form().BytesInPacketLabel->text(), "5") << c.Name;
    }
}

TEST_F(Reception, AGoodPacketFillsTheReceivedPacketBoxes) {
    ASSERT_EQ(Statuses(Version, 1), std::vector<int>{1});
    const QLineEdit* boxes[] = {Form().RxCommandEdit, Form().RxParameter1Edit,
                                Form().RxParameter2Edit, Form().RxParameter3Edit,
                                Form().RxChecksumEdit};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes[i]->text(), AnsiToUnicode(ByteDisplayText(Version[i]))) << i;
    }
    EXPECT_EQ(Form().Link.Window().RxCommand, 0x09);
    EXPECT_EQ(Form().Link.Window().RxChecksum, 0x7A);
}

TEST_F(Reception, BadChecksumKeepsTheWindowWithTheByteAboutToBeDropped) {
    ASSERT_EQ(Statuses(Concat({{0x55}, {0x04, 0x00, 0x00, 0x00}}), 1), std::vector<int>{2});
    EXPECT_EQ(Form().Link.Window().RxCommand, 0x55);
    EXPECT_EQ(Form().Link.Window().RxCount, 4);
}

TEST_F(Reception, WaitOfZeroMakesOnePassAndReportsOnlyCompleteWindows) {
    EXPECT_FALSE(Form().WaitForPacket(0));
    EXPECT_EQ(Form().Link.Status(), 0);
    EXPECT_EQ(Form().Link.Window().RxCount, 0);

    Rig.Peer.Write({0x04, 0x00, 0x00});
    bool reported = false;
    WaitUntil([&] {
        reported = reported || Form().WaitForPacket(0);
        return Form().Link.Window().RxCount == 3;
    });
    EXPECT_FALSE(reported);
    EXPECT_EQ(Form().Link.Window().RxCount, 3);
    EXPECT_FALSE(Form().WaitForPacket(0));
    EXPECT_EQ(Form().Link.Window().RxCount, 3);

    Rig.Peer.Write({0x00, 0x04});
    EXPECT_TRUE(WaitUntil([&] { return Form().WaitForPacket(0); }));
    EXPECT_EQ(Form().Link.Status(), 1);
}

TEST_F(Reception, BadChecksumEndsALongWaitWithTrue) {
    QTimer::singleShot(20, [&] { Rig.Peer.Write({0x09, 0x76, 0x01, 0x04, 0x00}); });
    const uint32_t timeout = 60000;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Form().WaitForPacket(timeout));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(timeout))
        << "the wait ended on the bad window, not on its time-out";
    EXPECT_EQ(Form().Link.Status(), 2);
}

TEST_F(Reception, WaitRunsOutOnAnIncompletePacket) {
    Rig.Peer.Write({0x09, 0x76});
    EXPECT_FALSE(Form().WaitForPacket(50));
    EXPECT_EQ(Form().Link.Status(), 0);
}

TEST_F(Reception, BadChecksumReachesOnlyThePacketLog) {
    Form().ReceiveEnableCheckBox->setChecked(true);
    // A version answer with a wrong checksum: no handler may read it.
    Rig.Peer.Write({0x09, 0x76, 0x01, 0x04, 0x00});
    ASSERT_TRUE(Form().WaitForPacket(10000));
    ASSERT_EQ(Form().Link.Status(), 2);
    const QString version = Form().VersionEdit->text();
    for (int page : {0, 1, 3}) {
        Form().DispatchPacket(page);
    }
    EXPECT_EQ(Form().VersionEdit->text(), version);
    Form().DispatchPacket(2);
    // Logged rows reach the list together, so a row from another page would show up here.
    ASSERT_TRUE(WaitUntil([&] { return Form().PacketList->model()->rowCount() > 0; }));
    EXPECT_EQ(Form().PacketList->model()->rowCount(), 1);

    // The same answer with its checksum right is applied on any page.
    Form().Receive(Packet::Make(0x09, 0x76, 0x01, 0x04), 0);
    EXPECT_EQ(Form().VersionEdit->text(), "1.4");
}

TEST_F(Reception, StreamFromThePortLandsInThePacketLogRowByRow) {
    Form().ReceiveEnableCheckBox->setChecked(true);
    Rig.Peer.Write(Concat({{0x55}, Startup}));
    WaitUntil([&] {
        while (Form().WaitForPacket(0)) {
            Form().DispatchPacket(2);
        }
        return Form().PacketList->model()->rowCount() == 2;
    });
    ASSERT_EQ(Form().PacketList->model()->rowCount(), 2);
    const QAbstractItemModel* rows = Form().PacketList->model();
    EXPECT_EQ(rows->index(0, 0).data(), "Error: U");
    EXPECT_EQ(rows->index(0, 1).data(), " 0x55");
    EXPECT_EQ(rows->index(1, 1).data(), " 0x04");
}
