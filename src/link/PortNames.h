#pragma once

// The candidate port list: "Auto" first, then every port found, each once.

#include <QString>
#include <QStringList>

class TPortNames {
public:
    // Empties the list; `sorted` keeps the found names in text order, otherwise in the
    // order added. Either way "Auto" stays at entry 0.
    void Reset(bool sorted);
    void Add(const QString& name);  // ignored when already listed
    int Count() const { return Names.size(); }
    const QString& operator[](int i) const { return Names[i]; }

private:
    QStringList Names;
    bool Sorted = true;
};
