/*
 * Builds and shows a form whose dialogs are the scripted ones, whatever the caller's options held
 * for them.
 */
#pragma once

// A real main window, offscreen, with scripted dialogs.

#include <memory>

#include "ScriptedDialogs.h"
#include "app/DorvikInterfaceForm.h"

struct TWindowUnderTest {
    explicit TWindowUnderTest(TFormOptions options = {}) {
        options.Dialogs = &Dialogs;
        Form = std::make_unique<TDorvikInterfaceForm>(options);
        Form->show();
    }
    TDorvikInterfaceForm& operator*() { return *Form; }
    TDorvikInterfaceForm* operator->() { return Form.get(); }
    const TDorvikInterfaceForm* operator->() const { return Form.get(); }

    // Declared before Form so that it is destroyed after it: the form's options point here.
    TScriptedDialogs Dialogs;
    std::unique_ptr<TDorvikInterfaceForm> Form;
};
