/*
 * Ties a session writer to the packet link for the length of one recording: the link's signals
 * feed the writer, and each successful start replaces it with a new one.
 */
#include "recording/SessionRecording.h"

#include "protocol/PacketLink.h"

TSessionRecording::TSessionRecording(TPacketLink& link, QObject* parent)
    : QObject(parent), Link(link) {}

bool TSessionRecording::Start(const QString& path, QString& reason) {
    auto writer = std::make_unique<TSessionWriter>();
    if (!writer->Open(path, reason)) {
        return false;
    }
    Stop();
    Writer = std::move(writer);
    Origin = Writer->Started();
    TSessionWriter* recording = Writer.get();
    // The writer is the context object of both connections, so destroying it in Stop drops them
    // and the captured pointer is not used afterwards.
    connect(&Link, &TPacketLink::BytesRead, recording,
            [recording](QByteArrayView bytes) { recording->Record(TSessionDirection::Rx, bytes); });
    connect(&Link, &TPacketLink::BytesWritten, recording,
            [recording](QByteArrayView bytes) { recording->Record(TSessionDirection::Tx, bytes); });
    connect(recording, &TSessionWriter::Stopped, this, &TSessionRecording::Stopped);
    return true;
}

void TSessionRecording::Stop() {
    if (Writer) {
        Writer->Close();
        Writer.reset();
    }
}

void TSessionRecording::Mark(const QString& note) {
    if (Writer) {
        Writer->Mark(note);
    }
}
