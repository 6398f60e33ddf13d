// The received stream as the Packets page shows it: the received packet boxes, the bytes in
// the packet, and the packet log, fed by the far end of a pseudo-terminal and taken by the
// link's own ticks, shown by the window's frames.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>

#include "protocol/PacketText.h"
#include "support/GreetedLink.h"

using namespace std::chrono_literals;

namespace {

using Bytes = std::vector<uint8_t>;

// The ticks run inside the waits of these tests; a busy machine needs time.
constexpr auto Patience = 60s;

class Reception : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WaitUntil([&] { return Form().Supervisor.RoverDetected(); }, Patience));
        Form().PageControl->setCurrentWidget(Form().PacketsTab);
        QObject::connect(&Form().Supervisor, &TLinkSupervisor::PacketReady,
                         [this] { Seen.push_back(Form().Link.Status()); });
    }
    TFormProbe& Form() { return *Link.Form; }

    // The statuses of the windows the link hands on while `stream` arrives, once `count` of
    // them have been seen.
    std::vector<TLinkStatus> Statuses(const Bytes& stream, size_t count) {
        Seen.clear();
        Link.Peer.Write(stream);
        WaitUntil([&] { return Seen.size() >= count; }, Patience);
        return Seen;
    }
    bool Shows(const QLineEdit* box, uint8_t value) const {
        return box->text() == AnsiToUnicode(ByteDisplayText(value));
    }

    TGreetedLink Link;
    std::vector<TLinkStatus> Seen;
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
    Link.Peer.Write({0x04, 0x00, 0x00});
    EXPECT_TRUE(WaitUntil([&] { return Form().BytesInPacketLabel->text() == "3"; }, Patience));
    EXPECT_EQ(Statuses({0x00, 0x04}, 1), std::vector{TLinkStatus::Packet});
    EXPECT_TRUE(WaitUntil([&] { return Form().BytesInPacketLabel->text() == "5"; }, Patience));
    EXPECT_EQ(Statuses(Concat({{0x55}, Version}), 2),
              (std::vector{TLinkStatus::BadChecksum, TLinkStatus::Packet}));
    EXPECT_TRUE(WaitUntil([&] { return Shows(Form().RxCommandEdit, Version[0]); }, Patience));
    EXPECT_EQ(Form().BytesInPacketLabel->text(), "5") << "the count as the last byte came";
}

// Out of view the boxes do not follow the window; coming back, they show it as it stands.
TEST_F(Reception, BytesThatCameWhileThePageWasAwayShowWhenItComesBack) {
    ASSERT_EQ(Statuses(Version, 1), std::vector{TLinkStatus::Packet});
    ASSERT_TRUE(WaitUntil([&] { return Form().BytesInPacketLabel->text() == "5"; }, Patience));
    Form().PageControl->setCurrentWidget(Form().ControlTab);
    const uint64_t before = Form().Link.Counts().BytesIn;
    Link.Peer.Write({0x04, 0x00});
    ASSERT_TRUE(WaitUntil([&] { return Form().Link.Counts().BytesIn == before + 2; }, Patience));
    EXPECT_EQ(Form().BytesInPacketLabel->text(), "5");
    Form().PageControl->setCurrentWidget(Form().PacketsTab);
    EXPECT_EQ(Form().BytesInPacketLabel->text(), "2");
    EXPECT_TRUE(Shows(Form().RxCommandEdit, Version[2])) << "the window slid by two";
    EXPECT_TRUE(Shows(Form().RxChecksumEdit, 0x00));
}

TEST_F(Reception, AGoodPacketFillsTheReceivedPacketBoxesAtTheNextFrame) {
    ASSERT_EQ(Statuses(Version, 1), std::vector{TLinkStatus::Packet});
    const QLineEdit* boxes[] = {Form().RxCommandEdit, Form().RxParameter1Edit,
                                Form().RxParameter2Edit, Form().RxParameter3Edit,
                                Form().RxChecksumEdit};
    EXPECT_TRUE(WaitUntil([&] { return Shows(boxes[4], Version[4]); }, Patience));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Shows(boxes[i], Version[i])) << i;
    }
    EXPECT_EQ(Form().Link.Window().RxCommand, 0x09);
    EXPECT_EQ(Form().Link.Window().RxChecksum, 0x7A);
}

TEST_F(Reception, StreamFromThePortLandsInThePacketLogRowByRow) {
    Form().ReceiveEnableCheckBox->setChecked(true);
    Link.Peer.Write(Concat({{0x55}, Startup}));
    WaitUntil([&] { return Form().PacketList->model()->rowCount() == 2; }, Patience);
    ASSERT_EQ(Form().PacketList->model()->rowCount(), 2);
    const QAbstractItemModel* rows = Form().PacketList->model();
    EXPECT_EQ(rows->index(0, 0).data(), "Error: U");
    EXPECT_EQ(rows->index(0, 1).data(), " 0x55");
    EXPECT_EQ(rows->index(1, 1).data(), " 0x04");
}
