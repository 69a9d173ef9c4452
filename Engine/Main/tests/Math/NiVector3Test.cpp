/*
 * Covers vector arithmetic, exact and table-based normalization, scaled array addition, streaming
 * and the viewer string. The fast normalization looks up an approximate square root from the
 * exponent and top mantissa bits of the squared length. It is tested for accuracy against the
 * exact form and bit for bit against a second implementation of the formula. The fixture prepares
 * the lookup table before each test.
 */
#include "NiVector3.h"
#include "NiEngineAlloc.h"
#include "NiMath.h"
#include "NiMemStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

// The square-root table must exist for the fast forms, whether or not the library start-up builds it.
class NiVector3Test : public ::testing::Test
{
protected:
    // Runs once per test, so NiMathInit has to tolerate repeated calls in one process.
    void SetUp() override { NiMathInit(); }
};

TEST_F(NiVector3Test, ArithmeticDotAndCross)
{
    const NiVector3 kA(1.0f, 2.0f, 3.0f);
    const NiVector3 kB(-4.0f, 5.0f, 0.5f);
    EXPECT_EQ(kA + kB, NiVector3(-3.0f, 7.0f, 3.5f));
    EXPECT_EQ(kA - kB, NiVector3(5.0f, -3.0f, 2.5f));
    EXPECT_EQ(-kA, NiVector3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(kA * 2.0f, 2.0f * kA);
    EXPECT_EQ(NiVector3::Dot(kA, kB), -4.0f + 10.0f + 1.5f);
    EXPECT_EQ(NiVector3::Cross(NiVector3::UNIT_X, NiVector3::UNIT_Y), NiVector3::UNIT_Z);
    const NiVector3 kC = NiVector3::Cross(kA, kB);
    // The cross product is (-14, -12.5, 13), so the dot with kA is -14 - 25 + 39 = 0, with no
    // rounding error.
    EXPECT_FLOAT_EQ(NiVector3::Dot(kC, kA), 0.0f);
    EXPECT_FLOAT_EQ(NiVector3::Dot(kC, kB), 0.0f);
    NiVector3 kSum = kA;
    kSum += kB;
    EXPECT_EQ(kSum, kA + kB);
    EXPECT_NE(kA, NiVector3(1.0f, 2.0f, 3.5f));
    EXPECT_FLOAT_EQ(NiVector3::Distance(NiVector3(1, 1, 1), NiVector3(4, 5, 1)), 5.0f);
}

TEST_F(NiVector3Test, UnitizeScalesOrZeroesShortVectors)
{
    NiVector3 kV(3.0f, 0.0f, 4.0f);
    // Unitize returns the length from before scaling, which is 5 for (3,0,4).
    EXPECT_FLOAT_EQ(kV.Unitize(), 5.0f);
    EXPECT_FLOAT_EQ(kV.x, 0.6f);
    EXPECT_EQ(kV.y, 0.0f);
    EXPECT_FLOAT_EQ(kV.z, 0.8f);

    // A length of 1e-7 counts as zero: the vector is cleared and 0 is returned, so callers can
    // detect the failure from the result.
    NiVector3 kTiny(0.0f, 0.0f, 1e-7f);
    EXPECT_EQ(kTiny.Unitize(), 0.0f);
    EXPECT_EQ(kTiny, NiVector3::ZERO);
}

TEST_F(NiVector3Test, UnitizeArrayFastHonoursTheStrideAndZeroVectors)
{
    // Vectors interleaved with a marker float: a stride of 16 bytes must leave the markers alone.
    struct Vertex
    {
        NiVector3 kNormal;
        // Sits directly after the 12-byte vector, so code that stepped or wrote past the vector
        // would change it.
        float fMarker;
    };
    std::vector<Vertex> kVertices = {{NiVector3(3, 0, 4), 7.0f},
                                     {NiVector3::ZERO, 7.0f},
                                     {NiVector3(-1e-3f, 2e-3f, 5e-4f), 7.0f},
                                     {NiVector3(1e4f, -3e4f, 2e4f), 7.0f},
                                     {NiVector3(0.1f, 0.1f, 0.1f), 7.0f}};
    std::vector<NiVector3> kExact;
    // The exact results are taken from copies first, because the fast call below overwrites the
    // normals in place.
    for (const Vertex& kVertex : kVertices)
    {
        NiVector3 kCopy = kVertex.kNormal;
        kCopy.Unitize();
        kExact.push_back(kCopy);
    }
    // The arguments are the first vector, the number of vectors and the distance in bytes between
    // their starts.
    NiVector3::UnitizeArrayFast(&kVertices[0].kNormal, static_cast<uint32_t>(kVertices.size()), sizeof(Vertex));

    for (size_t i = 0; i < kVertices.size(); i++)
    {
        EXPECT_EQ(kVertices[i].fMarker, 7.0f);
        if (i == 1)
        {
            EXPECT_EQ(kVertices[i].kNormal, NiVector3::ZERO);
            continue;
        }
        EXPECT_NEAR(kVertices[i].kNormal.Length(), 1.0f, 1.0f / 256.0f) << i;
        // If the direction is unchanged, the dot product with the exact unit vector equals the
        // vector's own length, whatever small length error remains.
        EXPECT_NEAR(NiVector3::Dot(kVertices[i].kNormal, kExact[i]), kVertices[i].kNormal.Length(), 1e-5f) << i;
    }
}

TEST_F(NiVector3Test, UnitizeFastCoversEveryTableEntry)
{
    // Squared lengths swept over two octaves hit both halves of the table.
    float fWorst = 0.0f;
    // Squared lengths run from 0.5 to just under 4.5 in steps of 1/1024. Between 1 and 2 a table
    // entry spans 1/128, so eight samples fall on each one.
    for (int i = 0; i < 4096; i++)
    {
        NiVector3 kV(std::sqrt(0.5f + i / 1024.0f), 0.0f, 0.0f);
        kV.UnitizeFast();
        fWorst = std::fmax(fWorst, std::fabs(kV.x - 1.0f));
    }
    // Dropping the lower mantissa bits changes the squared length by less than 1 part in 128, and
    // the square root about halves that, so this bound leaves some room.
    EXPECT_LT(fWorst, 1.0f / 128.0f);
}

TEST_F(NiVector3Test, UnitizeFastFollowsTheTableFormula)
{
    // The table: entry i < 128 holds the mantissa of sqrt(1 + i/128), entry 128 + i that of sqrt(2 (1 + i/128)).
    const uint32_t* puiTable = NiVector3::GetSqrtTable();
    for (int i = 0; i < 128; i++)
    {
        const float fLow = std::sqrt(1.0f + i / 128.0f);
        const float fHigh = std::sqrt(2.0f * (1.0f + i / 128.0f));
        // The mask removes the sign and exponent and keeps the 23 mantissa bits, which is the form
        // the table stores.
        EXPECT_EQ(puiTable[i], std::bit_cast<uint32_t>(fLow) & 0x7FFFFFu) << i;
        EXPECT_EQ(puiTable[128 + i], std::bit_cast<uint32_t>(fHigh) & 0x7FFFFFu) << i;
    }

    // s = bits of the squared length, e = (s >> 23) - 127, i = (e odd ? 128 : 0) + top 7 mantissa bits, the
    // length = mantissa table[i] with exponent (e >> 1) + 127; each component times 1 / length.
    const NiVector3 akVectors[] = {NiVector3(3, 4, 0),        NiVector3(1, 1, 1),        NiVector3(-0.001f, 2e-4f, 0),
                                   NiVector3(1e5f, -3e4f, 7), NiVector3(0.5f, 0.25f, 0), NiVector3(0, 0, -9)};
    for (const NiVector3& kIn : akVectors)
    {
        // For (3,4,0) the squared length is 25 = 1.5625 * 2^4. The exponent 4 is even and the top
        // bits are 0.5625 * 128 = 72, so entry 72 gives 1.25 and the length is 1.25 * 2^2 = 5. For
        // (1,1,1), 3 = 1.5 * 2^1 has an odd exponent and uses entry 128 + 64 = 192.
        const uint32_t uiS = std::bit_cast<uint32_t>(kIn.x * kIn.x + kIn.y * kIn.y + kIn.z * kIn.z);
        const int32_t iE = static_cast<int32_t>(uiS >> 23) - 127;
        const uint32_t uiI = ((iE & 1) ? 128u : 0u) + ((uiS >> 16) & 0x7Fu);
        // The shift rounds down for negative exponents too: -1 becomes -1, and the upper half of
        // the table supplies the missing factor of sqrt(2).
        const float fLength = std::bit_cast<float>((static_cast<uint32_t>((iE >> 1) + 127) << 23) | puiTable[uiI]);
        NiVector3 kOut = kIn;
        kOut.UnitizeFast();
        // The comparison is exact, so the reciprocal must be formed first and then multiplied in;
        // dividing each component by the length could round differently.
        EXPECT_EQ(kOut, NiVector3(kIn.x * (1.0f / fLength), kIn.y * (1.0f / fLength), kIn.z * (1.0f / fLength)))
            << kIn.x << "," << kIn.y << "," << kIn.z;
    }

    NiVector3 kV(3, 4, 0);
    kV.UnitizeFast();
    EXPECT_NEAR(kV.Length(), 1.0f, 1.0f / 128.0f);
    // By the formula, zero bits give e = -127 and a tiny but non-zero length, so its reciprocal is
    // finite and the product stays zero.
    NiVector3 kZero(0, 0, 0);
    kZero.UnitizeFast();
    EXPECT_EQ(kZero, NiVector3::ZERO);
}

TEST_F(NiVector3Test, AddScaledArray)
{
    NiVector3 akDest[2] = {NiVector3(1, 1, 1), NiVector3(0, 0, 0)};
    const NiVector3 akSource[2] = {NiVector3(1, 2, 3), NiVector3(-1, 0, 2)};
    // Adds the scaled source to what the destination already holds: 1 + 0.5 * 1 = 1.5 for the
    // first x.
    NiVector3::AddScaledArray(akDest, 0.5f, akSource, 2);
    EXPECT_EQ(akDest[0], NiVector3(1.5f, 2.0f, 2.5f));
    EXPECT_EQ(akDest[1], NiVector3(-0.5f, 0.0f, 1.0f));
}

TEST_F(NiVector3Test, StreamsLittleEndianAndSwapped)
{
    const NiVector3 kV(1.0f, -2.5f, 1e-9f);
    NiMemStream kOut;
    ASSERT_TRUE(kV.SaveBinary(kOut));
    ASSERT_EQ(kOut.GetSize(), 12u);
    // Vectors are written as they are: no snapping.
    float afRaw[3];
    std::memcpy(afRaw, kOut.GetData(), 12);
    EXPECT_EQ(afRaw[2], 1e-9f);

    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    NiVector3 kRead;
    ASSERT_TRUE(kRead.LoadBinary(kIn));
    EXPECT_EQ(kRead, kV);

    // The same bytes reversed per float read back through a swapping stream.
    unsigned char aucSwapped[12];
    const unsigned char* pucBytes = static_cast<const unsigned char*>(kOut.GetData());
    // (i / 4) * 4 finds the start of the float and 3 - i % 4 walks it backwards, so i = 5 reads
    // byte 4 + 2 = 6.
    for (int i = 0; i < 12; i++)
        aucSwapped[i] = pucBytes[(i / 4) * 4 + 3 - i % 4];
    NiMemStream kSwapped(aucSwapped, 12);
    kSwapped.SetEndianSwap(true);
    ASSERT_TRUE(kRead.LoadBinary(kSwapped));
    EXPECT_EQ(kRead, kV);

    NiMemStream kShort(aucSwapped, 8);
    // Eight bytes contain two complete floats, yet x and y must keep their old values when z
    // cannot be read.
    NiVector3 kUntouched(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(kUntouched.LoadBinary(kShort));
    EXPECT_EQ(kUntouched, NiVector3(9.0f, 9.0f, 9.0f));
}

TEST_F(NiVector3Test, ViewerString)
{
    char* pcLine = NiVector3(1.0f, -0.5f, 2e6f).GetViewerString("m_kPos");
    ASSERT_NE(pcLine, nullptr);
    EXPECT_STREQ(pcLine, "m_kPos = (1,-0.5,2e+06)");
    NiEngineFree(pcLine);
}
