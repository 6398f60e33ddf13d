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

// The title: a label whose run of spaces after its first letter is drawn exactly as wide as
// the letter another label puts there, so that the two read as one word. Its text is unchanged.
class TTitleLabel : public QLabel {
    Q_OBJECT
public:
    TTitleLabel(const QString& text, const QString& gapLetter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString GapLetter;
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
