// libFuzzer target: arbitrary byte streams through the receive window, the dispatch by page
// and every reply and telemetry handler of the real main window (offscreen).
//
// Input: byte 0 chooses the page (0 Control, 1 Comms, 2 Packets) and the display options;
// the rest is the stream as it would arrive from the radio link.

#include <QApplication>
#include <QCheckBox>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/Dialogs.h"
#include "app/DorvikInterfaceForm.h"

namespace {

class TSilentDialogs : public TDialogs {
public:
    void ShowMessage(QWidget*, const QString&, const QString&) override {}
    bool ExecuteSave(QWidget*, TSaveDialog&) override { return false; }
    void ShowModal(QDialog&) override {}
};

TSilentDialogs Dialogs;
std::unique_ptr<QApplication> App;
std::unique_ptr<TDorvikInterfaceForm> Form;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App = std::make_unique<QApplication>(*argc, *argv);
    TFormOptions options;
    options.Dialogs = &Dialogs;
    Form = std::make_unique<TDorvikInterfaceForm>(options);
    Form->ReceiveTimer->stop();  // the stream comes from the input, not from a port
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    TDorvikInterfaceForm& form = *Form;
    const uint8_t setup = data[0];
    const int page = setup % 3;
    form.RoverDetected = (setup & 0x04) != 0;
    form.SynchronousMode = (setup & 0x08) != 0;
    form.CommsGraphCheckBox->setChecked((setup & 0x10) != 0);
    form.ReceiveEnableCheckBox->setChecked((setup & 0x20) != 0);

    for (size_t i = 1; i < size; ++i) {
        form.Rx.Slide(data[i]);
        form.RxStatus = form.Rx.Test();
        if (form.RxStatus != 0) {
            form.DispatchPacket(page);
        }
    }
    // Keep memory flat across runs: the log grows by design, the transmit queue fills up.
    form.ClearCommsBtnClick();
    form.Tx.TxLength = 0;
    return 0;
}
