#pragma once

// The system registry as a key tree (Windows only).

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <memory>

#include "link/KeyTree.h"

// The existing key `path` below HKEY_LOCAL_MACHINE, opened for reading; null when it cannot be.
std::unique_ptr<TKey> OpenLocalMachineKey(const QString& path);
#endif
