/*
 * Walks a tree of keys by recursion and adds each port name found to the list, which drops
 * duplicates. It sees keys only through TKey, so it does not depend on the Windows registry calls.
 */
#include "link/RegistryWalk.h"

#include "link/KeyTree.h"
#include "link/PortNames.h"

const QString FtdiBusKeyPath = QStringLiteral("SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS");

namespace {
const QString PortNameValue = QStringLiteral("PortName");
}

void SearchFtdiBus(const TKey* ftdiBus, TPortNames& names) {
    if (ftdiBus == nullptr) {
        return;
    }
    for (const QString& name : ftdiBus->SubKeyNames()) {
        SearchKey(*ftdiBus, name, names);
    }
}

void SearchKey(const TKey& parent, const QString& name, TPortNames& names) {
    const std::unique_ptr<TKey> key = parent.OpenSubKey(name);
    if (!key) {
        return;
    }
    if (key->HasValue(PortNameValue)) {
        if (const std::optional<QString> port = key->ReadString(PortNameValue)) {
            names.Add(*port);
        }
        // A key that has the value ends the descent, even if the value cannot be read as a string.
        return;
    }
    for (const QString& subName : key->SubKeyNames()) {
        SearchKey(*key, subName, names);
    }
}
