/*
 * Gives a pseudo-terminal's slave a symbolic link as its name, from construction to hang-up; a
 * failure in the setup aborts the test program.
 */
#include "Pty.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

TPtyPeer::TPtyPeer() : TPtyPeer(QString()) {}

TPtyPeer::TPtyPeer(const QString& link)
    : Link(link.isEmpty() ? Folder.filePath(QStringLiteral("rover")) : link) {
    if (!Opened()) {
        std::perror("openpty");
        std::abort();
    }
    if (!Folder.isValid() || !QFile::link(QString::fromStdString(SlaveName()), Link)) {
        std::fprintf(stderr, "cannot link %s to %s\n", qPrintable(Link), SlaveName().c_str());
        std::abort();
    }
}

TPtyPeer::~TPtyPeer() {
    HangUp();
}

void TPtyPeer::HangUp() {
    // Only a link that still leads here: a later peer may have taken the name.
    if (Opened() && QFile::symLinkTarget(Link) == QString::fromStdString(SlaveName())) {
        // The link goes first, while the terminal still holds its number, so that the name does
        // not outlast it.
        QFile::remove(Link);
    }
    TPseudoTerminal::HangUp();
}

bool PumpEventsFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // The clock ends the wait; the doubled timeout only keeps WaitUntil from giving up first.
    return WaitUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration * 2);
}
