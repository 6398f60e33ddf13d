#pragma once

// A read-only tree of named keys holding named string values, as the system registry is.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TKey {
public:
    virtual ~TKey() = default;
    // The existing subkey `name`, opened for reading; null when missing or not readable.
    virtual std::unique_ptr<TKey> OpenSubKey(const QString& name) const = 0;
    // The names of the subkeys, in the order the tree lists them.
    virtual QStringList SubKeyNames() const = 0;
    virtual bool HasValue(const QString& name) const = 0;
    // The value as text; nothing when it cannot be read as text.
    virtual std::optional<QString> ReadString(const QString& name) const = 0;
};
