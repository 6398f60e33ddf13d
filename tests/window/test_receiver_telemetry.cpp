// Receiver telemetry: amplitude and phase of the two channels and the comms graph.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "graph/MyGraph.h"
#include "protocol/Packet.h"
#include "rover/ReceiverMaths.h"
#include "sim/RoverHost.h"
#include "support/Pty.h"
#include "support/ReceiverCases.h"
#include "support/WindowFixture.h"

namespace {}

// ---- In the real window ----

namespace {
// The window offscreen; packets reach the handlers as the dispatcher hands them over.
struct TReceiverWindow {
    // With the receive timer stopped, its own work does not mix with the packets a test hands in
    // through Telemetry and Reply.
    TReceiverWindow() { form->ReceiveTimer->stop(); }

    // Calls the telemetry handler directly, so neither a port nor the dispatcher takes part and
    // the effects are there when the call returns. Reply does the same for the other handler; the
    // two differ only in which one gets the packet.
    void Telemetry(uint8_t c, uint8_t p1, uint8_t p2, uint8_t p3) {
        form->Rover.HandleReceiverTelemetry(Packet::Make(c, p1, p2, p3));
    }
    void Reply(uint8_t c, uint8_t p1, uint8_t p2, uint8_t p3) {
        form->Rover.HandleRoverReply(Packet::Make(c, p1, p2, p3));
    }
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand to run whatever is connected to it.
    void ChooseInList(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // A click toggles, so the box is clicked only when its state differs. The point near the left
    // edge lands on the indicator, because a check box wider than its text ignores clicks in the
    // empty part. The assertion ends only this helper, not the calling test.
    void Tick(QCheckBox* box, bool ticked) {
        if (box->isChecked() != ticked) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        }
        ASSERT_EQ(box->isChecked(), ticked);
    }
    // Skipping empty parts drops the piece after a final newline and turns an empty memo into an
    // empty list, so the size is the number of written lines.
    QStringList MemoLines() { return form->Memo->Text().split('\n', Qt::SkipEmptyParts); }

    TWindowUnderTest form;
};
}  // namespace

// What the model keeps of a channel packet is the model's own test; the window shows the
// amplitude of the channel it came for.
TEST(ReceiverTelemetry, ChannelPacketsShowTheirAmplitude) {
    for (const TReceiverCase& c : ReceiverCases) {
        // A new window for each case keeps the other channel at its initial "0"; a shared one
        // would still show the amplitude of an earlier case.
        TReceiverWindow w;
        TFormProbe& form = *w.form;
        w.Telemetry(0x43, uint8_t(c.Channel), c.I, c.Q);
        const bool one = c.Channel == 1;
        EXPECT_EQ((one ? form.CommsA1Label : form.CommsA2Label)->text(),
                  QString::number(c.Amplitude));
        EXPECT_EQ((one ? form.CommsA2Label : form.CommsA1Label)->text(), "0") << "other channel";
    }
}

TEST(ReceiverTelemetry, ThePhaseIsCorrectedWithTheFrequencyLastReported) {
    TReceiverWindow w;
    TFormProbe& form = *w.form;
    // The value comes low byte first: 125, 0 is 125, and 0x38, 0xFF below is 0xFF38, which as a
    // signed 16-bit number is 65336 - 65536 = -200. Both frequencies must be in place before the
    // channel packets, whose phase is corrected on arrival.
    w.Reply(0x43, 11, 125, 0);
    w.Reply(0x43, 12, 0x38, 0xFF);  // -200
    EXPECT_EQ(form.Commsf2Label->text(), "-200");
    w.Telemetry(0x43, 1, 3, 4);
    w.Telemetry(0x43, 2, 3, 4);
    const double raw = std::atan2(4.0, 3.0);
    // For channel 1 the correction is about 0.1257 - 1.5708 = -1.4451, so the raw 0.9273 becomes
    // about 2.3724. For channel 2 the negative frequency gives -0.2011 - 1.5708 = -1.7719, and the
    // phase about 2.6992.
    EXPECT_DOUBLE_EQ(form.Rover.Channel(1).Phase,
                     raw - (125 * 12.566370614359172 * 0.00008 - HalfPi));
    EXPECT_DOUBLE_EQ(form.Rover.Channel(2).Phase,
                     raw - (-200 * 12.566370614359172 * 0.00008 - HalfPi));
}

TEST(CommsGraph, DrawsOnlyWhileGraphOnIsTickedAndRedrawsAtOnceWhenTicked) {
    TReceiverWindow w;
    TFormProbe& form = *w.form;
    TMyGraph& graph = form.Acquisition.CommsGraph();
    w.ChooseInList(form.MessageComboBox, 1);
    w.Reply(0x43, 11, 125, 0);
    w.Telemetry(0x43, 1, 30, 0);
    EXPECT_EQ(form.CommsA1Label->text(), "30");
    EXPECT_TRUE(w.MemoLines().isEmpty()) << "Graph On is clear at start";
    EXPECT_EQ(graph.Trace2Samples[0], 0);

    w.Tick(form.CommsGraphCheckBox, true);
    // The expected frame is built from the values sent above: frequency 125 and amplitude 30, from
    // 30 and 0. Channel 2 has received nothing, so its inputs are zeros.
    const auto frame = SynthesizeCommsFrame(1, {125, 30, form.Rover.Channel(1).Phase}, {0, 0, 0.0});
    const QStringList lines = w.MemoLines();
    ASSERT_EQ(lines.size(), CommsFramePairs);
    for (int i = 0; i < CommsFramePairs; ++i) {
        ASSERT_EQ(lines[i], QString("%1,%2").arg(frame[i].Message).arg(frame[i].Received)) << i;
    }
    // At the starting scale the ring holds exactly one frame, so writing all its pairs brings the
    // index back to 0.
    EXPECT_EQ(graph.WriteIndex, 0);

    // A packet that carries no value still redraws: the memo is rewritten.
    form.AcquireMemo->clear();
    // The same values give the same text, so only the emptied memo can prove that a redraw took
    // place.
    w.Telemetry(0x43, 5, 0, 0);
    EXPECT_EQ(w.MemoLines().size(), CommsFramePairs);

    // So does the grid box.
    form.AcquireMemo->clear();
    // Tick clicks only on a change, so this step relies on the grid box being ticked at the start.
    w.Tick(form.CommsGridCheckBox, false);
    EXPECT_EQ(w.MemoLines().size(), CommsFramePairs);

    // Clearing Graph On draws nothing more.
    form.AcquireMemo->clear();
    w.Tick(form.CommsGraphCheckBox, false);
    w.Telemetry(0x43, 1, 10, 10);
    EXPECT_TRUE(w.MemoLines().isEmpty());
    // The label follows the telemetry even with the graph off: the root of 10 * 10 + 10 * 10 is
    // 14.14, shown as 14.
    EXPECT_EQ(form.CommsA1Label->text(), "14");
}

TEST(CommsGraph, SmallerXScalesKeepTheLastPairsAndRotateTheFrame) {
    struct Case {
        int ListIndex;
        int Points;
    };
    for (const Case c : {Case{1, 126}, Case{0, 63}}) {
        SCOPED_TRACE(c.Points);
        TReceiverWindow w;
        TFormProbe& form = *w.form;
        TMyGraph& graph = form.Acquisition.CommsGraph();
        w.ChooseInList(form.MessageComboBox, 3);
        w.Reply(0x43, 11, 125, 0);
        w.Reply(0x43, 12, 200, 0);
        w.Telemetry(0x43, 1, 25, 7);
        w.Telemetry(0x43, 2, 0xE0, 0x10);
        // Ticking the box already draws a frame at the starting scale; the choice of scale then
        // draws again into the shorter ring. That is why the write index is read back below and
        // not assumed to be 0.
        w.Tick(form.CommsGraphCheckBox, true);
        w.ChooseInList(form.CommsXScaleComboBox, c.ListIndex);  // redraws
        ASSERT_EQ(form.CommsPointCount, c.Points);
        // Amplitudes and phases are taken from the model, so this test checks where pairs land in
        // the ring and not how the values are computed. The packets in the loop leave these values
        // alone, so one frame serves all three redraws.
        const auto frame = SynthesizeCommsFrame(
            3, {125, form.Rover.Channel(1).Amplitude, form.Rover.Channel(1).Phase},
            {200, form.Rover.Channel(2).Amplitude, form.Rover.Channel(2).Phase});
        const int n = c.Points;
        int start = graph.WriteIndex;  // where the next redraw writes pair 0
        for (int redraw = 0; redraw < 3; ++redraw) {
            w.Telemetry(0x43, 7, 0, 0);
            EXPECT_EQ(graph.WriteIndex, (start + CommsFramePairs) % n);
            // Ring entry k holds the last pair written there; the memo shows entries 0..n-1.
            const QStringList lines = w.MemoLines();
            ASSERT_EQ(lines.size(), n);
            for (int k = 0; k < n; ++k) {
                // Searching down from the last pair finds the latest one written to entry k. In
                // small numbers, with 7 pairs, a ring of 3 and start 1, pairs 0 to 6 go to entries
                // 1, 2, 0, 1, 2, 0, 1: entry 0 keeps pair 5, entry 1 pair 6, entry 2 pair 4, and
                // the next start is (1 + 7) % 3 = 2. The search ends before i goes negative only
                // because a frame has at least n pairs.
                int i = CommsFramePairs - 1;
                while ((start + i) % n != k) {
                    --i;
                }
                ASSERT_EQ(lines[k], QString("%1,%2").arg(frame[i].Message).arg(frame[i].Received))
                    << "entry " << k;
            }
            start = graph.WriteIndex;
        }
    }
}

// ---- With the simulated rover over the link ----

namespace {
// The largest gap between the message and the rebuilt wave over the whole frame.
int LargestGap(const TMyGraph& graph) {
    // Samples are compared point by point, so a lag between the traces counts as a gap even when
    // their shapes agree. The conversion to int drops the fraction: a gap of 10.9 still passes a
    // limit of 10, and "over 30" needs at least 31.
    double gap = 0;
    for (int i = 0; i < graph.PointCount; ++i) {
        gap = std::max(gap, std::abs(graph.Trace1Samples[i] - graph.Trace2Samples[i]));
    }
    return int(gap);
}
}  // namespace

TEST(CommsWithTheRover, TheRightPhaseShiftLinesTheRebuiltWavesUpWithTheMessages) {
    // Declared before the window so that it is destroyed after it, and the port stays there for as
    // long as the window uses it.
    TRoverHost host;
    std::string error;
    ASSERT_TRUE(host.Start(&error)) << error;
    TFormOptions options;
    options.Ports = {QString::fromStdString(host.PortName())};
    TWindowUnderTest window(options);
    TFormProbe& form = *window;
    ASSERT_TRUE(WaitUntil([&] { return form.Supervisor.RoverDetected(); }));

    const auto choose = [](QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    form.PageControl->setCurrentWidget(form.CommsTab);
    choose(form.CommsModeComboBox, 5);  // "Normal": through the phase shifter and resonators
    choose(form.MessageComboBox, 3);    // "Message 1 & 2"
    QTest::mouseClick(form.CommsGraphCheckBox, Qt::LeftButton, {},
                      QPoint(6, form.CommsGraphCheckBox->height() / 2));
    ASSERT_TRUE(form.CommsGraphCheckBox->isChecked());
    // The frequencies come from the rover, so they take time to arrive. They are awaited before
    // any gap is judged, because both the phase correction and the rebuilt waves depend on them.
    ASSERT_TRUE(WaitUntil([&] {
        return form.Rover.Channel(1).Frequency == 125 && form.Rover.Channel(2).Frequency == 200;
    }));
    EXPECT_EQ(form.Commsf1Label->text(), "125");

    // At power-up the phase shift is 0 and the rebuilt waves lag the messages by 40 degrees.
    EXPECT_TRUE(WaitUntil([&] { return LargestGap(form.Acquisition.CommsGraph()) > 30; }))
        << LargestGap(form.Acquisition.CommsGraph());

    // The shift is entered as an operator would do it: the button first, then the text, then OK.
    // The 40 typed here makes up for the 40 degrees of lag seen above.
    QTest::mouseClick(form.PSBtn, Qt::LeftButton);
    form.phiEdit->setText("40");
    QTest::mouseClick(form.PhiOkBtn, Qt::LeftButton);
    EXPECT_TRUE(window.Dialogs.Messages.empty());
    EXPECT_TRUE(WaitUntil([&] { return LargestGap(form.Acquisition.CommsGraph()) <= 10; }))
        << LargestGap(form.Acquisition.CommsGraph());
    EXPECT_NEAR(form.Rover.Channel(1).Amplitude, 30, 2);
    EXPECT_NEAR(form.Rover.Channel(2).Amplitude, 30, 2);
    EXPECT_EQ(form.phiEdit->text(), "40");
}
