// The replay bar: a session played in place of the rover, steered in time. A move in time
// leaves the window as a straight play to the same time leaves it; the bar's buttons, slider,
// typed time and keys steer it; it exists only while a session replays.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "app/widgets/FramePacer.h"
#include "app/widgets/GraphView.h"
#include "app/widgets/MarkerSlider.h"
#include "recording/ReplayPort.h"
#include "station/SessionConversion.h"
#include "support/FakeClock.h"
#include "support/FileBytes.h"
#include "support/PacketBytes.h"
#include "support/Pty.h"
#include "support/SessionText.h"
#include "support/WindowFixture.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

// The rover answers, names itself and reports synchronous packets; then 500 velocity samples
// from 1 s on, one each 2 ms, one of them split over two reads; markers at 1.2, 1.5 and 1.8 s.
QByteArray Session() {
    QByteArray text = GreetedRover;
    text += ReadLine(0.9, P(0x0a, 1, 1, 0));
    for (int i = 0; i < 500; ++i) {
        const double at = 1.0 + 0.002 * i;
        if (i == 100) {
            text += "# mark 1.200000 step one\n";
        } else if (i == 250) {
            text += "# mark 1.500000\n";
        } else if (i == 400) {
            text += "# mark 1.800000 third\n";
        }
        text += ReadLine(at, P(0x10, 0, (i * 7) & 0xFF, i & 0x3F));
        const QByteArray actual = WireOf({P(0x10, 1, (i * 5) & 0xFF, i & 0x3F)});
        if (i == 300) {  // split: 1.6005 s is mid-packet
            text += "1.600400 rx " + actual.left(2).toHex(' ') + "\n";
            text += "1.600600 rx " + actual.mid(2).toHex(' ') + "\n";
        } else {
            text += QByteArray::number(at + 0.0005, 'f', 6) + " rx " + actual.toHex(' ') + "\n";
        }
    }
    return text;
}

TReplayPort& ReplayOf(TFormProbe& f) {
    return *static_cast<TReplayPort*>(f.ComPort);
}

// Everything delivered so far is taken and shown: a move in time has delivered its reads, the
// link has drained them (or the replay has ended and its link is lost), and a frame has
// painted since.
void Settle(TWindowUnderTest& window) {
    TFormProbe& f = *window;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return !ReplayOf(f).Player().IsCatchingUp() &&
                   (f.ComPort->HasEnded() || (f.Supervisor.RoverDetected() && f.ComPort->IsOpen() &&
                                              f.ComPort->BytesAvailable() == 0));
        },
        20s));
    TFramePacer* pacer = TFramePacer::Of(window.Form.get());
    bool painted = false;
    const QMetaObject::Connection seen =
        QObject::connect(pacer, &TFramePacer::FrameDue, [&painted] { painted = true; });
    pacer->RequestFrame();
    ASSERT_TRUE(WaitUntil([&] { return painted; }, 20s));
    QObject::disconnect(seen);
}

// What the window shows, but for its status bar and the replay bar: every text, list and
// memo, and the charts' pixels.
struct TShown {
    QStringList Texts;
    QImage Velocity, Position;
};

TShown Shown(TWindowUnderTest& window) {
    TShown shown;
    QWidget* central = window.Form->centralWidget();
    for (const QLabel* label : central->findChildren<QLabel*>()) {
        shown.Texts << label->objectName() + '=' + label->text();
    }
    for (const QLineEdit* edit : central->findChildren<QLineEdit*>()) {
        shown.Texts << edit->objectName() + '=' + edit->text();
    }
    for (const QComboBox* list : central->findChildren<QComboBox*>()) {
        shown.Texts << list->objectName() + '=' + list->currentText();
    }
    shown.Texts << QStringLiteral("memo=") + window->Memo->Text();
    shown.Texts << QStringLiteral("title=") + window->RoverName->text();
    shown.Velocity = window->VelocityImage->grab().toImage();
    shown.Position = window->PositionImage->grab().toImage();
    return shown;
}

struct ReplayBar : ::testing::Test {
    ReplayBar() {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Session());
    }
    QString Path() const { return Dir.filePath(QStringLiteral("rover.session")); }

    // A window replaying the session on `clock`, played straight to `time` (of the clock).
    std::unique_ptr<TWindowUnderTest> PlayedTo(TFakeClock& clock, std::chrono::nanoseconds time) {
        TFormOptions options;
        options.ReplayFile = Path();
        options.ReplayClock = clock.Clock();
        auto window = std::make_unique<TWindowUnderTest>(options);
        TFormProbe& f = **window;
        EXPECT_TRUE(WaitUntil([&] { return f.ComPort->IsOpen(); }, 20s));
        clock.Now = time;
        ReplayOf(f).Player().PlayDue();
        Settle(*window);
        return window;
    }

    // The rows the conversion without a window writes for --from 0.7 --to 1.7: the export's
    // of the charts' second up to 1.7 s.
    QByteArray HeadlessRows() {
        auto session = std::make_unique<TReplayPort>(Path(), TSessionPlayer::AsFastAsPossible);
        QString error;
        EXPECT_TRUE(session->Load(error));
        const QString csv = Dir.filePath(QStringLiteral("headless.csv"));
        EXPECT_TRUE(ConvertSession(std::move(session), {csv, {}},
                                   {ReadReplayBound(QStringLiteral("0.7")),
                                    ReadReplayBound(QStringLiteral("1.7"))})
                        .Error.isEmpty());
        return FileBytes(csv);
    }

    QTemporaryDir Dir;
};

TEST_F(ReplayBar, AMoveInTimeShowsWhatAStraightPlayToThatTimeShows) {
    const struct {
        const char* Name;
        microseconds Time;
    } cases[] = {
        {"the rover's first answer", 50ms},
        {"the first sample", 1000500us},
        {"amid the telemetry", 1300ms},
        {"at a marker", 1500ms},
        {"mid-packet", 1600500us},
        {"the end", 1998500us},
        {"past the end", 60s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeClock straightClock;
        const auto straight = PlayedTo(straightClock, c.Time);
        TFakeClock movedClock;
        const auto moved = PlayedTo(movedClock, 1h);  // to the end, and then back
        (*moved)->Replay->SeekTo(c.Time);
        Settle(*moved);
        const TShown seen = Shown(*moved);
        const TShown expected = Shown(*straight);
        for (qsizetype i = 0; i < std::min(seen.Texts.size(), expected.Texts.size()); ++i) {
            EXPECT_EQ(seen.Texts[i].toStdString(), expected.Texts[i].toStdString());
        }
        EXPECT_EQ(seen.Texts.size(), expected.Texts.size());
        EXPECT_TRUE(seen.Velocity == expected.Velocity);
        EXPECT_TRUE(seen.Position == expected.Position);
        EXPECT_EQ(ReplayOf(**moved).Player().Position(), std::min(c.Time, microseconds(1998500us)));
    }
}

// The texts the title had whenever it was painted.
class TPaintedTexts : public QObject {
public:
    explicit TPaintedTexts(QLabel* label) : Label(label) { label->installEventFilter(this); }
    QStringList Texts;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Texts << Label->text();
        }
        return false;
    }

private:
    QLabel* Label;
};

// A move back used to show the lost link's look ("Detecting", the pages hidden) and the charts
// filling again for as long as the session took to play again.
TEST_F(ReplayBar, AMoveBackKeepsThePictureUntilItHasCaughtUp) {
    TFakeClock clock;
    const auto window = PlayedTo(clock, 1h);
    TFormProbe& f = **window;
    const QString title = f.RoverName->text();
    TPaintedTexts painted(f.RoverName);
    f.Replay->SeekTo(1300ms);
    Settle(*window);
    ASSERT_TRUE(WaitUntil([&] { return window->Form->centralWidget()->updatesEnabled(); }, 20s));
    ASSERT_TRUE(WaitUntil([&] { return !painted.Texts.isEmpty(); }, 20s));
    for (const QString& text : painted.Texts) {
        EXPECT_EQ(text.toStdString(), title.toStdString());
    }
    EXPECT_FALSE(f.PageControl->isHidden());
}

TEST_F(ReplayBar, TheKeysTheSliderAndTheTypedTimeSteerTheReplay) {
    TFakeClock clock;
    const auto window = PlayedTo(clock, 1300ms);
    TFormProbe& f = **window;
    TReplayBar& bar = *f.Replay;
    ASSERT_TRUE(WaitUntil([&] { return bar.IndexReady(); }, 20s));
    EXPECT_EQ(bar.LengthLabel->text(), "/ 2.0 s");
    EXPECT_EQ(bar.TimeSlider->Marks(), (std::vector<int>{12, 15, 18}));
    EXPECT_EQ(bar.MarkerList->count(), 3);
    EXPECT_EQ(bar.MarkerList->itemText(0), "1. 1.2 s step one");
    EXPECT_EQ(bar.MarkerList->itemText(1), "2. 1.5 s marker");
    const TSessionPlayer& player = ReplayOf(f).Player();
    QWidget* window_ = window->Form.get();

    // Space pauses and plays, wherever the focus is but in a text box.
    f.AcquisitionStartBtn->setFocus();
    QTest::keyClick(window_, Qt::Key_Space);
    EXPECT_TRUE(player.IsPaused());
    EXPECT_EQ(bar.PlayBtn->text(), "Play");
    bar.TimeEdit->setFocus();
    QTest::keyClick(bar.TimeEdit, Qt::Key_Space);
    EXPECT_TRUE(player.IsPaused()) << "the typed space is the text box's";
    f.AcquireMemo->setFocus();
    QTest::keyClick(f.AcquireMemo, Qt::Key_Right);
    EXPECT_EQ(player.Position(), 1300ms) << "the memo's cursor moved, not the replay";

    // Right and Left step one sample (a reference and its actual value); with Shift, a second.
    f.PageControl->setFocus();
    QTest::keyClick(window_, Qt::Key_Right);
    EXPECT_EQ(player.Position(), 1300500us);
    QTest::keyClick(window_, Qt::Key_Right);
    EXPECT_EQ(player.Position(), 1302500us);
    QTest::keyClick(window_, Qt::Key_Left);
    EXPECT_EQ(player.Position(), 1300500us);
    QTest::keyClick(window_, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(player.Position(), 300500us);
    QTest::keyClick(window_, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(player.Position(), 1300500us);
    EXPECT_TRUE(player.IsPaused()) << "a move keeps the pause";

    // A typed time, the slider's page step and the markers.
    bar.TimeEdit->setFocus();
    bar.TimeEdit->selectAll();
    QTest::keyClicks(bar.TimeEdit, QStringLiteral("0.75"));
    QTest::keyClick(bar.TimeEdit, Qt::Key_Return);
    EXPECT_EQ(player.Position(), 750ms);
    bar.TimeSlider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_TRUE(WaitUntil([&] { return player.Position() > 750ms; }));
    EXPECT_EQ(player.Position(), 1998500us) << "a page is 10 s: the end shows";
    QTest::mouseClick(bar.PreviousMarkerBtn, Qt::LeftButton);
    EXPECT_EQ(player.Position(), 1800ms);
    QTest::mouseClick(bar.PreviousMarkerBtn, Qt::LeftButton);
    EXPECT_EQ(player.Position(), 1500ms);
    EXPECT_EQ(bar.MarkerList->currentIndex(), 1) << "the list names the marker passed";
    EXPECT_EQ(bar.TimeEdit->text(), "1.500");
    QTest::mouseClick(bar.NextMarkerBtn, Qt::LeftButton);
    EXPECT_EQ(player.Position(), 1800ms);
    bar.MarkerList->activated(0);
    EXPECT_EQ(player.Position(), 1200ms);

    // The speed, chosen or typed, within 0.1x and 20x.
    bar.SpeedBox->setFocus();
    bar.SpeedBox->lineEdit()->selectAll();
    QTest::keyClicks(bar.SpeedBox, QStringLiteral("3"));
    QTest::keyClick(bar.SpeedBox, Qt::Key_Return);
    EXPECT_EQ(player.Speed(), 3);
    bar.SpeedBox->lineEdit()->selectAll();
    QTest::keyClicks(bar.SpeedBox, QStringLiteral("50"));
    QTest::keyClick(bar.SpeedBox, Qt::Key_Return);
    EXPECT_EQ(player.Speed(), 20);
    EXPECT_EQ(bar.SpeedBox->currentText(), "20x");
}

// The buttons of the Control page an operator would press to command the rover (not a
// chart's scales or grid).
QList<QAbstractButton*> EnabledCommandButtons(TFormProbe& f) {
    QList<QAbstractButton*> enabled;
    for (QAbstractButton* button : f.ControlTab->findChildren<QAbstractButton*>()) {
        if (button->isEnabled() && !button->objectName().endsWith("GridCheckBox") &&
            !button->parentWidget()->objectName().endsWith("ScaleGroupBox")) {
            enabled << button;
        }
    }
    return enabled;
}

// The end of a replay used to fall into the detecting look: the title said "Detecting" and
// the pages, with the replay's charts and values, were hidden.
TEST_F(ReplayBar, TheEndOfAReplayKeepsWhatItShowedUntilTheOperatorStartsSomethingElse) {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("2.500000 tx 04 00 00 00 04\n");  // the session goes on, silent, to 2.5 s
    file.close();
    TFakeClock clock;
    const auto window = PlayedTo(clock, 2200ms);
    TFormProbe& f = **window;
    ASSERT_TRUE(f.PageControl->isVisible());
    const TShown before = Shown(*window);
    const QList<QAbstractButton*> commands = EnabledCommandButtons(f);
    ASSERT_FALSE(commands.isEmpty());

    clock.Now = 1h;
    ReplayOf(f).Player().PlayDue();
    ASSERT_TRUE(
        WaitUntil([&] { return f.StatusPanels[1]->text() == "Comms status: Replay ended"; }, 20s));
    Settle(*window);
    EXPECT_TRUE(f.ControlTab->isVisible());
    EXPECT_FALSE(f.DetectingProgressBar->isVisible());
    const TShown after = Shown(*window);
    EXPECT_EQ(after.Texts, before.Texts);
    EXPECT_TRUE(after.Velocity == before.Velocity);
    EXPECT_TRUE(after.Position == before.Position);
    EXPECT_TRUE(EnabledCommandButtons(f).isEmpty()) << "nothing is sent to a replay";
    EXPECT_FALSE(f.RoverNameComboBox->isEnabled());
    EXPECT_TRUE(f.VelocityScaleComboBox->isEnabled()) << "the charts can still be read";
    EXPECT_TRUE(f.VelocityGridCheckBox->isEnabled());

    // Play again: the replay starts over from its start, and the rover's controls come back.
    TReplayBar& bar = *f.Replay;
    ASSERT_TRUE(bar.PlayBtn->isEnabled());
    QTest::mouseClick(bar.PlayBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !ReplayOf(f).Player().IsCatchingUp(); }, 20s));
    clock.Now += 2200ms;
    ReplayOf(f).Player().PlayDue();
    ASSERT_TRUE(
        WaitUntil([&] { return f.ComPort->IsOpen() && f.Supervisor.RoverDetected(); }, 20s));
    EXPECT_EQ(EnabledCommandButtons(f), commands);

    // Played to its end again, Port > Auto is something else: the detecting look.
    clock.Now += 1h;
    ReplayOf(f).Player().PlayDue();
    ASSERT_TRUE(
        WaitUntil([&] { return f.StatusPanels[1]->text() == "Comms status: Replay ended"; }, 20s));
    ASSERT_TRUE(WaitUntil([&] { return f.ControlTab->isVisible(); }, 20s));
    emit f.MenuPort->aboutToShow();
    for (QAction* action : f.MenuPort->actions()) {
        if (action->text() == "Auto") {
            action->trigger();
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return f.RoverName->text() == "D   rvik: Detecting"; }, 20s));
    EXPECT_FALSE(f.PageControl->isVisible());
    EXPECT_EQ(f.StatusPanels[1]->text(), "Comms status: Detecting...");
}

TEST_F(ReplayBar, TheBarShowsOnlyWhileReplayingAndMovesNothingOfTheLiveLayout) {
    TWindowUnderTest live;
    EXPECT_EQ(live->Replay, nullptr);
    EXPECT_EQ(live.Form->findChild<QToolBar*>(QStringLiteral("ReplayBar")), nullptr);
    TFakeClock clock;
    const auto replay = PlayedTo(clock, 100ms);
    ASSERT_NE((*replay)->Replay, nullptr);
    EXPECT_TRUE((*replay)->Replay->Bar->isVisible());
    EXPECT_EQ(replay->Form->centralWidget()->geometry(), live.Form->centralWidget()->geometry());
    EXPECT_EQ(replay->Form->width(), live.Form->width());
    EXPECT_EQ(replay->Form->height(), live.Form->height() + (*replay)->Replay->Bar->height());
}

// Accessibility tools knew the arrows by their signs ("<", "|<"), and the slider, the time box
// and the box the speed is typed in by nothing. (The lists are known by their values, as every list
// of the window is, and by their tooltips.)
TEST_F(ReplayBar, AccessibilityToolsReadEachButtonTheSliderAndTheTimeBoxByAName) {
    TFakeClock clock;
    const auto replay = PlayedTo(clock, 100ms);
    QWidget* strip = (*replay)->Replay->PlayBtn->parentWidget();
    QList<QWidget*> controls;
    for (QWidget* widget : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QAbstractButton*>(widget) != nullptr ||
            qobject_cast<QAbstractSlider*>(widget) != nullptr ||
            qobject_cast<QLineEdit*>(widget) != nullptr) {
            controls << widget;
        }
    }
    controls << (*replay)->Replay->SpeedBox->lineEdit();  // where the speed is typed
    EXPECT_EQ(controls.size(), 10);  // 7 buttons, the slider, the time box, the speed's box
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        const QString name =
            QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        EXPECT_TRUE(name.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
            << name.toStdString();
    }
}

// The export runs on a thread of its own (at an hour's end it held the window for seconds):
// the button says so meanwhile and takes no second export.
TEST_F(ReplayBar, TheExportedCsvIsTheRowsOfTheChartsSpanInTheWholeConversion) {
    TFakeClock clock;
    const auto window = PlayedTo(clock, 1700ms);
    TFormProbe& f = **window;
    window->Dialogs.SaveAnswer = Dir.filePath(QStringLiteral("view.csv"));
    QTest::mouseClick(f.Replay->ExportCsvBtn, Qt::LeftButton);
    EXPECT_FALSE(f.Replay->ExportCsvBtn->isEnabled());
    EXPECT_TRUE(f.Replay->ExportCsvBtn->text().endsWith(" %"))
        << f.Replay->ExportCsvBtn->text().toStdString();
    EXPECT_TRUE(f.Replay->ExportCsvBtn->toolTip().startsWith("Exporting telemetry... "))
        << f.Replay->ExportCsvBtn->toolTip().toStdString();
    f.Replay->ExportCsvBtnClick();
    EXPECT_EQ(window->Dialogs.SaveTitles, QStringList{"Export Telemetry"});
    ASSERT_TRUE(WaitUntil([&] { return f.Replay->ExportCsvBtn->isEnabled(); }, 20s));
    EXPECT_EQ(f.Replay->ExportCsvBtn->text(), "CSV");
    EXPECT_EQ(f.Replay->ExportCsvBtn->toolTip(), "Save the telemetry the charts show as CSV");
    EXPECT_TRUE(window->Dialogs.Messages.empty());

    // The charts span 1 s at 100 ms a division: rows from 0.7 s to 1.7 s, the first at 1.0005,
    // as the conversion without a window writes them.
    const QByteArray exported = FileBytes(window->Dialogs.SaveAnswer);
    const QList<QByteArray> rows = exported.split('\n');
    ASSERT_GT(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith("time_s,"));
    EXPECT_TRUE(rows[1].startsWith("1.000500,")) << rows[1].toStdString();
    EXPECT_TRUE(rows[rows.size() - 2].startsWith("1.698500,"))
        << rows[rows.size() - 2].toStdString();
    EXPECT_EQ(exported, HeadlessRows());

    window->Dialogs.SaveAnswer = Dir.filePath(QStringLiteral("view.png"));
    QTest::mouseClick(f.Replay->ExportPngBtn, Qt::LeftButton);
    QImage picture(window->Dialogs.SaveAnswer);
    EXPECT_EQ(picture.size(), f.PageControl->currentWidget()->size());
    // The picture's dialog used to offer the memo's CSV files, and its suffix.
    EXPECT_EQ(window->Dialogs.SaveFilters,
              (QStringList{"Comma Separated Variables (*.csv) .csv", "PNG pictures (*.png) .png"}));
}

TEST_F(ReplayBar, AnExportThatCannotWriteItsFileSaysWhyInABoxOnceDone) {
    TFakeClock clock;
    const auto window = PlayedTo(clock, 1700ms);
    TFormProbe& f = **window;
    const QString csv = Dir.filePath(QStringLiteral("gone/view.csv"));
    window->Dialogs.SaveAnswer = csv;
    QTest::mouseClick(f.Replay->ExportCsvBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !window->Dialogs.Messages.empty(); }, 20s));
    ASSERT_EQ(window->Dialogs.Messages.size(), 1u);
    const QString text = window->Dialogs.Messages[0].Text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("The telemetry export into \"%1\" stopped: cannot write")
                            .arg(QDir::toNativeSeparators(csv))))
        << text.toStdString();
    EXPECT_TRUE(f.Replay->ExportCsvBtn->isEnabled());
}

// The window closed, or gone, while an export runs: the export stops, nothing is told, and no
// half file is left (the whole one, had it ended first).
TEST_F(ReplayBar, AnExportTheWindowsCloseInterruptsLeavesNoHalfFile) {
    const QByteArray whole = HeadlessRows();
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "destroyed");
        TFakeClock clock;
        auto window = PlayedTo(clock, 1700ms);
        const QString csv = Dir.filePath(QStringLiteral("interrupted.csv"));
        QFile::remove(csv);
        window->Dialogs.SaveAnswer = csv;
        QTest::mouseClick((*window)->Replay->ExportCsvBtn, Qt::LeftButton);
        if (closed) {
            window->Form->close();
            EXPECT_TRUE((*window)->Replay->ExportCsvBtn->isEnabled());
            QCoreApplication::processEvents();  // a finish queued before the close
            EXPECT_TRUE(window->Dialogs.Messages.empty());
        }
        window.reset();
        if (QFile::exists(csv)) {
            EXPECT_EQ(FileBytes(csv), whole);
        }
    }
}

// File > Record Session... once took the session being replayed and emptied it as it played;
// the exports would write over it too. Refused, whatever name leads to it.
TEST_F(ReplayBar, NoRecordingOrExportWritesOverTheSessionBeingReplayed) {
    TFakeClock clock;
    const auto window = PlayedTo(clock, 1700ms);
    TFormProbe& f = **window;
    const QByteArray before = FileBytes(Path());
    const QString link = Dir.filePath(QStringLiteral("link.session"));
    ASSERT_TRUE(QFile::link(Path(), link));
    const struct {
        const char* What;
        std::function<void()> Choose;
        const char* Message;
    } cases[] = {
        {"Record Session", [&] { f.FileRecordSession->trigger(); },
         "Cannot record the session in \"%1\": it is the file being replayed (\"%2\"): choose "
         "another"},
        {"Record Telemetry", [&] { f.FileRecordTelemetry->trigger(); },
         "Cannot record the telemetry in \"%1\": it is the file being replayed (\"%2\"): "
         "choose another"},
        {"CSV", [&] { QTest::mouseClick(f.Replay->ExportCsvBtn, Qt::LeftButton); },
         "Cannot export the telemetry into \"%1\": it is the file being replayed (\"%2\"): "
         "choose another."},
        {"PNG", [&] { QTest::mouseClick(f.Replay->ExportPngBtn, Qt::LeftButton); },
         "Cannot write the picture \"%1\": it is the file being replayed (\"%2\"): choose "
         "another."},
    };
    for (const auto& c : cases) {
        for (const QString& name : {Path(), link}) {
            SCOPED_TRACE(::testing::Message() << c.What << " " << name.toStdString());
            window->Dialogs.Messages.clear();
            window->Dialogs.SaveAnswer = name;
            c.Choose();
            ASSERT_EQ(window->Dialogs.Messages.size(), 1u);
            EXPECT_EQ(window->Dialogs.Messages[0].Text,
                      QString::fromLatin1(c.Message).arg(QDir::toNativeSeparators(name),
                                                         QDir::toNativeSeparators(Path())));
            EXPECT_FALSE(f.FileStopRecording->isEnabled());
            EXPECT_FALSE(f.FileStopTelemetry->isEnabled());
            EXPECT_TRUE(f.Replay->ExportCsvBtn->isEnabled());
            EXPECT_EQ(FileBytes(Path()), before);
        }
    }
}

}  // namespace
