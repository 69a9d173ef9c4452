/*
 * Exercises a byte ring that carries length-prefixed messages, chiefly where the data crosses the
 * end of the storage. A test sizes the ring and its scratch buffer together, may move the start
 * position close to the end, then writes bytes and reads them back through PeekMessage or
 * GetSendData. Looking at the data does not free it: the bytes count as used until AdvanceRead is
 * given their number.
 */
#include "CNetRingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class RingTest : public ::testing::Test
{
protected:
    // The ring hands out pointers into scratch, so scratch must not be resized after Create. A
    // failed ASSERT here leaves only this helper, and the test itself runs on.
    void Make(DWORD size)
    {
        scratch.assign(size, 0);
        ASSERT_TRUE(ring.Create(size, size, scratch.data()));
    }
    // A message of `length` bytes: its length field, then bytes counting up from `first`.
    static std::vector<BYTE> Message(WORD length, BYTE first = 0x10)
    {
        // The length counts its own two bytes, so it must be at least 2 or the next two writes
        // fall outside the vector.
        std::vector<BYTE> m(length);
        m[0] = static_cast<BYTE>(length & 0xFF);
        m[1] = static_cast<BYTE>(length >> 8);
        for (WORD i = 2; i < length; ++i)
            m[i] = static_cast<BYTE>(first + i);
        return m;
    }

    CNetRingBuffer ring;
    std::vector<BYTE> scratch;
};

TEST_F(RingTest, WriteAcrossTheEndWrapsToTheStart)
{
    Make(24000);
    ring.SetPositions(23990);
    // From 23990, ten bytes fill the ring to 24000 and the other ten land at 0 to 9, hence write
    // position 10 after one lap.
    const std::vector<BYTE> message = Message(20);
    ASSERT_TRUE(ring.Write(message.data(), 20));
    EXPECT_EQ(10u, ring.GetWritePos());
    EXPECT_EQ(1u, ring.GetWriteLaps());
    EXPECT_EQ(20u, ring.GetUsed());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(message[10 + i], ring.GetData()[i]) << i;

    bool waiting = true;
    const BYTE* peeked = ring.PeekMessage(&waiting);
    ASSERT_NE(nullptr, peeked);
    EXPECT_EQ(scratch.data(), peeked); // a wrapped message is handed over in the scratch buffer
    EXPECT_EQ(message, std::vector<BYTE>(peeked, peeked + 20));
    ring.AdvanceRead(20);
    EXPECT_EQ(0u, ring.GetUsed());
    EXPECT_EQ(1u, ring.GetReadLaps());
}

TEST_F(RingTest, LengthFieldStraddlingTheEndIsRead)
{
    Make(100);
    ring.SetPositions(99);
    const std::vector<BYTE> message = Message(7);
    ASSERT_TRUE(ring.Write(message.data(), 7));
    EXPECT_EQ(7, ring.GetData()[99]); // low byte last in the ring, high byte first
    bool waiting = true;
    const BYTE* peeked = ring.PeekMessage(&waiting);
    ASSERT_NE(nullptr, peeked);
    EXPECT_FALSE(waiting);
    EXPECT_EQ(message, std::vector<BYTE>(peeked, peeked + 7));
}

TEST_F(RingTest, PartialAndInvalidHeadersAreTold)
{
    Make(1000);
    // Both flags start true, so the false results below prove that the call sets them even on an
    // empty ring.
    bool waiting = true;
    bool invalid = true;
    EXPECT_EQ(nullptr, ring.PeekMessage(&waiting, &invalid));
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(invalid);

    const BYTE three[3] = {10, 0, 5};
    ring.Write(three, 3);
    EXPECT_EQ(nullptr, ring.PeekMessage(&waiting, &invalid));
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(invalid);

    const BYTE rest[2] = {1, 2};
    ring.Write(rest, 2); // 5 of 10 bytes
    EXPECT_EQ(nullptr, ring.PeekMessage(&waiting, &invalid));
    EXPECT_TRUE(waiting);

    struct Case
    {
        BYTE low, high;
    };
    // The bytes are low then high, so 0xE9, 0x03 reads as 0x03E9 = 1001. Such lengths can never
    // become a message, so they are told as invalid and not as waiting.
    for (Case c : {Case{2, 0}, Case{0, 0}, Case{0xE9, 0x03} /* 1001 > size */})
    {
        ring.Reset(0);
        const BYTE header[4] = {c.low, c.high, 1, 1};
        ring.Write(header, 4);
        EXPECT_EQ(nullptr, ring.PeekMessage(&waiting, &invalid));
        EXPECT_FALSE(waiting);
        EXPECT_TRUE(invalid) << int(c.low) << "," << int(c.high);
        EXPECT_EQ(4u, ring.GetUsed()); // nothing consumed
    }
}

TEST_F(RingTest, SendDataComesOutContiguousAcrossTheEnd)
{
    Make(50);
    // Five of the twelve bytes fit before the end at 50 and seven go to the start, yet the caller
    // must get them as one block.
    ring.SetPositions(45);
    const std::vector<BYTE> bytes = Message(12);
    ASSERT_TRUE(ring.Write(bytes.data(), 12));
    DWORD length = 0;
    bool error = true;
    const BYTE* data = ring.GetSendData(&length, &error);
    ASSERT_NE(nullptr, data);
    EXPECT_FALSE(error);
    EXPECT_EQ(bytes, std::vector<BYTE>(data, data + length));

    ring.AdvanceRead(12);
    EXPECT_EQ(nullptr, ring.GetSendData(&length, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(0u, length);
}

TEST_F(RingTest, WritesBeyondTheFreeSpaceAreRefused)
{
    Make(16);
    const std::vector<BYTE> bytes(17, 1);
    // The refused write must store nothing, or the full 16 bytes would not fit next.
    EXPECT_FALSE(ring.Write(bytes.data(), 17));
    EXPECT_TRUE(ring.Write(bytes.data(), 16));
    EXPECT_EQ(0u, ring.GetFree());
    EXPECT_FALSE(ring.Write(bytes.data(), 1));
    EXPECT_FALSE(ring.Create(16, 16, scratch.data())); // only once
}
} // namespace
