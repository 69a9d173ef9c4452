/*
 * Checks the scrambling pair through its results alone: what Scramble writes, Descramble must turn
 * back into the same bytes, in place or into another buffer. Further tests pin down what each mode
 * depends on, that no state survives from one call to the next, and how odd arguments are
 * answered. Apart from the one literal mode 0 check, results are compared with each other, so a
 * change made alike to both directions could pass the round trip.
 */
#include "NetCrypt.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Gives a repeatable pattern that wraps at a byte: index 36 yields 255 and index 37 yields 6.
std::vector<BYTE> Bytes(int n)
{
    std::vector<BYTE> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>(i * 7 + 3);
    return v;
}

// Every length, also those that are not whole groups of the descrambler's four-byte steps, in place and apart.
TEST(NetCryptTest, EveryModeRoundTrips)
{
    for (int length : {2, 3, 4, 5, 7, 9, 300, 301, 302, 303})
    {
        const std::vector<BYTE> plain = Bytes(length);
        for (int mode : {0, 1, 2})
        {
            for (DWORD key : {0u, 1u, 0xDEADBEEFu})
            {
                std::vector<BYTE> scrambled(plain.size());
                ASSERT_TRUE(Scramble(mode, key, scrambled.data(), plain.data(), length));
                EXPECT_NE(plain, scrambled) << mode;
                // Works on a copy, because the scrambled bytes are needed again for the run into a
                // separate buffer.
                std::vector<BYTE> back = scrambled;
                ASSERT_TRUE(Descramble(mode, key, back.data(), back.data(), length)); // in place
                EXPECT_EQ(plain, back) << "mode " << mode << " key " << key << " length " << length;
                std::vector<BYTE> apart(plain.size());
                ASSERT_TRUE(Descramble(mode, key, apart.data(), scrambled.data(), length));
                EXPECT_EQ(plain, apart) << "mode " << mode << " key " << key << " length " << length;
            }
        }
    }
}

TEST(NetCryptTest, ModeZeroInvertsAndModeTwoDependsOnTheKey)
{
    // Mode 0 flips every bit, so 0x01 becomes 0xFE and 0x02 becomes 0xFD.
    const BYTE in[2] = {0x01, 0x02};
    BYTE out[2] = {};
    Scramble(0, 0, out, in, 2);
    EXPECT_EQ(0xFE, out[0]);
    EXPECT_EQ(0xFD, out[1]);

    const std::vector<BYTE> plain = Bytes(32);
    std::vector<BYTE> a(32), b(32), c(32);
    Scramble(2, 1, a.data(), plain.data(), 32);
    Scramble(2, 2, b.data(), plain.data(), 32);
    Scramble(1, 1, c.data(), plain.data(), 32);
    std::vector<BYTE> d(32);
    Scramble(1, 2, d.data(), plain.data(), 32);
    EXPECT_NE(a, b);
    EXPECT_EQ(c, d); // mode 1 ignores the key
}

TEST(NetCryptTest, RunsAreIndependent)
{
    const std::vector<BYTE> plain = Bytes(40);
    std::vector<BYTE> once(40), again(40), whole(80);
    Scramble(2, 77, once.data(), plain.data(), 40);
    std::vector<BYTE> other = Bytes(13);
    // Source and target are the same buffer here, and the odd length of 13 would leave a partial
    // group behind if state leaked into the next call.
    Scramble(2, 77, other.data(), other.data(), 13); // an unrelated run in between
    Scramble(2, 77, again.data(), plain.data(), 40);
    EXPECT_EQ(once, again);

    // A run of 80 bytes is not two runs of 40: state carries within a run only.
    std::vector<BYTE> doubled(plain);
    doubled.insert(doubled.end(), plain.begin(), plain.end());
    Scramble(2, 77, whole.data(), doubled.data(), 80);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), whole.begin()));
    // The second half has the same plain bytes and key as the first, so a difference can only come
    // from state carried over the first 40 bytes.
    EXPECT_FALSE(std::equal(once.begin(), once.end(), whole.begin() + 40));
}

// A null buffer returns false, while a length of zero or less and an unknown mode return true
// without writing. The final check on buffer[0] covers the in-place calls with lengths 0 and -5.
TEST(NetCryptTest, BadArgumentsAreRefusedOrIgnored)
{
    BYTE buffer[4] = {1, 2, 3, 4};
    EXPECT_FALSE(Scramble(1, 0, nullptr, buffer, 4));
    EXPECT_FALSE(Descramble(1, 0, buffer, nullptr, 4));
    EXPECT_TRUE(Scramble(1, 0, buffer, buffer, 0));
    EXPECT_TRUE(Scramble(1, 0, buffer, buffer, -5));
    // The nines are a marker: out[0] still being 9 shows that nothing was written.
    BYTE out[4] = {9, 9, 9, 9};
    EXPECT_TRUE(Scramble(7, 0, out, buffer, 4)); // unknown mode copies nothing
    EXPECT_EQ(9, out[0]);
    EXPECT_EQ(1, buffer[0]);
}
} // namespace
