// libFuzzer target: arbitrary byte streams through the receive window, the dispatch by page
// and every reply and telemetry handler of the real main window (offscreen), with the window's
// settings (page, detection, acquisition, graph scales and triggers, packet log) taken from
// the first bytes of the input (FuzzInput.h).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "app/Controls.h"
#include "app/Dialogs.h"
#include "app/DorvikInterfaceForm.h"

namespace {

// No person: boxes are dismissed, the save dialog picks the fuzzer's own scratch file.
class TFuzzDialogs : public TDialogs {
public:
    void ShowMessage(QWidget*, const QString&, const QString&) override {}
    bool ExecuteSave(QWidget*, TSaveDialog& dialog) override {
        dialog.FileName = SavePath;
        return true;
    }
    void ShowModal(QDialog&) override {}

    QString SavePath;
};

TFuzzDialogs Dialogs;
std::string ScratchFolder;
// Made once and never destroyed: the fuzzer ends the process with exit(), when Qt's own global
// state may already be gone, so tearing the window and the application down then would crash.
TDorvikInterfaceForm* Form = nullptr;

// Picks entry `index` (taken modulo the list's size) and applies it as the operator's choice.
void Choose(TDorvikInterfaceForm& form, QComboBox* list, int index,
            void (TDorvikInterfaceForm::*handler)()) {
    list->setCurrentIndex(index % list->count());
    (form.*handler)();
}

void Apply(TDorvikInterfaceForm& form, const TFuzzSetup& s) {
    form.PageControl->setCurrentIndex(s.Page);
    form.RoverDetected = s.RoverDetected;
    form.SynchronousMode = s.Synchronous;
    form.CommsGraphCheckBox->setChecked(s.CommsGraph);
    form.ReceiveEnableCheckBox->setChecked(s.LogPackets);
    form.TriggerRadioGroup->SetItemIndex(s.Roll ? 1 : 0);
    for (QCheckBox* grid :
         {form.VelocityGridCheckBox, form.PositionGridCheckBox, form.CommsGridCheckBox}) {
        grid->setChecked(s.Grids);
    }
    using F = TDorvikInterfaceForm;
    Choose(form, form.VelocityXScaleComboBox, s.TimeScale[0], &F::VelocityXScaleComboBoxChange);
    Choose(form, form.PositionXScaleComboBox, s.TimeScale[1], &F::PositionXScaleComboBoxChange);
    Choose(form, form.CommsXScaleComboBox, s.TimeScale[2], &F::CommsXScaleComboBoxChange);
    Choose(form, form.RefVelocityScaleComboBox, s.ValueScale, &F::RefVelocityScaleComboBoxChange);
    Choose(form, form.VelocityScaleComboBox, s.ValueScale, &F::VelocityScaleComboBoxChange);
    Choose(form, form.RefPositionScaleComboBox, s.ValueScale, &F::RefPositionScaleComboBoxChange);
    Choose(form, form.PositionScaleComboBox, s.ValueScale, &F::PositionScaleComboBoxChange);
    form.MessageComboBox->setCurrentIndex(s.Message);
    form.ControlModeComboBox->setCurrentIndex(s.ControlMode);
    form.ShowControlModePanel();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    char folder[] = "/tmp/dorvik-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    ScratchFolder = folder;
    std::atexit([] { std::filesystem::remove_all(ScratchFolder); });
    Dialogs.SavePath = QString::fromStdString(ScratchFolder + "/dump.csv");
    TFormOptions options;
    options.Dialogs = &Dialogs;
    options.ShowPacketsTab = true;
    Form = new TDorvikInterfaceForm(options);
    Form->ReceiveTimer->stop();  // the stream comes from the input, not from a port
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < TFuzzSetup::Size) {
        return 0;
    }
    TDorvikInterfaceForm& form = *Form;
    const TFuzzSetup setup = TFuzzSetup::Decode(data);
    Apply(form, setup);

    for (size_t i = TFuzzSetup::Size; i < size; ++i) {
        form.Rx.Slide(data[i]);
        form.RxStatus = form.Rx.Test();
        if (form.RxStatus != 0) {
            form.DispatchPacket(setup.Page);
        }
    }
    if (setup.DumpLog) {
        form.DumpBtnClick();  // shows the pending rows in the list, then writes them all
    }
    // Keep memory flat across runs: the log grows by design, the transmit queue fills up.
    form.ClearCommsBtnClick();
    form.Tx.TxLength = 0;
    return 0;
}
