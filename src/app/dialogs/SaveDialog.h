#pragma once

#include <QString>

// The settings of a file dialog: the window's save dialog, shared by the dump and the
// acquisition save, and the dialogs of the recordings and coefficient sets.
struct TSaveDialog {
    QString Title;
    QString FileName;  // in: the proposed name; out: the chosen file
    QString DefaultExt = QStringLiteral("csv");
    QString Filter = QStringLiteral("Comma Separated Variables (*.csv)");
};
