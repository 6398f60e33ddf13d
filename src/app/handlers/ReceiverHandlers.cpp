/*
 * Connects the receiver's widgets with the station in both directions. The message list and the
 * two boxes set what the comms graph draws, while the rover model's signals write the amplitude
 * and frequency labels.
 */
#include "app/handlers/ReceiverHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "app/window/FormWidgets.h"
#include "station/GroundStation.h"

TReceiverHandlers::TReceiverHandlers(const TFormContext& context, const TLeftColumnWidgets& left,
                                     const TCommsPageWidgets& comms)
    : C(context), Left(left), Comms(comms) {
    const TCommsPageWidgets& w = Comms;
    TRoverModel& rover = C.Station.Rover;
    TAcquisition& acquisition = C.Station.Acquisition;
    connect(w.CommsGridCheckBox, &QCheckBox::toggled, this,
            &TReceiverHandlers::CommsGridCheckBoxClick);
    connect(w.CommsGraphCheckBox, &QCheckBox::toggled, this,
            &TReceiverHandlers::CommsGraphCheckBoxClick);
    // The message list's choice is what the graph's first trace shows, however it was made.
    connect(Left.MessageComboBox, &QComboBox::currentIndexChanged, &acquisition,
            &TAcquisition::SetCommsMessage);
    // The signals tell only of later changes, so the widgets' present state is handed over once
    // here.
    acquisition.SetCommsMessage(Left.MessageComboBox->currentIndex());
    acquisition.SetCommsGrid(w.CommsGridCheckBox->isChecked());
    acquisition.SetCommsGraphOn(w.CommsGraphCheckBox->isChecked());

    QLabel* const amplitudes[2] = {w.CommsA1Label, w.CommsA2Label};
    // Channels count from 1, the array from 0: channel 2 writes amplitudes[1], and a channel
    // outside 1 and 2 would run off the array. The array is copied into the lambda, which outlives
    // the constructor.
    connect(&rover, &TRoverModel::ChannelUpdated, this, [this, amplitudes](int channel) {
        amplitudes[channel - 1]->setText(
            QString::asprintf("%hd", C.Station.Rover.Channel(channel).Amplitude));
    });
    QLabel* const frequencies[2] = {w.Commsf1Label, w.Commsf2Label};
    // Once the telemetry is forgotten the labels return to 0 rather than keep old readings.
    connect(&rover, &TRoverModel::TelemetryForgotten, this, [amplitudes, frequencies] {
        for (QLabel* label : {amplitudes[0], amplitudes[1], frequencies[0], frequencies[1]}) {
            label->setText(QStringLiteral("0"));
        }
    });
    connect(&rover, &TRoverModel::FrequencyReported, this,
            [frequencies](int channel, int16_t value) {
                frequencies[channel - 1]->setText(QString::number(value));
            });
}

void TReceiverHandlers::CommsGridCheckBoxClick() {
    // The setting goes first, so that the redraw already uses it.
    C.Station.Acquisition.SetCommsGrid(Comms.CommsGridCheckBox->isChecked());
    C.Station.Acquisition.RedrawCommsGraph();
}

void TReceiverHandlers::CommsGraphCheckBoxClick() {
    C.Station.Acquisition.SetCommsGraphOn(Comms.CommsGraphCheckBox->isChecked());
    C.Station.Acquisition.RedrawCommsGraph();
}
