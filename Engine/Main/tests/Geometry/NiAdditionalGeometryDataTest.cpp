/*
 * Checks the additional vertex data: how streams are grouped when blocks are saved, how they are
 * looked up and removed, and how broken records are refused. MakeTwoStreams builds an object,
 * SaveBytes turns it into a file image, and BlockRecord builds the expected bytes independently,
 * which the tests search for in that image. Block bytes count upwards from 0, so a byte's value
 * shows the offset it came from.
 */
#include "NiAdditionalGeometryData.h"
#include "GeometryTestObjects.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using AGD = NiAdditionalGeometryData;

// The saved bytes of one top-level object.
std::vector<std::uint8_t> SaveBytes(NiObject* pkObject)
{
    // Holds a reference across the save, so that an object handed over without an owner is not
    // deleted when the stream releases it.
    NiRefPtr<NiObject> spHold = pkObject;
    NiObjectStream kOut;
    kOut.InsertTopObject(pkObject);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    EXPECT_TRUE(kOut.Save(pvData, uiSize));
    // Copied out first because Save hands over a buffer that must be released with NiEngineFree.
    std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
    NiEngineFree(pvData);
    return kBytes;
}

// Two streams of uiType in block 0 at the given offsets, two vertices; block bytes 0, 1, 2, ...
NiRefPtr<AGD> MakeTwoStreams(std::uint32_t uiType, std::uint32_t uiOffsetB, std::uint32_t uiTotal,
                             std::uint32_t uiStride, std::uint32_t uiBlockSize)
{
    NiRefPtr<AGD> spData = new AGD;
    spData->SetVertexCount(2);
    spData->SetDataStreamCount(2);
    // Bytes per vertex in one stream: three components of 4 bytes make 12 for FLOAT3. The count
    // type has no components and gives 0.
    const std::uint32_t uiUnit = AGD::GetComponentCount(uiType) * AGD::GetComponentWidth(uiType);
    // The streams get different flags, so tests can tell which record they are reading and whether
    // flags survive a reset.
    spData->SetDataStream(0, uiType, uiUnit, uiTotal, uiStride, 0, 0, AGD::AGD_MUTABLE | AGD::AGD_KEEP);
    spData->SetDataStream(1, uiType, uiUnit, uiTotal, uiStride, 0, uiOffsetB, AGD::AGD_VOLATILE);
    // Values wrap at 256: offset 401 holds 401 - 256 = 145.
    std::vector<std::uint8_t> kBlock(uiBlockSize);
    for (std::uint32_t i = 0; i < uiBlockSize; i++)
        kBlock[i] = static_cast<std::uint8_t>(i);
    spData->SetDataBlock(0, uiBlockSize, kBlock.data());
    return spData;
}

// The block record as the writer must lay it out: one group per (offset, widths) entry.
std::vector<std::uint8_t> BlockRecord(std::uint32_t uiBlockSize,
                                      const std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>>& kGroups,
                                      std::uint16_t usVertices)
{
    SceneBytes kBytes = SceneBody(NiObjectStream::CURRENT_VERSION);
    kBytes.U32(uiBlockSize);
    kBytes.U32(static_cast<std::uint32_t>(kGroups.size()));
    // All group offsets come first, then widths and data group by group, hence two loops over the
    // same list.
    for (const auto& kGroup : kGroups)
        kBytes.U32(kGroup.first);
    for (const auto& kGroup : kGroups)
    {
        kBytes.U32(static_cast<std::uint32_t>(kGroup.second.size()));
        std::uint32_t uiElement = 0;
        for (std::uint32_t uiWidth : kGroup.second)
        {
            kBytes.U32(uiWidth);
            uiElement += uiWidth;
        }
        // The data is expected to run without gaps from the group's offset. Six widths of 4 make
        // 24 bytes per vertex, so two vertices give 48 bytes.
        for (std::uint32_t i = 0; i < uiElement * usVertices; i++)
            kBytes.U8(static_cast<std::uint8_t>(kGroup.first + i));
    }
    return kBytes.m_kBytes;
}

TEST(NiAdditionalGeometryDataTest, InterleavedStreamsFormOneGroupAndRoundTrip)
{
    // Stream 1 starts at 12, inside the 48 bytes claimed by stream 0, so both share one group with
    // six components of 4 bytes.
    NiRefPtr<AGD> spData = MakeTwoStreams(AGD::AGD_NITYPE_FLOAT3, 12, 48, 24, 48);
    const std::vector<std::uint8_t> kSaved = SaveBytes(spData);
    EXPECT_TRUE(FindBytes(kSaved, BlockRecord(48, {{0, {4, 4, 4, 4, 4, 4}}}, 2)));

    NiObjectStream kIn;
    ASSERT_TRUE(kIn.Load(kSaved.data(), static_cast<std::uint32_t>(kSaved.size()))) << kIn.GetMessage();
    EXPECT_TRUE(kIn.GetObjectAt(0)->EqualsObject(spData));
}

TEST(NiAdditionalGeometryDataTest, GroupsOpenOnlyPastTheOpenersRegion)
{
    struct Case
    {
        std::uint32_t uiOffsetB;
        bool bOneGroup;
    };
    // Stream 0 starts at 0 with a total size of 400. An offset of exactly 400 still joins its
    // group, while 401 opens a second one.
    for (const Case& kCase : {Case{400, true}, Case{401, false}})
    {
        NiRefPtr<AGD> spData = MakeTwoStreams(AGD::AGD_NITYPE_SHORT2, kCase.uiOffsetB, 400, 4, 1000);
        const std::vector<std::uint8_t> kSaved = SaveBytes(spData);
        const auto kExpected = kCase.bOneGroup ? BlockRecord(1000, {{0, {2, 2, 2, 2}}}, 2)
                                               : BlockRecord(1000, {{0, {2, 2}}, {401, {2, 2}}}, 2);
        EXPECT_TRUE(FindBytes(kSaved, kExpected)) << kCase.uiOffsetB;
        NiObjectStream kIn;
        ASSERT_TRUE(kIn.Load(kSaved.data(), static_cast<std::uint32_t>(kSaved.size())));
        // Only the bytes inside groups travel; the rest of the block comes back as zeros.
        const AGD::NiAGDDataBlock* pkBlock = static_cast<AGD*>(kIn.GetObjectAt(0))->GetDataBlock(0);
        ASSERT_NE(pkBlock, nullptr);
        // Picks the fourth byte of the last group: index 3, or 404, whose value is 404 - 256 =
        // 148. Byte 100 lies outside the groups in both cases, so its original value 100 must come
        // back as 0.
        const std::uint32_t uiCheck = (kCase.bOneGroup ? 0u : 401u) + 3u;
        EXPECT_EQ(pkBlock->m_pucDataBlock[uiCheck], static_cast<std::uint8_t>(uiCheck));
        EXPECT_EQ(pkBlock->m_pucDataBlock[100], 0);
    }
}

TEST(NiAdditionalGeometryDataTest, TypesComponentsAndNames)
{
    EXPECT_EQ(AGD::GetComponentCount(AGD::AGD_NITYPE_FLOAT2), 2u);
    EXPECT_EQ(AGD::GetComponentWidth(AGD::AGD_NITYPE_SHORT3), 2u);
    EXPECT_EQ(AGD::GetComponentCount(AGD::AGD_NITYPE_SHORT3), 3u);
    EXPECT_EQ(AGD::GetComponentWidth(AGD::AGD_NITYPE_BLEND4), 1u);
    // The count value and numbers beyond it are not real types; they answer 0 rather than reading
    // past a table.
    EXPECT_EQ(AGD::GetComponentCount(AGD::AGD_NITYPE_COUNT), 0u);
    EXPECT_EQ(AGD::GetComponentCount(99), 0u);
    EXPECT_STREQ(AGD::GetTypeName(AGD::AGD_NITYPE_ULONG4), "AGD_NITYPE_ULONG4");
    EXPECT_STREQ(AGD::GetTypeName(34), "UNKNOWN!!!");

    // A COUNT stream adds no components: its group is written with none.
    NiRefPtr<AGD> spData = MakeTwoStreams(AGD::AGD_NITYPE_COUNT, 0, 8, 8, 8);
    EXPECT_TRUE(FindBytes(SaveBytes(spData), BlockRecord(8, {{0, {}}}, 2)));
}

TEST(NiAdditionalGeometryDataTest, GetDataStreamAndRemoveDataBlock)
{
    NiRefPtr<AGD> spData = MakeTwoStreams(AGD::AGD_NITYPE_FLOAT1, 4, 8, 8, 16);
    void* pvData = nullptr;
    std::uint32_t uiType = 0, uiTotal = 0, uiUnit = 0, uiStride = 0;
    std::uint16_t usVertices = 0;
    ASSERT_TRUE(spData->GetDataStream(1, pvData, uiType, usVertices, uiTotal, uiUnit, uiStride));
    // Stream 1 begins at offset 4, and the byte there is 4, so the pointer already includes the
    // stream's offset.
    EXPECT_EQ(static_cast<std::uint8_t*>(pvData)[0], 4);
    EXPECT_EQ(uiType, AGD::AGD_NITYPE_FLOAT1);
    EXPECT_EQ(usVertices, 2);
    EXPECT_EQ(uiUnit, 4u);
    EXPECT_FALSE(spData->GetDataStream(2, pvData, uiType, usVertices, uiTotal, uiUnit, uiStride));

    // A stream whose block place is empty, and one whose offset lies past its block.
    spData->SetDataBlock(1, 4, nullptr);
    // Block 1 has 4 bytes and the stream starts at 5, so the lookup must fail although the block
    // exists.
    spData->SetDataStream(0, AGD::AGD_NITYPE_FLOAT1, 4, 4, 4, 1, 5, 0);
    EXPECT_FALSE(spData->GetDataStream(0, pvData, uiType, usVertices, uiTotal, uiUnit, uiStride));
    EXPECT_TRUE(spData->RemoveDataBlock(1, false));
    // The place is already empty, so a second removal reports failure.
    EXPECT_FALSE(spData->RemoveDataBlock(1, false));
    // Offset 0 would be valid in the old block, which leaves the emptied place as the reason for
    // this failure.
    spData->SetDataStream(0, AGD::AGD_NITYPE_FLOAT1, 4, 4, 4, 1, 0, 0);
    EXPECT_FALSE(spData->GetDataStream(0, pvData, uiType, usVertices, uiTotal, uiUnit, uiStride));

    // Removing with reset clears the streams of that block and keeps their flags.
    EXPECT_TRUE(spData->RemoveDataBlock(0, true));
    // Stream 0 was moved to block 1 above, so stream 1 is the one that still refers to block 0 and
    // gets cleared.
    const AGD::NiAGDDataStream* pkStream = spData->GetDataStreamRecord(1);
    EXPECT_EQ(pkStream->m_uiType, 0u);
    EXPECT_EQ(pkStream->m_uiBlockOffset, 0u);
    EXPECT_EQ(pkStream->m_ucFlags, AGD::AGD_VOLATILE);
    EXPECT_FALSE(spData->GetDataStream(1, pvData, uiType, usVertices, uiTotal, uiUnit, uiStride));

    // Empty places survive a round trip as places.
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spData);
    ASSERT_TRUE(spLoaded);
    // Both blocks are gone by now, yet the count stays 2: removal empties a place without closing
    // the gap, so block indices in streams keep their meaning.
    EXPECT_EQ(static_cast<AGD*>(spLoaded.Get())->GetDataBlockCount(), 2u);
    EXPECT_TRUE(spLoaded->EqualsObject(spData));
}

TEST(NiAdditionalGeometryDataTest, ViewerStrings)
{
    NiRefPtr<AGD> spData = MakeTwoStreams(AGD::AGD_NITYPE_UBYTE4, 4, 8, 8, 16);
    // Filling and then removing place 2 stretches the list to three places and leaves an empty one
    // to print as NULL. Place 1 was never filled.
    spData->SetDataBlock(2, 4, nullptr);
    spData->RemoveDataBlock(2, false);
    const std::vector<std::string> kLines = ViewerLines(spData);
    // Lines are compared whole, so the leading blanks are part of what is checked.
    for (const char* pcLine :
         {"--- NiAdditionalGeometryData ---", "m_uiDataStreamCount = 2", "        m_uiType = AGD_NITYPE_UBYTE4",
          "        Keep = true", "        Consistency = MUTABLE", "        Consistency = VOLATILE",
          "m_aDataBlocks.GetSize() = 3", "        m_pucDataBlock = NULL"})
        EXPECT_NE(std::find(kLines.begin(), kLines.end(), pcLine), kLines.end()) << pcLine;
}

// Block records that lie about their sizes must fail the load with a code.
TEST(NiAdditionalGeometryDataTest, MalformedBlocksFailTheLoad)
{
    struct Case
    {
        const char* pcWhat;
        std::uint32_t uiBlockSize;
        std::uint32_t uiOffset;
        std::uint32_t uiWidth;
        std::uint32_t uiBlockCount;
    };
    // In the first case the group needs 4 + 2 * 4 = 12 bytes of a block of 8. In the last, 0x10000
    // is 65536, one more than 16 bits can hold. The other fields of a row are kept plausible so
    // that the named one causes the failure.
    const Case akCases[] = {{"group past the block", 8, 4, 4, 1},
                            {"width the byte order does not know", 16, 0, 3, 1},
                            {"block larger than the file", 0x7FFFFFFF, 0, 4, 1},
                            {"more places than 16 bits count", 8, 0, 4, 0x10000}};
    for (const Case& kCase : akCases)
    {
        SceneBytes kBody = SceneBody(NiObjectStream::CURRENT_VERSION);
        // Written by hand because the writer would not produce such sizes. The 2 is the vertex
        // count, and from the block size on the fields follow the order of BlockRecord.
        kBody.U16(2);
        kBody.U32(0);
        kBody.U32(kCase.uiBlockCount);
        kBody.U8(1);
        kBody.U32(kCase.uiBlockSize);
        kBody.U32(1);
        kBody.U32(kCase.uiOffset);
        kBody.U32(1);
        kBody.U32(kCase.uiWidth);
        // Data for both vertices is present, so the load does not fail merely because the group's
        // bytes are missing.
        for (std::uint32_t i = 0; i < 2 * kCase.uiWidth; i++)
            kBody.U8(0);
        NiObjectStream kStream;
        EXPECT_FALSE(LoadSceneBytes(kStream, BuildSceneFile(NiObjectStream::CURRENT_VERSION,
                                                            {{"NiAdditionalGeometryData", kBody.m_kBytes}}, {}, {0})))
            << kCase.pcWhat;
        // The code is checked as well, since a load that failed for some other reason would also
        // return false.
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED) << kCase.pcWhat;
    }
}
} // namespace
