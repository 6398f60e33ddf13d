/*
 * Builds and shows a main window whose dialogs are answered by a script, with a probe for reaching
 * inside. The declaration order matters: the probe is destroyed first, then the form it refers to,
 * and last the dialogs whose address the form was given.
 */
#pragma once

// A real main window, offscreen, with scripted dialogs, seen through its probe.

#include <memory>

#include "FormProbe.h"
#include "ScriptedDialogs.h"

struct TWindowUnderTest {
    explicit TWindowUnderTest(TFormOptions options = {}) {
        options.Dialogs = &Dialogs;
        Form = std::make_unique<TDorvikInterfaceForm>(options);
        Probe = std::make_unique<TFormProbe>(*Form);
        Form->show();
    }
    TFormProbe& operator*() { return *Probe; }
    TFormProbe* operator->() { return Probe.get(); }
    const TFormProbe* operator->() const { return Probe.get(); }

    TScriptedDialogs Dialogs;
    std::unique_ptr<TDorvikInterfaceForm> Form;
    std::unique_ptr<TFormProbe> Probe;
};
