/*
 * Wraps registry handles as TKey objects, each owning one open key and closing it when destroyed.
 * OpenLocalMachineKey gives the first key and OpenSubKey the ones below it, both through OpenKey,
 * which makes an object only for a key that did open. Failures come back as null, an empty list or
 * no value.
 */
#include "link/windows/RegistryKey.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <vector>

namespace {

// The pointer borrows the string's own storage, so it is good only while `text` lives unchanged.
LPCWSTR Wide(const QString& text) {
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

std::unique_ptr<TKey> OpenKey(HKEY parent, const QString& path);

class TRegistryKey : public TKey {
public:
    explicit TRegistryKey(HKEY key) : Key(key) {}
    ~TRegistryKey() override { RegCloseKey(Key); }
    // A copy would close the same handle a second time.
    TRegistryKey(const TRegistryKey&) = delete;
    TRegistryKey& operator=(const TRegistryKey&) = delete;

    std::unique_ptr<TKey> OpenSubKey(const QString& name) const override {
        return OpenKey(Key, name);
    }

    QStringList SubKeyNames() const override {
        DWORD count = 0;
        DWORD longest = 0;
        if (RegQueryInfoKeyW(Key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            return {};
        }
        QStringList names;
        // The reported longest name leaves out the terminating zero, hence one more.
        std::vector<wchar_t> buffer(longest + 1);
        for (DWORD i = 0; i < count; ++i) {
            // Set anew on each pass: the call takes the buffer's size here and overwrites it with
            // the length of the name.
            DWORD length = DWORD(buffer.size());
            if (RegEnumKeyExW(Key, i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
                ERROR_SUCCESS) {
                names << QString::fromWCharArray(buffer.data(), int(length));
            }
        }
        return names;
    }

    bool HasValue(const QString& name) const override {
        return RegQueryValueExW(Key, Wide(name), nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    }

    std::optional<QString> ReadString(const QString& name) const override {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(Key, Wide(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return std::nullopt;
        }
        // The size is in bytes: "COM3" with its zero takes 10, giving 10 / 2 + 1 = 6 characters.
        // The extra one stays zero and ends the text even when the value was stored without a
        // terminator.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(Key, Wide(name), nullptr, &type,
                             reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        return QString::fromWCharArray(buffer.data());  // up to the terminating zero
    }

private:
    HKEY Key;
};

std::unique_ptr<TKey> OpenKey(HKEY parent, const QString& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, Wide(path), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<TRegistryKey>(key);
}

}  // namespace

std::unique_ptr<TKey> OpenLocalMachineKey(const QString& path) {
    return OpenKey(HKEY_LOCAL_MACHINE, path);
}
#endif
