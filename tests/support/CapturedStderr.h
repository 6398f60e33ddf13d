#pragma once

// Standard error of this process, caught in a temporary file for as long as the object lives.

#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>

class TCapturedStderr {
public:
    TCapturedStderr() {
        File.open();
        std::fflush(stderr);
        Saved = ::dup(2);
        ::dup2(File.handle(), 2);
    }
    ~TCapturedStderr() { Restore(); }
    TCapturedStderr(const TCapturedStderr&) = delete;
    TCapturedStderr& operator=(const TCapturedStderr&) = delete;

    // Everything written so far.
    QByteArray Text() {
        std::fflush(stderr);
        QFile written(File.fileName());
        written.open(QIODevice::ReadOnly);
        return written.readAll();
    }

private:
    void Restore() {
        if (Saved >= 0) {
            std::fflush(stderr);
            ::dup2(Saved, 2);
            ::close(Saved);
            Saved = -1;
        }
    }

    QTemporaryFile File;
    int Saved = -1;
};
