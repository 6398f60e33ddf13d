#pragma once

// Answers the window's modal boxes and save dialogs without a person.

#include <QString>
#include <QStringList>
#include <functional>

#include "app/dialogs/Dialogs.h"

class TScriptedDialogs : public TDialogs {
public:
    struct Message {
        QString Title;
        QString Text;
    };

    void ShowMessage(QWidget*, const QString& title, const QString& text) override {
        Messages.push_back({title, text});
        if (OnMessage) {
            OnMessage();
        }
    }
    bool ExecuteSave(QWidget*, TSaveDialog& dialog) override {
        SaveTitles.append(dialog.Title);
        if (SaveAnswer.isEmpty()) {
            return false;
        }
        dialog.FileName = SaveAnswer;
        if (OnSave) {
            OnSave();
        }
        return true;
    }
    bool ExecuteOpen(QWidget*, TSaveDialog& dialog) override {
        OpenTitles.append(dialog.Title);
        if (OpenAnswer.isEmpty()) {
            return false;
        }
        dialog.FileName = OpenAnswer;
        return true;
    }
    void ShowModal(QDialog&) override { ++ModalCount; }

    std::vector<Message> Messages;
    std::function<void()> OnMessage;  // runs inside the "modal" box, e.g. to close the window
    QString SaveAnswer;               // the file the operator picks; empty: cancel
    std::function<void()> OnSave;     // runs once the file is picked, before it is written
    QStringList SaveTitles;
    QString OpenAnswer;  // the file the operator opens; empty: cancel
    QStringList OpenTitles;
    int ModalCount = 0;
};
