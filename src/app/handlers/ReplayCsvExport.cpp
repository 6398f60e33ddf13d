/*
 * Runs one telemetry conversion on its own thread and uses a button as its progress display. Start
 * hands over the job and then locks the button; a 100 ms timer rewrites the percentage until
 * Finish, or the window's close, puts the idle look back through ShowIdle.
 */
#include "app/handlers/ReplayCsvExport.h"

#include <QDir>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/dialogs/Dialogs.h"
#include "files/QuotedText.h"

TReplayCsvExport::TReplayCsvExport(const TFormContext& context, QPushButton& button,
                                   QObject* parent)
    : QObject(parent),
      C(context),
      Button(button),
      IdleText(button.text()),
      IdleTip(button.toolTip()),
      Progress(new QTimer(this)) {
    Progress->setInterval(100);
    connect(Progress, &QTimer::timeout, this, &TReplayCsvExport::ShowProgress);
    connect(&Conversion, &TConversionThread::Finished, this, &TReplayCsvExport::Finish);
    C.Window->installEventFilter(this);
}

bool TReplayCsvExport::Start(const QString& session, const QString& csv,
                             const TReplayWindow& window) {
    // A refused start must return before the lines below: they would save the already widened
    // button's minimum as the idle one.
    if (!Conversion.Start(session, {csv, {}}, window)) {
        return false;
    }
    Csv = csv;
    End = window.To.Time.value_or(std::chrono::microseconds(0));
    Button.setEnabled(false);
    // The button keeps its width as the figure changes: nothing of the bar moves.
    IdleMinimumWidth = Button.minimumWidth();
    Button.setMinimumWidth(Button.width());
    ShowProgress();
    Progress->start();
    return true;
}

// The conversion plays the session from its start: its share of the way to the window's end.
void TReplayCsvExport::ShowProgress() {
    const int64_t end = std::max<int64_t>(End.count(), 1);
    // With End at 20 s and 5 s reached this gives 25. The cap of 99 leaves completion to Finish;
    // the floor of 1 above avoids dividing by zero.
    const int percent = int(std::clamp<int64_t>(Conversion.Reached().count() * 100 / end, 0, 99));
    Button.setText(QStringLiteral("%1 %").arg(percent));
    Button.setToolTip(QStringLiteral("Exporting telemetry... %1 %").arg(percent));
}

void TReplayCsvExport::Finish(const TConversionResult& result) {
    // Restored before the box opens, so the button no longer shows progress behind it.
    ShowIdle();
    if (!result.Error.isEmpty()) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Replay"),
                              QStringLiteral("The telemetry export into %1 stopped: %2.")
                                  .arg(QuotedText(QDir::toNativeSeparators(Csv)), result.Error));
    }
}

void TReplayCsvExport::ShowIdle() {
    Progress->stop();
    Button.setText(IdleText);
    Button.setMinimumWidth(IdleMinimumWidth);
    Button.setToolTip(IdleTip);
    Button.setEnabled(true);
}

// The window's close ends the export: what it began is removed.
bool TReplayCsvExport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == C.Window && event->type() == QEvent::Close && IsRunning()) {
        Conversion.Stop();
        ShowIdle();
    }
    // False lets the window go on to handle the close itself.
    return false;
}
