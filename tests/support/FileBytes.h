#pragma once

// Files as the tests write and read them: whole, byte for byte.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole content of `path`; a test failure when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Makes `path` hold exactly `bytes`; a test failure when it cannot be written.
inline void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}
