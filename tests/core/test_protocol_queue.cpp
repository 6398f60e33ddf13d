// The transmit queue: pushing with the running checksum, the full buffer, and partial writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "protocol/TransmitQueue.h"

namespace {

// Exercises the queue through its public buffer and length: Push appends bytes and folds them into
// the checksum, and DropWritten closes the gap after a write. Tests compare what is still queued,
// and what was taken, with a separate record of the bytes pushed. The last test mixes pushes and
// short writes to show that no byte is lost, repeated or reordered.
std::vector<uint8_t> Queued(const TTransmitQueue& queue) {
    return {queue.TxBuffer, queue.TxBuffer + queue.TxLength};
}

// Plays a port that accepts at most `accept` bytes per write, the way WriteQueued uses it.
std::vector<uint8_t> WriteSome(TTransmitQueue& queue, uint32_t accept) {
    const uint32_t queued = queue.TxLength;
    const uint32_t written = std::min(accept, queued);
    // Copied before DropWritten, which moves the tail over these bytes.
    std::vector<uint8_t> sent(queue.TxBuffer, queue.TxBuffer + written);
    // The length is lowered first and DropWritten then gets the number of bytes gone: with 10
    // queued and 3 accepted, TxLength becomes 7 and the argument is 3.
    queue.TxLength -= written;
    queue.DropWritten(queued - queue.TxLength);
    return sent;
}

}  // namespace

TEST(TransmitQueue, PushFoldsEachByteIntoTheChecksumUntilTheBufferIsFull) {
    TTransmitQueue queue;
    for (uint32_t i = 0; i < TTransmitQueue::Capacity; ++i) {
        ASSERT_TRUE(queue.Push(static_cast<uint8_t>(i)));
    }
    const uint8_t checksum = queue.TxChecksum;
    EXPECT_FALSE(queue.Push(0xFF));
    EXPECT_EQ(queue.TxLength, TTransmitQueue::Capacity);
    EXPECT_EQ(queue.TxChecksum, checksum) << "a dropped byte is not in the checksum";
    EXPECT_EQ(queue.TxBuffer[99], 99);
}

TEST(TransmitQueue, PartialWriteMovesTheUnsentTailToTheFront) {
    struct Case {
        uint32_t Queued;
        uint32_t Written;
    };
    // {10, 0} must move nothing and {10, 10} must leave the queue empty. {100, 1} moves 99 bytes
    // by one place, so source and destination overlap almost entirely.
    const Case cases[] = {{10, 0}, {10, 3}, {10, 10}, {100, 1}, {100, 99}, {100, 100}, {5, 4}};
    for (const auto& [queuedCount, written] : cases) {
        TTransmitQueue queue;
        std::vector<uint8_t> pushed;
        for (uint32_t i = 0; i < queuedCount; ++i) {
            pushed.push_back(static_cast<uint8_t>(0xA0 + i));
            queue.Push(pushed.back());
        }
        const std::vector<uint8_t> sent = WriteSome(queue, written);
        EXPECT_EQ(sent, std::vector<uint8_t>(pushed.begin(), pushed.begin() + written));
        EXPECT_EQ(Queued(queue), std::vector<uint8_t>(pushed.begin() + written, pushed.end()))
            << queuedCount << " queued, " << written << " written";
    }
}

TEST(TransmitQueue, BytesGoOutOnceAndInOrderThroughAnySequenceOfPartialWrites) {
    // Packets are queued between writes that take 0..7 bytes; every byte pushed must reach
    // the wire exactly once, in order.
    TTransmitQueue queue;
    std::vector<uint8_t> pushed;
    std::vector<uint8_t> wire;
    uint8_t next = 0;
    for (int round = 0; round < 200; ++round) {
        // The length check keeps a refused byte out of `pushed`, which would otherwise differ from
        // the wire. It matters because eight rounds push up to 40 bytes but take at most 28.
        for (int i = 0; i < 5 && queue.TxLength < TTransmitQueue::Capacity; ++i) {
            queue.Push(next);
            pushed.push_back(next++);
        }
        const std::vector<uint8_t> sent = WriteSome(queue, static_cast<uint32_t>(round % 8));
        wire.insert(wire.end(), sent.begin(), sent.end());
    }
    // Drains the backlog, since the rounds can end with bytes still queued.
    while (queue.TxLength > 0) {
        const std::vector<uint8_t> sent = WriteSome(queue, 3);
        wire.insert(wire.end(), sent.begin(), sent.end());
    }
    EXPECT_EQ(wire, pushed);
}
