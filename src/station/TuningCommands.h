#pragma once

// The motor fit and the predictions without a window:
//   dorvik --headless --fit FILE... --profile FILE --model OUT   (sessions or runs files)
//   dorvik --headless --predict SET --model MODEL --profile FILE
// Both return the program's exit code: 0 when done, 1 with one line on standard error when
// they cannot (a file that cannot be read or written, runs that support no model, a model
// too poor to predict with).

#include <QString>
#include <QStringList>

// Fits a model to the runs of `files`, each a runs file (as the Runs window saves them) or a
// recorded session, and writes it to `modelFile`; tells on standard error how many runs it
// used and the fit's error.
int FitModelFromFiles(const QStringList& files, const QString& profileFile,
                      const QString& modelFile);

// Prints the predicted step figures of the coefficient set file `setFile` on standard output,
// in the window's text form ("Step: 4000" ... "Error: 4").
int PredictSetFigures(const QString& setFile, const QString& modelFile, const QString& profileFile);
