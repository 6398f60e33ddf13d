#pragma once

// The replay bar's export of the charts' telemetry as CSV, converted on a thread of its own
// (TConversionThread) so that the window stays free however far into the session the export
// reaches. While it runs the CSV button is disabled and says how far it is ("42 %", and its
// tooltip "Exporting telemetry... 42 %"); a second export waits for the button. The window's close
// stops it, leaving no half file. Its error comes in a box once it is done.

#include <QObject>
#include <QString>
#include <chrono>

#include "app/handlers/FormContext.h"
#include "station/ConversionThread.h"

class QPushButton;
class QTimer;

class TReplayCsvExport : public QObject {
    Q_OBJECT
public:
    TReplayCsvExport(const TFormContext& context, QPushButton& button, QObject* parent = nullptr);

    // Starts writing the telemetry rows of `window` of the session file `session` into `csv`;
    // false, and nothing started, while an export runs.
    bool Start(const QString& session, const QString& csv, const TReplayWindow& window);
    bool IsRunning() const { return Conversion.IsRunning(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowProgress();
    void Finish(const TConversionResult& result);
    void ShowIdle();

    TFormContext C;
    QPushButton& Button;
    QString IdleText;
    QString IdleTip;
    int IdleMinimumWidth = 0;
    QString Csv;                       // the file being written
    std::chrono::microseconds End{0};  // the recorded time the export plays to
    TConversionThread Conversion;
    QTimer* Progress;
};
