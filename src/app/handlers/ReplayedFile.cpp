/*
 * Words the refusal of an output that is the replayed session itself; without a replay no files
 * are compared.
 */
#include "app/handlers/ReplayedFile.h"

#include <QDir>

#include "files/QuotedText.h"
#include "files/SameFile.h"

QString ReplayedFileRefusal(const QString& chosen, const QString& replayed) {
    if (replayed.isEmpty() || !IsSameFile(chosen, replayed)) {
        return {};
    }
    return QStringLiteral("it is the file being replayed (%1): choose another")
        .arg(QuotedText(QDir::toNativeSeparators(replayed)));
}
