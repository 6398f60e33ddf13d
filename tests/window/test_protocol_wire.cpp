// Packets on the wire: SendPacket, the composer's catalogue and manual packets, byte-by-byte
// sending and the full transmit buffer, read back by the far end of a pseudo-terminal.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "protocol/Packet.h"
#include "protocol/PacketText.h"
#include "support/ProtocolRig.h"

namespace {

using Bytes = std::vector<uint8_t>;

QString Shown(uint8_t b) {
    return AnsiToUnicode(ByteDisplayText(b));
}

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The window with its Packets page, where the "Transmitted Packet" boxes are seen.
TFormOptions WithPacketsPage() {
    TFormOptions options;
    options.ShowPacketsTab = true;
    return options;
}

void ShowPacketsPage(TFormProbe& form) {
    form.PageControl->show();
    form.PageControl->setCurrentWidget(form.PacketsTab);
}

QStringList TxTexts(TFormProbe& form) {
    return {form.TxCommandEdit->text(), form.TxParameter1Edit->text(),
            form.TxParameter2Edit->text(), form.TxParameter3Edit->text(),
            form.TxChecksumEdit->text()};
}

QStringList ShownPacket(const Bytes& bytes) {
    QStringList texts;
    for (uint8_t b : bytes) {
        texts << Shown(b);
    }
    return texts;
}

class Wire : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Rig.OpenPort());
        ShowPacketsPage(Form());
    }
    TFormProbe& Form() { return *Rig.Window; }

    TProtocolRig Rig{WithPacketsPage()};
};

}  // namespace

TEST_F(Wire, SendPacketWritesFiveBytesWithTheirChecksum) {
    struct Case {
        int C, P1, P2, P3;
        Bytes Expected;
    };
    const Case cases[] = {
        {0x04, 0, 0, 0, {0x04, 0x00, 0x00, 0x00, 0x04}},
        {0x20, 1, 0x34, 0x12, {0x20, 0x01, 0x34, 0x12, 0x07}},
        {0x12, 3, 512, 2, {0x12, 0x03, 0x00, 0x02, 0x13}},  // arguments keep their low byte
        {0x8A, 2, 1, 0, {0x8A, 0x02, 0x01, 0x00, 0x89}},    // bit 7 is checksummed
        {0x42, 0x90, 0x1FF, -1, {0x42, 0x90, 0xFF, 0xFF, 0x42 ^ 0x90}},
    };
    for (const Case& c : cases) {
        Form().Link.SendPacket(c.C, c.P1, c.P2, c.P3);
        EXPECT_EQ(Rig.ReadWire(5), c.Expected) << std::hex << c.C;
        EXPECT_EQ(Form().Link.Transmit().TxLength, 0u);
        EXPECT_EQ(Form().Link.Transmit().TxChecksum, 0);
        EXPECT_EQ(TxTexts(Form()), ShownPacket(c.Expected));
    }
}

TEST_F(Wire, CatalogueEntriesSendTheirCodeAndPresets) {
    struct Case {
        int Entry;
        bool Ack;
        Bytes Expected;
    };
    const Case cases[] = {
        {8, false, {0x09, 0x76, 0x78, 0x0A, 0x0D}},  // Get version
        {8, true, {0x89, 0x76, 0x78, 0x0A, 0x8D}},
        {0, false, {0x04, 0x00, 0x00, 0x00, 0x04}},                       // Startup
        {7, false, {0x09, 0x73, 0x7D, 0x0A, 0x09 ^ 0x73 ^ 0x7D ^ 0x0A}},  // Get starts
        {14, true, {0x8A, 0x01, 0x00, 0x00, 0x8B}},                       // Comms - Get mode
        {21, false, {0x41, 0x00, 0x00, 0x00, 0x41}},                      // Wave - Send Message
    };
    for (const Case& c : cases) {
        TProtocolRig::Choose(Form().AutoCommandBox, c.Entry);
        Form().AutoRequestAck->setChecked(c.Ack);
        Click(Form().AutoSendBtn);
        EXPECT_EQ(Rig.ReadWire(5), c.Expected) << "entry " << c.Entry << " ack " << c.Ack;
    }
}

TEST_F(Wire, EnabledCatalogueListsSendWhatTheOperatorPicked) {
    TProtocolRig::Choose(Form().AutoCommandBox, 16);  // PWM - Set pulse width
    TProtocolRig::Choose(Form().AutoParameter1Box, 3);
    TProtocolRig::Choose(Form().AutoParameter2Box, 0x20);
    TProtocolRig::Choose(Form().AutoParameter3Box, 1);
    Click(Form().AutoSendBtn);
    EXPECT_EQ(Rig.ReadWire(5), (Bytes{0x12, 0x03, 0x20, 0x01, 0x12 ^ 0x03 ^ 0x20 ^ 0x01}));
}

TEST_F(Wire, ManualPacketTakesAllFourBytesFromTheLists) {
    struct Case {
        int C, P1, P2, P3;
        bool Ack;
        Bytes Expected;
    };
    const Case cases[] = {
        {200, 1, 2, 3, true, {0xC8, 0x01, 0x02, 0x03, 0xC8 ^ 0x01 ^ 0x02 ^ 0x03}},
        {0x0A, 2, 1, 0, true, {0x8A, 0x02, 0x01, 0x00, 0x89}},
        {0x20, 1, 0x34, 0x12, false, {0x20, 0x01, 0x34, 0x12, 0x07}},
        {0, 0, 0, 0, false, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TProtocolRig::Choose(Form().ManCommandBox, c.C);
        TProtocolRig::Choose(Form().ManParameter1Box, c.P1);
        TProtocolRig::Choose(Form().ManParameter2Box, c.P2);
        TProtocolRig::Choose(Form().ManParameter3Box, c.P3);
        Form().ManRequestAck->setChecked(c.Ack);
        Click(Form().ManSendBtn);
        EXPECT_EQ(Rig.ReadWire(5), c.Expected) << c.C;
        EXPECT_EQ(TxTexts(Form()), ShownPacket(c.Expected));
    }
}

TEST_F(Wire, OneByteAtATimePutsOneByteOnTheWirePerClick) {
    Form().Link.SendPacket(0x04, 0, 0, 0);  // a completed packet leaves the checksum at 0
    Rig.ReadWire(5);
    TProtocolRig::Choose(Form().ManCommandBox, 0x20);
    TProtocolRig::Choose(Form().ManParameter1Box, 0x01);
    TProtocolRig::Choose(Form().ManParameter2Box, 0x34);
    TProtocolRig::Choose(Form().ManParameter3Box, 0x12);

    Click(Form().OneByteCheckBox);
    ASSERT_TRUE(Form().OneByteCheckBox->isChecked());
    EXPECT_EQ(TxTexts(Form()), QStringList(5, QStringLiteral("???")));

    const Bytes expected = {0x20, 0x01, 0x34, 0x12, 0x07};
    for (int click = 0; click < 5; ++click) {
        Click(Form().ManSendBtn);
        EXPECT_EQ(Rig.ReadWire(1), Bytes{expected[click]}) << "click " << click;
        QStringList texts = ShownPacket(Bytes(expected.begin(), expected.begin() + click + 1));
        while (texts.size() < 5) {
            texts << QStringLiteral("???");
        }
        EXPECT_EQ(TxTexts(Form()), texts) << "click " << click;
        EXPECT_EQ(Form().OneByteCheckBox->isChecked(), click < 4);
        EXPECT_EQ(Form().Composer.OneByteStep(), click < 4 ? click + 1 : 0);
    }
    EXPECT_EQ(Form().Link.Transmit().TxChecksum, 0);
    EXPECT_EQ(Form().Link.Transmit().TxLength, 0u);
}

TEST_F(Wire, ByteByByteListsAreReadAfreshOnEveryClick) {
    Click(Form().OneByteCheckBox);
    TProtocolRig::Choose(Form().ManCommandBox, 0x09);
    Click(Form().ManSendBtn);
    TProtocolRig::Choose(Form().ManCommandBox, 0x55);  // too late for the command byte
    TProtocolRig::Choose(Form().ManParameter1Box, 0x76);
    Click(Form().ManSendBtn);
    Click(Form().ManSendBtn);
    Click(Form().ManSendBtn);
    Click(Form().ManSendBtn);
    EXPECT_EQ(Rig.ReadWire(5), (Bytes{0x09, 0x76, 0x00, 0x00, 0x09 ^ 0x76}));
}

TEST_F(Wire, AbandonedByteByBytePacketCarriesItsChecksumIntoTheNextOne) {
    TProtocolRig::Choose(Form().ManCommandBox, 0x20);
    TProtocolRig::Choose(Form().ManParameter1Box, 0x01);
    Click(Form().OneByteCheckBox);
    Click(Form().ManSendBtn);
    Click(Form().ManSendBtn);
    EXPECT_EQ(Rig.ReadWire(2), (Bytes{0x20, 0x01}));
    Click(Form().OneByteCheckBox);  // abandoned by hand
    EXPECT_FALSE(Form().OneByteCheckBox->isChecked());
    EXPECT_EQ(Form().Composer.OneByteStep(), 0);
    EXPECT_EQ(Form().Link.Transmit().TxChecksum, 0x21);

    // The next byte-by-byte packet starts from the command again, its checksum from 0x21.
    TProtocolRig::Choose(Form().ManCommandBox, 0x04);
    TProtocolRig::Choose(Form().ManParameter1Box, 0);
    Click(Form().OneByteCheckBox);
    for (int click = 0; click < 5; ++click) {
        Click(Form().ManSendBtn);
    }
    EXPECT_EQ(Rig.ReadWire(5), (Bytes{0x04, 0x00, 0x00, 0x00, 0x04 ^ 0x21}));

    // A whole packet always starts from 0, whatever was left.
    Click(Form().OneByteCheckBox);
    Click(Form().ManSendBtn);
    Click(Form().OneByteCheckBox);
    EXPECT_EQ(Form().Link.Transmit().TxChecksum, 0x04);
    Click(Form().ManSendBtn);
    EXPECT_EQ(Rig.ReadWire(6), (Bytes{0x04, 0x04, 0x00, 0x00, 0x00, 0x04}));
}

TEST_F(Wire, AutomaticSendInTheMiddleOfAByteByBytePacketSendsAWholePacket) {
    TProtocolRig::Choose(Form().ManCommandBox, 0x20);
    Click(Form().OneByteCheckBox);
    Click(Form().ManSendBtn);
    Click(Form().ManSendBtn);
    EXPECT_EQ(Rig.ReadWire(2), (Bytes{0x20, 0x00}));

    TProtocolRig::Choose(Form().AutoCommandBox, 8);  // Get version
    Click(Form().AutoSendBtn);
    EXPECT_FALSE(Form().OneByteCheckBox->isChecked());
    EXPECT_EQ(Form().Composer.OneByteStep(), 0);
    EXPECT_EQ(Rig.ReadWire(5), (Bytes{0x09, 0x76, 0x78, 0x0A, 0x0D}));
    EXPECT_EQ(TxTexts(Form()), ShownPacket({0x09, 0x76, 0x78, 0x0A, 0x0D}));
}

// Out of view the boxes are brought up to date when they come into view: a handler answering
// the rover does not wait for five line edits to lay out their texts.
TEST_F(Wire, TransmittedBoxesOutOfViewShowTheLastBytesWhenSeen) {
    Form().PageControl->setCurrentWidget(Form().ControlTab);
    Form().Link.SendPacket(0x20, 1, 0x34, 0x12);
    TProtocolRig::Choose(Form().ManCommandBox, 0x04);
    Click(Form().OneByteCheckBox);
    Click(Form().ManSendBtn);
    Click(Form().ManSendBtn);
    EXPECT_EQ(Rig.ReadWire(7), (Bytes{0x20, 0x01, 0x34, 0x12, 0x07, 0x04, 0x00}));
    ShowPacketsPage(Form());
    EXPECT_EQ(TxTexts(Form()), ShownPacket({0x04, 0x00, 0x34, 0x12, 0x07}))
        << "the two bytes sent one at a time over the packet before them";
}

TEST(TransmitBuffer, ClosedPortQueuesTwentyPacketsThenEveryByteOverflows) {
    TProtocolRig rig{WithPacketsPage()};
    TFormProbe& form = *rig.Window;
    ShowPacketsPage(form);
    Bytes queued;
    for (int i = 0; i < 20; ++i) {
        form.Link.SendPacket(0x20, i, 0x34, 0x12);
        const auto bytes = Packet::Make(0x20, i, 0x34, 0x12).Bytes();
        queued.insert(queued.end(), bytes.begin(), bytes.end());
    }
    EXPECT_TRUE(rig.Window.Dialogs.Messages.empty());
    EXPECT_EQ(form.Link.Transmit().TxLength, 100u);

    form.Link.SendPacket(0x12, 3, 0, 2);
    EXPECT_EQ(form.Link.Counts().Refused, 5u);
    // One box for the five bytes, once the packet has gone its way.
    ASSERT_TRUE(WaitUntil([&] { return !rig.Window.Dialogs.Messages.empty(); }));
    PumpEventsFor(std::chrono::milliseconds(20));
    ASSERT_EQ(rig.Window.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(rig.Window.Dialogs.Messages[0].Title, "Error");
    EXPECT_EQ(rig.Window.Dialogs.Messages[0].Text, "Send buffer overflow");
    EXPECT_EQ(form.Link.Transmit().TxLength, 100u);
    EXPECT_EQ(TxTexts(form), ShownPacket({0x12, 0x03, 0x00, 0x02, 0x00}))
        << "shown as built; the dropped bytes are missing from the checksum";

    ASSERT_TRUE(rig.OpenPort());
    form.Link.SendPacket(0x04, 0, 0, 0);
    EXPECT_EQ(rig.ReadWire(100), queued);
    EXPECT_EQ(form.Link.Counts().Refused, 10u);
    EXPECT_TRUE(WaitUntil([&] { return rig.Window.Dialogs.Messages.size() == 2u; }));
    EXPECT_EQ(form.Link.Transmit().TxLength, 0u);
}

// A rover that stopped reading froze the window: every packet's write waited up to a second for
// the device, and the bytes piled up in the port's own buffer without the overflow box ever
// showing. Now the window goes on at once, the bytes the device has not taken count toward the
// 100-byte buffer, and once the rover reads again the accepted bytes arrive once, in order.
TEST(TransmitBuffer, ARoverThatStopsReadingFillsTheBufferWithoutFreezingTheWindow) {
    using namespace std::chrono;
    TProtocolRig rig;
    TFormProbe& form = *rig.Window;
    ASSERT_TRUE(rig.OpenPort());
    form.Supervisor.MarkRoverDetected();
    form.PageControl->show();
    const size_t filler = rig.Peer.FillLine(0xEE);
    ASSERT_GT(filler, 0u);

    // The operator clicks Reset Position fifty times. Each write once waited up to a second for
    // the device; the median click tells that apart from a loaded machine, which may hold a
    // few clicks back but not half of them.
    const auto packet = Packet::Make(0x20, 'b', 0, 0).Bytes();
    const int clicks = 50;
    std::vector<milliseconds> clickTimes;
    for (int click = 0; click < clicks; ++click) {
        const auto before = steady_clock::now();
        QTest::mouseClick(form.ResetPositionBtn, Qt::LeftButton);
        clickTimes.push_back(duration_cast<milliseconds>(steady_clock::now() - before));
        QCoreApplication::processEvents();
    }
    std::sort(clickTimes.begin(), clickTimes.end());
    const milliseconds median = clickTimes[clickTimes.size() / 2];
    std::printf("stalled: %d clicks, median %lld ms, slowest %lld ms\n", clicks,
                static_cast<long long>(median.count()),
                static_cast<long long>(clickTimes.back().count()));
    EXPECT_LT(median, milliseconds(500)) << "a click is answered at once";
    const size_t refused = size_t(form.Link.Counts().Refused);
    EXPECT_GT(refused, 0u);
    EXPECT_TRUE(WaitUntil([&] { return !rig.Window.Dialogs.Messages.empty(); }))
        << "the full buffer is reported";
    for (const auto& message : rig.Window.Dialogs.Messages) {
        EXPECT_EQ(message.Text, "Send buffer overflow");
    }
    EXPECT_LE(form.ComPort->BytesToWrite() + form.Link.Transmit().TxLength, 100u);

    // The rover reads again: the filler, then every byte that was not refused, once, in order.
    Bytes expected(filler, 0xEE);
    const size_t accepted = size_t(clicks) * 5 - refused;
    for (size_t i = 0; i < accepted; ++i) {
        expected.push_back(packet[i % 5]);
    }
    EXPECT_EQ(rig.ReadWire(expected.size()), expected);
    PumpEventsFor(milliseconds(100));
    EXPECT_TRUE(rig.Peer.ReadAvailable().empty()) << "nothing twice";
    EXPECT_TRUE(form.ComPort->IsOpen());
}
