#pragma once

#include <QLabel>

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
