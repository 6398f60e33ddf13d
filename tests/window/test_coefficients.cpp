// Controller and receiver coefficients: the dialogs of the real window talking to a
// pseudo-terminal, and to the simulated rover.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "link/COMPort.h"
#include "protocol/Packet.h"
#include "rover/CoefficientTable.h"
#include "sim/RoverHost.h"
#include "support/CoefficientMessages.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"

// ---- The dialogs in the real window ----

namespace {
using Bytes = std::vector<uint8_t>;

// Wire bytes of packets given as (command, p1, p2, p3).
Bytes Wire(std::initializer_list<std::array<int, 4>> packets) {
    // Make adds the checksum, so each entry becomes five bytes: {0x20, 1, 0x64, 0} gives 20 01 64
    // 00 45.
    Bytes bytes;
    for (const auto& p : packets) {
        const auto b = Packet::Make(p[0], p[1], p[2], p[3]).Bytes();
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

// A packet no handler of these tests sends: written after an action, its arrival at the
// peer shows that everything the action sent has arrived before it.
const Bytes Fence = Wire({{0x08, 0xEE, 0xEE, 0xEE}});

// The edits are found by object name, the mirror's name followed by "Edit", so "b0" finds
// "b0Edit". A renamed widget fails here with the mirror's name. The size is passed along because a
// string_view need not end in a zero byte.
QLineEdit* EditOf(TFormProbe& form, std::string_view mirror) {
    auto* edit =
        form.Form.findChild<QLineEdit*>(QString::fromUtf8(mirror.data(), mirror.size()) + "Edit");
    EXPECT_NE(edit, nullptr) << mirror;
    return edit;
}

// The window offscreen with its port open on a pseudo-terminal whose master plays the rover.
struct TCoefficientWindow {
    // The receive timer is stopped so that its ticks add no traffic of their own to what the tests
    // compare. What the window wrote while opening the port is read and dropped, so the first
    // SentBy starts from nothing.
    TCoefficientWindow() {
        form->ReceiveTimer->stop();
        EXPECT_TRUE(form->ComPort->Open(peer.PortName(), 115200));
        peer.ReadAvailable();
    }

    // What the window sends while `action` runs.
    template <typename Action>
    Bytes SentBy(Action action) {
        action();
        // Four values are passed, not five: the fifth byte of Fence is the checksum, which sending
        // the packet works out again.
        form->Link.SendPacket(Fence[0], Fence[1], Fence[2], Fence[3]);
        Bytes seen;
        // The bytes may arrive in several pieces, so they are gathered until the last five equal
        // the fence. Comparing the tail alone works because the fence is the last thing sent.
        const bool fenced = WaitUntil([&] {
            const Bytes more = peer.ReadAvailable();
            seen.insert(seen.end(), more.begin(), more.end());
            return seen.size() >= Fence.size() &&
                   std::equal(Fence.begin(), Fence.end(), seen.end() - Fence.size());
        });
        EXPECT_TRUE(fenced);
        // The fence is cut off, leaving what the action sent. Without std::min, a wait that timed
        // out with fewer than five bytes would make the unsigned subtraction wrap round to a huge
        // size.
        seen.resize(seen.size() - std::min(seen.size(), Fence.size()));
        return seen;
    }
    Bytes Click(QPushButton* button) {
        return SentBy([&] { QTest::mouseClick(button, Qt::LeftButton); });
    }
    // A reply from the rover, as the reply handler gets it.
    void Reply(uint8_t c, uint8_t p1, uint8_t p2, uint8_t p3) {
        // The packet goes straight to the handler and not through the pseudo-terminal, so the
        // stopped receive timer does not matter and the effect can be checked on the next line.
        form->Rover.HandleRoverReply(Packet::Make(c, p1, p2, p3));
    }

    TWindowUnderTest form;
    TPtyPeer peer;
};

// The buttons and the panel of one dialog, so that a test can loop over the dialogs. The pointers
// are borrowed from the form and last no longer than its window.
struct TDialogButtons {
    QPushButton* Open;
    QPushButton* Ok;
    QPushButton* Cancel;
    QFrame* Panel;
};
// Phi is the one whose opening button does not share the dialog's name: it is PSBtn. A value
// outside the enumeration gives four null pointers.
TDialogButtons ButtonsOf(TFormProbe& f, TCoefficientDialog dialog) {
    switch (dialog) {
        case TCoefficientDialog::G:
            return {f.GBtn, f.GOkBtn, f.GCancelBtn, f.GPanel};
        case TCoefficientDialog::H:
            return {f.HBtn, f.HOkBtn, f.HCancelBtn, f.HPanel};
        case TCoefficientDialog::P:
            return {f.PBtn, f.POkBtn, f.PCancelBtn, f.PPanel};
        case TCoefficientDialog::L:
            return {f.LBtn, f.LOkBtn, f.LCancelBtn, f.LPanel};
        case TCoefficientDialog::Phi:
            return {f.PSBtn, f.PhiOkBtn, f.PhiCancelBtn, f.PhiPanel};
        case TCoefficientDialog::R1:
            return {f.R1Btn, f.R1OkBtn, f.R1CancelBtn, f.R1Panel};
        case TCoefficientDialog::R2:
            return {f.R2Btn, f.R2OkBtn, f.R2CancelBtn, f.R2Panel};
    }
    return {};
}

// In the tests below this packet ends each accepted upload, after the coefficient writes.
const Bytes AutoOff = Wire({{0x20, 0x61, 0, 0}});
const QString R0Message = QString::fromStdString(ZeroR0Message);
}  // namespace

TEST(CoefficientUpload, SendsTheCheckedValuesOrShowsTheLastFailingEditsMessage) {
    using D = TCoefficientDialog;
    // Either Sent or Message is filled, never both: an upload goes out whole or is refused whole.
    struct Case {
        const char* Name;
        D Dialog;
        std::vector<std::pair<const char*, const char*>> Texts;  // others stay "0"
        Bytes Sent;                                              // empty: a message instead
        std::string Message;
    };
    // Values travel low byte first, as 16 bits: 300 is 0x012C and goes as 2C 01, -2 is 0xFFFE and
    // goes as FE FF. Input from -65536 to 65535 is accepted and cut to 16 bits, so 65535 sends the
    // same bytes as -1, and -65536 sends zero. That is why r10 refuses -65536 with the message for
    // zero. Phi has a narrower range, -180 to 180. With b0 and a1 both bad, the one message is
    // about a1, the later of the two.
    const Case cases[] = {
        {"b0 100",
         D::G,
         {{"b0", "100"}, {"b1", "-2"}, {"a1", "300"}},
         Wire({{0x20, 1, 0x64, 0},
               {0x20, 2, 0xFE, 0xFF},
               {0x20, 3, 0x2C, 0x01},
               {0x20, 0x61, 0, 0}}),
         ""},
        {"b0 -1",
         D::G,
         {{"b0", "-1"}},
         Wire({{0x20, 1, 0xFF, 0xFF}, {0x20, 2, 0, 0}, {0x20, 3, 0, 0}, {0x20, 0x61, 0, 0}}),
         ""},
        {"b0 65535",
         D::G,
         {{"b0", "65535"}},
         Wire({{0x20, 1, 0xFF, 0xFF}, {0x20, 2, 0, 0}, {0x20, 3, 0, 0}, {0x20, 0x61, 0, 0}}),
         ""},
        {"b0 -65536",
         D::G,
         {{"b0", "-65536"}, {"b1", "7"}},
         Wire({{0x20, 1, 0, 0}, {0x20, 2, 7, 0}, {0x20, 3, 0, 0}, {0x20, 0x61, 0, 0}}),
         ""},
        {"b0 65536", D::G, {{"b0", "65536"}}, {}, B0Message},
        {"b0 abc", D::G, {{"b0", "abc"}}, {}, B0Message},
        {"b0 empty", D::G, {{"b0", ""}}, {}, B0Message},
        {"b0 and a1 bad",
         D::G,
         {{"b0", "x"}, {"a1", "1.5"}},
         {},
         "The a1 coefficient has either:\n- an incorrect format, or\n- is too large."},
        {"H",
         D::H,
         {{"d0", "1"}, {"d1", "2"}, {"c1", "-3"}},
         Wire({{0x20, 4, 1, 0}, {0x20, 5, 2, 0}, {0x20, 6, 0xFD, 0xFF}, {0x20, 0x61, 0, 0}}),
         ""},
        {"P",
         D::P,
         {{"f0", "256"}, {"e1", "-256"}},
         Wire({{0x42, 0x10, 0, 1}, {0x42, 0x12, 0, 0}, {0x42, 0x14, 0, 0xFF}, {0x20, 0x61, 0, 0}}),
         ""},
        {"L",
         D::L,
         {{"h0", "40000"}},
         Wire({{0x42, 0x16, 0x40, 0x9C},
               {0x42, 0x18, 0, 0},
               {0x42, 0x1A, 0, 0},
               {0x20, 0x61, 0, 0}}),
         ""},
        {"r10 0", D::R1, {{"r10", "0"}}, {}, ZeroR0Message},
        {"r10 -65536", D::R1, {{"r10", "-65536"}}, {}, ZeroR0Message},
        {"r10 1",
         D::R1,
         {{"r10", "1"}, {"r12", "-1"}},
         Wire({{0x42, 0x20, 1, 0},
               {0x42, 0x22, 0, 0},
               {0x42, 0x24, 0xFF, 0xFF},
               {0x20, 0x61, 0, 0}}),
         ""},
        {"r20 0", D::R2, {{"r20", "0"}}, {}, ZeroR0Message},
        {"r20 2",
         D::R2,
         {{"r20", "2"}},
         Wire({{0x42, 0x26, 2, 0}, {0x42, 0x28, 0, 0}, {0x42, 0x2A, 0, 0}, {0x20, 0x61, 0, 0}}),
         ""},
        {"phi 180",
         D::Phi,
         {{"phi", "180"}},
         Wire({{0x42, 0x1C, 0xB4, 0}, {0x20, 0x61, 0, 0}}),
         ""},
        {"phi -180",
         D::Phi,
         {{"phi", "-180"}},
         Wire({{0x42, 0x1C, 0x4C, 0xFF}, {0x20, 0x61, 0, 0}}),
         ""},
        {"phi 181", D::Phi, {{"phi", "181"}}, {}, PhaseMessage},
        {"phi -181", D::Phi, {{"phi", "-181"}}, {}, PhaseMessage},
        {"phi x", D::Phi, {{"phi", "x"}}, {}, PhaseMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new window for each case, so that mirrors, messages and open panels of one case cannot
        // reach the next.
        TCoefficientWindow w;
        TFormProbe& form = *w.form;
        const TDialogButtons dialog = ButtonsOf(form, c.Dialog);
        // Opening sends read requests. Taking them here keeps them out of the bytes compared after
        // Ok, and as the peer never answers them, no reply overwrites the edits.
        w.Click(dialog.Open);
        // isVisibleTo asks about the panel relative to its parent, so the check holds even if the
        // dialog's tab is not the current one.
        ASSERT_TRUE(dialog.Panel->isVisibleTo(dialog.Panel->parentWidget()));
        for (const auto& [mirror, text] : c.Texts) {
            EditOf(form, mirror)->setText(text);
        }
        // For a refused upload Sent is empty, so even the coefficients that passed their check
        // must not go out.
        EXPECT_EQ(w.Click(dialog.Ok), c.Sent);
        if (c.Message.empty()) {
            EXPECT_TRUE(w.form.Dialogs.Messages.empty());
            EXPECT_TRUE(dialog.Panel->isHidden());
        } else {
            ASSERT_EQ(w.form.Dialogs.Messages.size(), 1u);
            EXPECT_EQ(w.form.Dialogs.Messages[0].Title, "Error");
            EXPECT_EQ(w.form.Dialogs.Messages[0].Text.toStdString(), c.Message);
            EXPECT_FALSE(dialog.Panel->isHidden());
            for (const auto& [mirror, text] : c.Texts) {
                EXPECT_EQ(EditOf(form, mirror)->text(), text) << "edits stay as typed";
            }
        }
    }
}

TEST(CoefficientUpload, PassingEditsKeepTheirValueForTheNextSuccessfulUpload) {
    TCoefficientWindow w;
    TFormProbe& form = *w.form;
    w.Click(form.GBtn);
    form.b0Edit->setText("5");
    form.a1Edit->setText("bad");
    EXPECT_TRUE(w.Click(form.GOkBtn).empty());
    // The upload was refused because of a1, yet b0 had passed its check and its mirror already
    // holds the 5.
    EXPECT_EQ(form.Mirror("b0"), 5);
    // Nothing was sent; mending a1 sends the value b0 already holds.
    form.a1Edit->setText("9");
    EXPECT_EQ(w.Click(form.GOkBtn),
              Wire({{0x20, 1, 5, 0}, {0x20, 2, 0, 0}, {0x20, 3, 9, 0}, {0x20, 0x61, 0, 0}}));
}

TEST(CoefficientUpload, AutoModeTickedWithTheRoverDetectedSendsAutoModeOffTwice) {
    TCoefficientWindow w;
    TFormProbe& form = *w.form;
    // Nothing answers on the pseudo-terminal, so the detection is set by hand.
    form.Supervisor.MarkRoverDetected();
    // Ticking the box may send packets of its own. They are read here and left out of the
    // comparison below.
    w.SentBy([&] { form.AutoModeCheckBox->setChecked(true); });
    w.Click(form.PSBtn);
    const Bytes phi = Wire({{0x42, 0x1C, 0, 0}});
    // The expected bytes are the phi write and then the off packet twice. The run further down,
    // with the box already clear, expects it once, so the extra one comes with the ticked box.
    Bytes twice = phi;
    twice.insert(twice.end(), AutoOff.begin(), AutoOff.end());
    twice.insert(twice.end(), AutoOff.begin(), AutoOff.end());
    EXPECT_EQ(w.Click(form.PhiOkBtn), twice);
    EXPECT_FALSE(form.AutoModeCheckBox->isChecked());

    Bytes once = phi;
    once.insert(once.end(), AutoOff.begin(), AutoOff.end());
    w.Click(form.PSBtn);
    EXPECT_EQ(w.Click(form.PhiOkBtn), once) << "with the box already clear";
}

TEST(CoefficientDialogs, CancelHidesThePanelAndSendsNothing) {
    TCoefficientWindow w;
    TFormProbe& form = *w.form;
    for (TCoefficientDialog d :
         {TCoefficientDialog::G, TCoefficientDialog::H, TCoefficientDialog::P,
          TCoefficientDialog::L, TCoefficientDialog::Phi, TCoefficientDialog::R1,
          TCoefficientDialog::R2}) {
        const TDialogButtons dialog = ButtonsOf(form, d);
        w.Click(dialog.Open);
        const TCoefficientRun run = CoefficientsOf(d);
        // The first coefficient of the dialog's run stands for the whole dialog, and its edit is
        // found through the table.
        QLineEdit* edit = EditOf(form, CoefficientTable[run.First].Mirror);
        edit->setText("77");
        // Not even the auto mode off packet goes out, which ends a successful upload.
        EXPECT_TRUE(w.Click(dialog.Cancel).empty());
        EXPECT_TRUE(dialog.Panel->isHidden());
        // Cancel leaves the typed text in the edit but does not take it over: after the loop the
        // mirror of b0 is still 0.
        EXPECT_EQ(edit->text(), "77");
    }
    EXPECT_EQ(form.Mirror("b0"), 0);
    EXPECT_TRUE(w.form.Dialogs.Messages.empty());
}

TEST(CoefficientDialogs, OpeningAsksForTheValuesAndTheControllersAlsoStopTheMotors) {
    TCoefficientWindow w;
    TFormProbe& form = *w.form;
    const Bytes stop = Wire({{0x12, 0, 0x00, 0x02}});
    struct Case {
        QPushButton* Button;
        QFrame* Panel;
        Bytes Requests;
        bool Stops;
    };
    // The read numbers follow from the write numbers: with command 0x20 they are 0x0A higher (1 is
    // read by 0x0B, 6 by 0x10), with 0x42 they are 0x80 higher (0x1C is read by 0x9C). The last
    // field is true for G and H, the two that stop the motors.
    const Case cases[] = {
        {form.GBtn, form.GPanel, Wire({{0x20, 0x0B, 0, 0}, {0x20, 0x0C, 0, 0}, {0x20, 0x0D, 0, 0}}),
         true},
        {form.HBtn, form.HPanel, Wire({{0x20, 0x0E, 0, 0}, {0x20, 0x0F, 0, 0}, {0x20, 0x10, 0, 0}}),
         true},
        {form.PBtn, form.PPanel, Wire({{0x42, 0x90, 0, 0}, {0x42, 0x92, 0, 0}, {0x42, 0x94, 0, 0}}),
         false},
        {form.LBtn, form.LPanel, Wire({{0x42, 0x96, 0, 0}, {0x42, 0x98, 0, 0}, {0x42, 0x9A, 0, 0}}),
         false},
        {form.PSBtn, form.PhiPanel, Wire({{0x42, 0x9C, 0, 0}}), false},
        {form.R1Btn, form.R1Panel,
         Wire({{0x42, 0xA0, 0, 0}, {0x42, 0xA2, 0, 0}, {0x42, 0xA4, 0, 0}}), false},
        {form.R2Btn, form.R2Panel,
         Wire({{0x42, 0xA6, 0, 0}, {0x42, 0xA8, 0, 0}, {0x42, 0xAA, 0, 0}}), false},
    };
    // All the dialogs are opened in one window without closing any, so each must open and send its
    // requests whatever is already open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button->objectName().toStdString());
        Bytes expected = c.Requests;
        // The order matters: the stop packet is expected after the read requests, not before them.
        if (c.Stops) {
            expected.insert(expected.end(), stop.begin(), stop.end());
        }
        EXPECT_EQ(w.Click(c.Button), expected);
        EXPECT_FALSE(c.Panel->isHidden());
    }
}

TEST(CoefficientDialogs, OpeningGWithTheMotorsRunningStopsThemAsTheStopButtonDoes) {
    TCoefficientWindow w;
    TFormProbe& form = *w.form;
    // What the box sends when ticked is read off here, so the next comparison starts with the
    // click on G.
    w.SentBy([&] { form.PWMCheckBox->setChecked(true); });
    const Bytes sent = w.Click(form.GBtn);
    const Bytes requests = Wire({{0x20, 0x0B, 0, 0}, {0x20, 0x0C, 0, 0}, {0x20, 0x0D, 0, 0}});
    // This must be an assertion that ends the test: with fewer bytes than the requests, std::equal
    // and the start of rest would run past the end of sent.
    ASSERT_GE(sent.size(), requests.size());
    EXPECT_TRUE(std::equal(requests.begin(), requests.end(), sent.begin()));
    const Bytes rest(sent.begin() + requests.size(), sent.end());
    EXPECT_EQ(rest, Wire({{0x12, 0, 0x00, 0x02}, {0x12, 0, 0x00, 0x02}}))
        << "the box's own packet, then the Stop action's";
    EXPECT_FALSE(form.PWMCheckBox->isChecked());
}

TEST(CoefficientReadBack, SetsTheMirrorAndTheEditOfTheCoefficientRead) {
    TCoefficientWindow w;
    TFormProbe& form = *w.form;
    // The low byte comes first, so 34 12 is 0x1234, which is 4660.
    w.Reply(0x20, 0x0B, 0x34, 0x12);
    EXPECT_EQ(form.Mirror("b0"), 4660);
    EXPECT_EQ(form.b0Edit->text(), "4660");
    // 4C FF is 0xFF4C, or 65356. Read as a signed 16-bit value that is 65356 - 65536 = -180.
    w.Reply(0x42, 0x9C, 0x4C, 0xFF);
    EXPECT_EQ(form.Mirror("phi"), -180);
    EXPECT_EQ(form.phiEdit->text(), "-180");
    w.Reply(0x20, 0x0B, 0xFF, 0xFF);
    EXPECT_EQ(form.Mirror("b0"), -1);
    EXPECT_EQ(form.b0Edit->text(), "-1");
    // 0xA0 is 0x20 with the top bit set, and 00 80 is 0x8000, the lowest signed 16-bit value.
    w.Reply(0xA0, 0x0C, 0x00, 0x80);  // acknowledge bit set: handled alike
    EXPECT_EQ(form.Mirror("b1"), -32768);
    EXPECT_EQ(form.b1Edit->text(), "-32768");
    // The upload refuses a zero here, so the read-back must not go through the same check.
    w.Reply(0x42, 0xA0, 0, 0);  // a zero r0 is accepted from the rover
    EXPECT_EQ(form.r10Edit->text(), "0");
    EXPECT_TRUE(form.GPanel->isHidden()) << "a read-back opens no dialog";
}

TEST(CoefficientReadBack, EveryCoefficientReadBackIsUploadedFromItsOwnDialog) {
    TCoefficientWindow w;
    TFormProbe& form = *w.form;
    for (int i = 0; i < CoefficientCount; ++i) {
        const auto& row = CoefficientTable[i];
        // Each row gets a value of its own, counting from 1, so a reply that landed in the wrong
        // edit would show. Starting at 1 also keeps r10 and r20 away from the zero that their
        // upload refuses.
        w.Reply(row.Command, row.ReadNumber, i + 1, 0);
        EXPECT_EQ(EditOf(form, row.Mirror)->text(), QString::number(i + 1));
    }
    for (TCoefficientDialog d :
         {TCoefficientDialog::G, TCoefficientDialog::H, TCoefficientDialog::P,
          TCoefficientDialog::L, TCoefficientDialog::Phi, TCoefficientDialog::R1,
          TCoefficientDialog::R2}) {
        const TCoefficientRun run = CoefficientsOf(d);
        Bytes expected;
        // A dialog's coefficients lie side by side in the table, from First for Count rows. The
        // writes are expected in table order, with the values read back above.
        for (int i = run.First; i < run.First + run.Count; ++i) {
            const Bytes write =
                Wire({{CoefficientTable[i].Command, CoefficientTable[i].WriteNumber, i + 1, 0}});
            expected.insert(expected.end(), write.begin(), write.end());
        }
        expected.insert(expected.end(), AutoOff.begin(), AutoOff.end());
        // Ok is clicked without opening the dialog first, so no read requests are mixed in and the
        // values can only come from the replies.
        EXPECT_EQ(w.Click(ButtonsOf(form, d).Ok), expected);
    }
}

TEST(ReceiverDiagrams, AnOpenDialogGoesAndComesBackWithItsDiagram) {
    TCoefficientWindow w;
    TFormProbe& form = *w.form;
    form.PageControl->setCurrentWidget(form.CommsTab);
    // The widget the operator sees at the middle of a dialog panel.
    const auto seenAt = [&](QWidget* panel) {
        const QPoint middle = panel->mapTo(form.ReceiverGroupBox, panel->rect().center());
        return form.ReceiverGroupBox->childAt(middle);
    };
    // A hit on an edit or label inside the panel counts as the panel. Null, when no child is at
    // that point, counts as not seen.
    const auto within = [](QWidget* w, QWidget* ancestor) {
        return w != nullptr && (w == ancestor || ancestor->isAncestorOf(w));
    };
    // Changing the diagram is a matter of the window alone, so no bytes may go to the rover.
    EXPECT_TRUE(w.Click(form.PLLBtn).empty());
    w.Click(form.PBtn);
    EXPECT_TRUE(within(seenAt(form.PPanel), form.PPanel));

    EXPECT_TRUE(w.Click(form.PLLRetBtn).empty());
    // At the spot where the dialog was, the first diagram's panel is now seen.
    EXPECT_TRUE(within(seenAt(form.PPanel), form.ReceiverPanel));

    w.Click(form.PLLBtn);
    EXPECT_TRUE(within(seenAt(form.PPanel), form.PPanel)) << "still open";

    w.Click(form.PLLRetBtn);
    w.Click(form.DemodBtn);
    w.Click(form.R2Btn);
    EXPECT_TRUE(within(seenAt(form.R2Panel), form.R2Panel));
    w.Click(form.DemodRtbBtn);
    EXPECT_TRUE(within(seenAt(form.R2Panel), form.ReceiverPanel));
    // The P dialog was left open before R2 was used in the other diagram, and it must still be
    // there: each diagram keeps its own open dialog.
    w.Click(form.PLLBtn);
    EXPECT_TRUE(within(seenAt(form.PPanel), form.PPanel));
}

// ---- With the simulated rover over the link ----

namespace {
// The window finding the simulated rover on its own, as at a real start.
struct TWindowWithRover {
    // The rover has to run before the window is built, because its port name goes into the
    // options. An ASSERT cannot be used in a constructor, so failures are only noted here, and the
    // test asserts the detection again before going on.
    TWindowWithRover() {
        std::string error;
        started = host.Start(&error);
        EXPECT_TRUE(started) << error;
        TFormOptions options;
        options.Ports = {QString::fromStdString(host.PortName())};
        form = std::make_unique<TWindowUnderTest>(options);
        EXPECT_TRUE(WaitUntil([&] { return (*form)->Supervisor.RoverDetected(); }));
    }
    TFormProbe& operator*() { return **form; }

    // Members are destroyed in reverse order, so the window goes first, while the rover behind its
    // port still exists.
    TRoverHost host;
    bool started = false;
    std::unique_ptr<TWindowUnderTest> form;
};
}  // namespace

TEST(CoefficientsWithTheRover, OpeningADialogFillsTheEditsWithTheRoversValues) {
    TWindowWithRover w;
    TFormProbe& form = *w;
    ASSERT_TRUE(form.Supervisor.RoverDetected());
    QTest::mouseClick(form.HBtn, Qt::LeftButton);
    // The answers come over the link some time after the click, so the edits are polled and not
    // read at once.
    EXPECT_TRUE(WaitUntil([&] {
        return form.d0Edit->text() == "6400" && form.d1Edit->text() == "-6144";
    })) << form.d0Edit->text().toStdString()
        << ' ' << form.d1Edit->text().toStdString();
    EXPECT_EQ(form.Mirror("d0"), 6400);
    EXPECT_EQ(form.Mirror("d1"), -6144);

    QTest::mouseClick(form.R2Btn, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] {
        return form.r20Edit->text() == "498" && form.r21Edit->text() == "-8069" &&
               form.r22Edit->text() == "4014";
    }));

    // 65535 is accepted and stored as -1; the rover's answer shows it so.
    form.d0Edit->setText("65535");
    QTest::mouseClick(form.HOkBtn, Qt::LeftButton);
    EXPECT_TRUE(form.HPanel->isHidden());
    // No dialog was opened again in between, so this text comes from the rover's answer to the
    // upload.
    EXPECT_TRUE(WaitUntil([&] { return form.d0Edit->text() == "-1"; }));
    // Text left in the edit gives way to the rover's value when the dialog is opened again.
    form.d0Edit->setText("typed over");
    QTest::mouseClick(form.HBtn, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return form.d0Edit->text() == "-1"; }));
}
