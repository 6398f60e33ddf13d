// Receiver telemetry: the two channels' amplitudes and phases, and the comms graph of the
// transmitted against the rebuilt message waves.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "app/DorvikInterfaceForm.h"
#include "graph/MyGraph.h"
#include "protocol/Packet.h"
#include "rover/ReceiverMaths.h"

void TDorvikInterfaceForm::HandleReceiverTelemetry() {
    if (Rx.RxCommand != Code(PacketCommand::ReceiverData)) {
        return;
    }
    const int32_t inPhase = static_cast<int8_t>(Rx.RxParameter2);
    const int32_t quadrature = static_cast<int8_t>(Rx.RxParameter3);
    if (Rx.RxParameter1 == 1) {
        InPhase1 = inPhase;
        Quadrature1 = quadrature;
        const TChannelEstimate estimate = EstimateChannel(InPhase1, Quadrature1, Frequency1);
        Amplitude1 = estimate.Amplitude;
        Phase1 = estimate.Phase;
        CommsA1Label->setText(QString::asprintf("%hd", Amplitude1));
    } else if (Rx.RxParameter1 == 2) {
        InPhase2 = inPhase;
        Quadrature2 = quadrature;
        const TChannelEstimate estimate = EstimateChannel(InPhase2, Quadrature2, Frequency2);
        Amplitude2 = estimate.Amplitude;
        Phase2 = estimate.Phase;
        CommsA2Label->setText(QString::asprintf("%hd", Amplitude2));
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
