#pragma once

#include <QGroupBox>
#include <QList>

class QRadioButton;

// A captioned group of radio buttons laid out side by side; the index is the value.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int ItemIndex() const;  // -1 when none is checked
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const;

private:
    QList<QRadioButton*> Items;
};
