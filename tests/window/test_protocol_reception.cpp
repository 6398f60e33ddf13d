// The received stream as the Packets page shows it: the received packet boxes, the bytes in
// the packet, and the packet log, fed by the far end of a pseudo-terminal.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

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

// The label shows the count the framing reports; the count for each kind of stream is the
// framing's own test.
TEST_F(Reception, TheBytesInPacketLabelShowsTheCountTheLastMoveLeft) {
    Rig.Peer.Write({0x04, 0x00, 0x00});
    ASSERT_TRUE(WaitUntil([&] {
        Form().ReceivePacket();
        return Form().Link.Window().RxCount == 3;
    }));
    EXPECT_EQ(Form().BytesInPacketLabel->text(), "3");
    EXPECT_EQ(Statuses({0x00, 0x04}, 1), std::vector<int>{1});
    EXPECT_EQ(Form().BytesInPacketLabel->text(), "5");
    EXPECT_EQ(Statuses(Concat({{0x55}, Startup}), 2), (std::vector<int>{2, 1}));
    EXPECT_EQ(Form().BytesInPacketLabel->text(), "5") << "the count as the last byte came";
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
