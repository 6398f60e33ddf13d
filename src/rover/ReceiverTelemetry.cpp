// Receiver telemetry: the two channels' amplitudes and phases, and the comms graph of the
// transmitted against the rebuilt message waves.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "app/DorvikInterfaceForm.h"
#include "graph/MyGraph.h"
#include "protocol/Packet.h"
#include "rover/ReceiverMaths.h"

namespace {
// One receiver channel's fields of the window.
struct TChannelFields {
    int32_t& InPhase;
    int32_t& Quadrature;
    int16_t& Amplitude;
    double& Phase;
    int16_t Frequency;
    QLabel* AmplitudeLabel;
};

void UpdateChannel(const TChannelFields& channel, int32_t inPhase, int32_t quadrature) {
    channel.InPhase = inPhase;
    channel.Quadrature = quadrature;
    const TChannelEstimate estimate = EstimateChannel(inPhase, quadrature, channel.Frequency);
    channel.Amplitude = estimate.Amplitude;
    channel.Phase = estimate.Phase;
    channel.AmplitudeLabel->setText(QString::asprintf("%hd", channel.Amplitude));
}
}  // namespace

void TDorvikInterfaceForm::HandleReceiverTelemetry() {
    if (Rx.RxCommand != Code(PacketCommand::ReceiverData)) {
        return;
    }
    const int32_t inPhase = static_cast<int8_t>(Rx.RxParameter2);
    const int32_t quadrature = static_cast<int8_t>(Rx.RxParameter3);
    if (Rx.RxParameter1 == 1) {
        UpdateChannel({InPhase1, Quadrature1, Amplitude1, Phase1, Frequency1, CommsA1Label},
                      inPhase, quadrature);
    } else if (Rx.RxParameter1 == 2) {
        UpdateChannel({InPhase2, Quadrature2, Amplitude2, Phase2, Frequency2, CommsA2Label},
                      inPhase, quadrature);
    }
    RedrawCommsGraph();
}

// Rebuilds the whole frame from the stored channel values; always 251 pairs, so with a
// smaller point count the ring keeps the last ones and the picture is rotated.
void TDorvikInterfaceForm::RedrawCommsGraph() {
    if (!CommsGraphCheckBox->isChecked()) {
        return;
    }
    const auto frame =
        SynthesizeCommsFrame(MessageComboBox->currentIndex(), {Frequency1, Amplitude1, Phase1},
                             {Frequency2, Amplitude2, Phase2});
    for (const TCommsPair& pair : frame) {
        CommsGraph->PutTrace1Sample(pair.Message);
        CommsGraph->PutTrace2Sample(pair.Received);
    }
    CommsGraph->DrawFrame(0, CommsGridCheckBox->isChecked());
}

void TDorvikInterfaceForm::CommsGridCheckBoxClick() {
    RedrawCommsGraph();
}

void TDorvikInterfaceForm::CommsGraphCheckBoxClick() {
    RedrawCommsGraph();
}
