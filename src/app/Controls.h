#pragma once

// Small controls the layout needs beyond Qt's own.

#include <QGroupBox>
#include <QLabel>

class QRadioButton;

// A label that reports double clicks (the title's "o").
class TDblClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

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
