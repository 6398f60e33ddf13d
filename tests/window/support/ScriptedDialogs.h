#pragma once

// Answers the window's modal boxes and save dialogs without a person.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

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
    bool Offer(QWidget* parent, const QString& title, const QString& text,
               const QString& action) override {
        ShowMessage(parent, title, text);
        Offers.append(action);
        return OfferAnswer;
    }
    bool ExecuteSave(QWidget*, TSaveDialog& dialog) override {
        SaveTitles.append(dialog.Title);
        SaveFilters.append(dialog.Filter + QStringLiteral(" .") + dialog.DefaultExt);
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
    bool AskText(QWidget*, const QString& title, const QString& label, QString& text) override {
        Asked.push_back({title, label, text});
        if (!TextAnswer) {
            return false;
        }
        text = *TextAnswer;
        return true;
    }
    bool ExecuteAddress(QWidget*, TAddressDialog& dialog) override {
        AddressesAsked.push_back(dialog);
        if (!AddressAnswer) {
            return false;
        }
        dialog.Kind = AddressAnswer->Kind;
        dialog.Host = AddressAnswer->Host;
        dialog.Port = AddressAnswer->Port;
        return true;
    }
    void ShowModal(QDialog&) override { ++ModalCount; }

    std::vector<Message> Messages;
    std::function<void()> OnMessage;  // runs inside the "modal" box, e.g. to close the window
    QStringList Offers;               // the action each offer's box offered
    bool OfferAnswer = false;         // the operator chooses the action offered; false: Cancel
    QString SaveAnswer;               // the file the operator picks; empty: cancel
    std::function<void()> OnSave;     // runs once the file is picked, before it is written
    QStringList SaveTitles;
    QStringList SaveFilters;  // each save dialog's filter and default suffix
    QString OpenAnswer;       // the file the operator opens; empty: cancel
    QStringList OpenTitles;
    struct Question {
        QString Title;
        QString Label;
        QString Offered;
    };
    std::vector<Question> Asked;
    std::optional<QString> TextAnswer;  // what the operator types; none: cancel
    int ModalCount = 0;
    struct Address {
        QString Kind;
        QString Host;
        int Port = 0;
    };
    std::optional<Address> AddressAnswer;        // what the operator enters; none: cancel
    std::vector<TAddressDialog> AddressesAsked;  // each address dialog as it was shown
};
