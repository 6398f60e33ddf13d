/*
 * Builds one radio button per item text, side by side, and reads or sets the choice by its
 * position in Items, which keeps the order of the texts.
 */
#include "app/widgets/RadioGroup.h"

#include <QHBoxLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(objectName() + text);
        Items.append(button);
        row->addWidget(button);
    }
}

int TRadioGroup::ItemIndex() const {
    for (int i = 0; i < Items.size(); ++i) {
        if (Items[i]->isChecked()) {
            return i;
        }
    }
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    // An index out of range, -1 included, leaves the choice as it was.
    if (index >= 0 && index < Items.size()) {
        Items[index]->setChecked(true);
    }
}

QRadioButton* TRadioGroup::Item(int index) const {
    // Null for an index out of range.
    return Items.value(index);
}
