/*
 * Keeps names unique behind entry 0. Reset must run before a sorted Add, which searches from entry
 * 1 and so needs "Auto" in place.
 */
#include "link/PortNames.h"

#include <algorithm>

namespace {
const QString AutoName = QStringLiteral("Auto");
}

void TPortNames::Reset(bool sorted) {
    Names = QStringList{AutoName};
    Sorted = sorted;
}

void TPortNames::Add(const QString& name) {
    if (Names.contains(name)) {
        return;
    }
    if (!Sorted) {
        Names.append(name);
        return;
    }
    const auto at = std::lower_bound(Names.begin() + 1, Names.end(), name);
    Names.insert(at, name);
}
