/*
 * Checks the size arithmetic, ownership and scene-file form of pixel data, palettes and persistent
 * texture data. Most file tests save an object to memory, load the bytes with a second stream and
 * compare the two objects. Others damage a field in saved bytes or build an object body by hand,
 * to show that tables which disagree with the data are refused. Hand-built bodies follow the
 * stream's field order exactly, so a change to the saved layout must be repeated there and in the
 * positions counted back from the end of the file.
 */
#include "NiPixelData.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiPalette.h"
#include "NiPersistentSrcTextureRendererData.h"
#include "NiTArray.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
typedef NiTexelFormat TF;

// Saves to a buffer that the stream allocates, copies it into a vector and releases it with
// NiEngineFree, so callers have nothing to free.
std::vector<std::uint8_t> SaveObject(NiObject* pkObject)
{
    NiObjectStream kStream;
    kStream.InsertTopObject(pkObject);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    EXPECT_TRUE(kStream.Save(pvData, uiSize));
    std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
    NiEngineFree(pvData);
    return kBytes;
}

// Gives null both when the load fails and when the stream does not hold exactly one object, so the
// tests can treat null as a refusal.
NiRefPtr<NiObject> LoadObject(const std::vector<std::uint8_t>& kBytes)
{
    NiObjectStream kStream;
    if (!kStream.Load(kBytes.data(), std::uint32_t(kBytes.size())) || kStream.GetObjectCount() != 1)
        return nullptr;
    // The returned smart pointer takes its reference before the local stream is destroyed, which
    // keeps the object alive for the caller.
    return kStream.GetObjectAt(0);
}

// Replaces the first occurrence of a 32-bit value in the saved bytes.
bool PatchU32(std::vector<std::uint8_t>& kBytes, std::uint32_t uiOld, std::uint32_t uiNew)
{
    // Moves one byte at a time because saved fields need not be aligned. Writing the bound as i +
    // 4 <= size also keeps it correct for buffers shorter than 4 bytes, where size - 4 would wrap
    // around.
    for (std::size_t i = 0; i + 4 <= kBytes.size(); i++)
    {
        if (std::memcmp(&kBytes[i], &uiOld, 4) == 0)
        {
            std::memcpy(&kBytes[i], &uiNew, 4);
            return true;
        }
    }
    return false;
}

TEST(NiPixelDataTest, FullChainLevelCounts)
{
    struct Case
    {
        std::uint32_t uiWidth, uiHeight, uiLevels;
    };
    // The longer side sets the count: 256 halves to 1 in 8 steps, which makes 9 levels, and 5 goes
    // 5, 2, 1. A zero side gives 0 levels. The largest 32-bit width gives 32 and checks that the
    // count does not overflow on the way.
    const Case akCases[] = {{1, 1, 1}, {256, 64, 9}, {5, 3, 3}, {0, 8, 0}, {1, 2048, 12}, {0xFFFFFFFF, 1, 32}};
    for (const Case& kCase : akCases)
        EXPECT_EQ(NiPixelData::ComputeFullChainLevels(kCase.uiWidth, kCase.uiHeight), kCase.uiLevels)
            << kCase.uiWidth << "x" << kCase.uiHeight;

    // A level count of 0 asks Create for the full chain.
    NiRefPtr<NiPixelData> spChain = NiPixelData::Create(5, 3, TF::RGBA32, 0);
    ASSERT_NE(spChain, nullptr);
    ASSERT_EQ(spChain->GetMipmapLevels(), 3u);
    // Sides halve rounding down but stay at 1 or more: 5, 2, 1 across and 3, 1, 1 down.
    const std::uint32_t auiW[] = {5, 2, 1}, auiH[] = {3, 1, 1};
    for (std::uint32_t l = 0; l < 3; l++)
    {
        EXPECT_EQ(spChain->LevelWidth(l), auiW[l]);
        EXPECT_EQ(spChain->LevelHeight(l), auiH[l]);
        EXPECT_EQ(spChain->LevelSize(l), auiW[l] * auiH[l] * 4);
    }
    // The face is the sum of its levels with no padding: 18 pixels of 4 bytes, 72 in all.
    EXPECT_EQ(spChain->FaceSize(), (15u + 2 + 1) * 4);
    EXPECT_EQ(spChain->GetPixelStride(), 4u);

    NiRefPtr<NiPixelData> spWide = NiPixelData::Create(256, 64, TF::RGB24, 0);
    ASSERT_NE(spWide, nullptr);
    EXPECT_EQ(spWide->GetMipmapLevels(), 9u);
    // The height reaches 1 at level 6 and stays there while the width goes on halving until level
    // 8.
    EXPECT_EQ(spWide->LevelWidth(8), 1u);
    EXPECT_EQ(spWide->LevelHeight(8), 1u);
}

TEST(NiPixelDataTest, LevelSizesPerFormat)
{
    struct Case
    {
        const NiTexelFormat* pkFormat;
        std::uint32_t uiWidth, uiHeight;
        std::uint64_t uiSize;
    };
    // DXT sizes count whole 4x4 blocks of 8 bytes for DXT1 and 16 for DXT3 and DXT5, so 5x5 needs
    // 2 * 2 * 16 = 64 and even 1x1 needs 8. The other formats count bits per pixel: RGBA128F at
    // 1x2 is 2 * 16 = 32 bytes.
    const Case akCases[] = {
        {&TF::DXT1, 1, 1, 8}, {&TF::DXT5, 5, 5, 64},  {&TF::DXT3, 8, 4, 32},      {&TF::PAL4, 3, 3, 4},
        {&TF::PAL8, 3, 3, 9}, {&TF::RGB24, 2, 2, 12}, {&TF::BGRX10_233, 4, 1, 4}, {&TF::RGBA128F, 1, 2, 32},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(NiPixelData::ComputeLevelSize(*kCase.pkFormat, kCase.uiWidth, kCase.uiHeight), kCase.uiSize);

    NiRefPtr<NiPixelData> spDXT = NiPixelData::Create(1, 1, TF::DXT1);
    ASSERT_NE(spDXT, nullptr);
    EXPECT_EQ(spDXT->LevelSize(0), 8u);
    // A block-compressed pixel has no byte size of its own, so the stride is 0.
    EXPECT_EQ(spDXT->GetPixelStride(), 0u);
}

TEST(NiPixelDataTest, CreateRefusesWhatCannotBeBuilt)
{
    EXPECT_EQ(NiPixelData::Create(0, 4, TF::RGBA32), nullptr);
    EXPECT_EQ(NiPixelData::Create(4, 4, TF::RGBA32, 1, 0), nullptr);
    // Faces run from 1 to 6, so both 0 and 7 are refused.
    EXPECT_EQ(NiPixelData::Create(4, 4, TF::RGBA32, 1, 7), nullptr);
    // 33 is one more level than the longest chain a 32-bit side can have.
    EXPECT_EQ(NiPixelData::Create(4, 4, TF::RGBA32, 33), nullptr);
    // A face that does not fit 32 bits.
    EXPECT_EQ(NiPixelData::Create(65536, 65536, TF::RGBA32), nullptr);
}

TEST(NiPixelDataTest, FacesAndLevelsAreAddressedInsideOneBuffer)
{
    NiRefPtr<NiPixelData> spCube = NiPixelData::Create(4, 4, TF::RGBA32, 0, 6);
    ASSERT_NE(spCube, nullptr);
    // Faces lie one after another, each with its whole chain. A face is 64 + 16 + 4 = 84 bytes, so
    // level 1 of face 2 starts at 2 * 84 + 64 = 232.
    EXPECT_EQ(spCube->LevelPixels(1, 2), spCube->GetPixels() + 2 * spCube->FaceSize() + 64);
    // A 4x4 chain has levels 0 to 2 and the cube has faces 0 to 5; an index one past either end
    // gives null, not an address beyond the range.
    EXPECT_EQ(spCube->LevelPixels(3, 0), nullptr);
    EXPECT_EQ(spCube->LevelPixels(0, 6), nullptr);
    EXPECT_EQ(spCube->TotalSize(), 6 * spCube->FaceSize());
}

TEST(NiPixelDataTest, CopyHasItsOwnPixelsAndPalette)
{
    NiPalette::Entry akEntries[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    NiRefPtr<NiPixelData> spSource = NiPixelData::Create(2, 2, TF::PAL8);
    ASSERT_NE(spSource, nullptr);
    spSource->AttachPalette(new NiPalette(false, 2, akEntries));
    std::memcpy(spSource->GetPixels(), "\x00\x01\x01\x00", 4);

    // The copy must be deep: equal in content, but with its own pixel buffer and its own palette
    // object.
    NiRefPtr<NiPixelData> spCopy = new NiPixelData(*spSource);
    EXPECT_NE(spCopy->GetPixels(), spSource->GetPixels());
    EXPECT_NE(spCopy->GetPalette(), spSource->GetPalette());
    EXPECT_TRUE(spCopy->EqualsObject(spSource));
    // Changes one index from 0 to 1. The objects can only become unequal if the write did not
    // reach the source.
    spCopy->GetPixels()[0] = 1;
    EXPECT_FALSE(spCopy->EqualsObject(spSource));
}

TEST(NiPixelDataTest, CubeMapWithPaletteRoundTripsThroughSceneFile)
{
    NiPalette::Entry akEntries[16] = {};
    for (std::uint32_t i = 0; i < 16; i++)
        akEntries[i] = {std::uint8_t(i), std::uint8_t(i * 2), std::uint8_t(i * 3), 255};
    // Each face is 16 + 4 + 1 = 21 bytes, so the cube has 126.
    NiRefPtr<NiPixelData> spCube = NiPixelData::Create(4, 4, TF::PAL8, 0, 6);
    ASSERT_NE(spCube, nullptr);
    spCube->AttachPalette(new NiPalette(false, 16, akEntries));
    // Many of these indices lie beyond the 16 palette entries. That does not matter here, since
    // the bytes are only stored and compared, not looked up.
    for (std::uint32_t i = 0; i < spCube->TotalSize(); i++)
        spCube->GetPixels()[i] = std::uint8_t(i * 7);

    const std::vector<std::uint8_t> kBytes = SaveObject(spCube);
    NiRefPtr<NiObject> spLoaded = LoadObject(kBytes);
    NiPixelData* pkLoaded = NiCastTo<NiPixelData>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(spCube->EqualsObject(pkLoaded));
    EXPECT_EQ(pkLoaded->GetFaces(), 6u);
    // A loaded object starts at revision 1.
    EXPECT_EQ(pkLoaded->GetRevision(), 1u);
    EXPECT_EQ(std::memcmp(pkLoaded->GetPixels(), spCube->GetPixels(), spCube->TotalSize()), 0);
    ASSERT_NE(pkLoaded->GetPalette(), nullptr);
    EXPECT_TRUE(pkLoaded->GetPalette()->EqualsObject(spCube->GetPalette()));
}

TEST(NiPixelDataTest, LevelTablesThatDisagreeWithTheDataAreRefused)
{
    // The sides differ and are not powers of two, so swapped fields would show. Level 0 is 33 * 19
    // * 4 = 2508 bytes, level 1 is 16 * 9 * 4 = 576, and a face is 3084.
    NiRefPtr<NiPixelData> spData = NiPixelData::Create(0x21, 0x13, TF::RGBA32, 2);
    ASSERT_NE(spData, nullptr);
    std::memset(spData->GetPixels(), 0x5A, spData->TotalSize());
    const std::vector<std::uint8_t> kGood = SaveObject(spData);
    // The undamaged bytes must load first; otherwise the refusals below would prove nothing.
    ASSERT_NE(LoadObject(kGood), nullptr);

    // Field positions from the end of the file: the top-object list (8 bytes), the pixels, then backwards the
    // faces, the face size, the two level records (width, height, offset), the stride and the level count.
    const std::size_t uiPixels = spData->TotalSize();
    const std::size_t uiFaces = kGood.size() - 8 - uiPixels - 4;
    const std::size_t uiFaceSize = uiFaces - 4;
    // Two records of three 32-bit fields make 24 bytes. The second record starts at +12, so its
    // offset field is at +20.
    const std::size_t uiLevelTable = uiFaceSize - 24;
    const std::size_t uiStride = uiLevelTable - 4;
    const std::size_t uiLevels = uiStride - 4;
    struct Case
    {
        const char* pcLabel;
        std::size_t uiAt;
        std::uint32_t uiNew;
    };
    // The bad face sizes are derived from the real one: 64 times as large runs past the pixels in
    // the file, and 4 bytes less no longer covers the last level.
    const std::uint32_t uiFace = spData->FaceSize();
    const Case akCases[] = {
        {"width larger than its level", uiLevelTable, 0x41},
        {"zero height", uiLevelTable + 4, 0},
        {"face size past the file", uiFaceSize, uiFace * 64},
        {"face size short of the levels", uiFaceSize, uiFace - 4},
        {"first offset not zero", uiLevelTable + 8, 4},
        {"second level offset inside the first", uiLevelTable + 20, 8},
        {"too many levels", uiLevels, 40},
        {"no levels", uiLevels, 0},
        {"stride not the format's", uiStride, 3},
        {"no faces", uiFaces, 0},
        {"seven faces", uiFaces, 7},
    };
    // Each case starts from a clean copy and changes one 32-bit field, so a refusal can be traced
    // to that field alone.
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcLabel);
        std::vector<std::uint8_t> kBad = kGood;
        std::memcpy(&kBad[kCase.uiAt], &kCase.uiNew, 4);
        EXPECT_EQ(LoadObject(kBad), nullptr);
    }
    // The positions are right: writing back the saved values loads again.
    std::vector<std::uint8_t> kSame = kGood;
    // The level count already is 2, so this write changes nothing if the position is right. Had it
    // hit another field, the load would be likely to fail.
    const std::uint32_t uiTwo = 2;
    std::memcpy(&kSame[uiLevels], &uiTwo, 4);
    EXPECT_NE(LoadObject(kSame), nullptr);
}

TEST(NiPixelDataTest, ViewerStrings)
{
    // The RGB24 levels 8x4, 4x2, 2x1 and 1x1 take 96 + 24 + 6 + 3 = 129 bytes, and six faces make
    // 774.
    NiRefPtr<NiPixelData> spData = NiPixelData::Create(8, 4, TF::RGB24, 0, 6);
    ASSERT_NE(spData, nullptr);
    NiTArray<char*> kLines;
    spData->AddDebugStrings(&kLines);
    std::vector<std::string> kTexts;
    for (std::uint32_t i = 0; i < kLines.GetSize(); i++)
        kTexts.emplace_back(kLines.GetAt(i));
    // The strings are copied into kTexts before this call, because the lines must not be used once
    // they are freed.
    NiFreeDebugLines(kLines);
    const std::vector<std::string> kExpected = {"--- NiPixelData ---",  "Width = 8",     "Height = 4",
                                                "m_uiMipmapLevels = 4", "m_uiFaces = 6", "TotalSizeInBytes = 774",
                                                "FaceSizeInBytes = 129"};
    // Must stop the test when there are too few lines, since stepping back from end() by the
    // expected count would otherwise leave the vector.
    ASSERT_GE(kTexts.size(), kExpected.size());
    // Compares only the last seven lines, so lines added ahead of them do not matter.
    EXPECT_EQ(std::vector<std::string>(kTexts.end() - kExpected.size(), kTexts.end()), kExpected);
}

TEST(NiPaletteTest, ReadingAnotherCountReallocatesAndAssignmentResetsRevision)
{
    NiPalette::Entry akSmall[16] = {};
    // Only the last entry is non-zero, so a load that stopped early would be noticed at entry 15.
    akSmall[15] = {9, 9, 9, 9};
    NiRefPtr<NiPalette> spSmall = new NiPalette(true, 16, akSmall);
    const std::vector<std::uint8_t> kBytes = SaveObject(spSmall);

    NiRefPtr<NiPalette> spBig = new NiPalette(false, 256, nullptr);
    NiRefPtr<NiObject> spLoaded = LoadObject(kBytes);
    ASSERT_NE(NiCastTo<NiPalette>(spLoaded.Get()), nullptr);
    NiPalette* pkLoaded = static_cast<NiPalette*>(spLoaded.Get());
    EXPECT_EQ(pkLoaded->GetEntryCount(), 16u);
    EXPECT_TRUE(pkLoaded->HasAlpha());
    EXPECT_EQ(pkLoaded->GetEntries()[15].ucBlue, 9);

    struct TestData : NiPalette::RendererData
    {
    };
    // Gives the target renderer data and a raised revision first, so the checks after the
    // assignment show a real reset and not the starting state.
    spBig->SetRendererData(new TestData);
    spBig->MarkAsChanged();
    *spBig = *pkLoaded;
    // Assignment takes over the source's count, shrinking 256 entries to 16, but not the identity
    // of the target: the revision returns to 1 and the renderer data is dropped.
    EXPECT_EQ(spBig->GetEntryCount(), 16u);
    EXPECT_EQ(spBig->GetRevision(), 1u);
    EXPECT_EQ(spBig->GetRendererData(), nullptr);
    EXPECT_TRUE(spBig->EqualsObject(pkLoaded));
}

TEST(NiPaletteTest, EntryCountsTheFileCannotHoldAreRefused)
{
    NiRefPtr<NiPalette> spPalette = new NiPalette(false, 4, nullptr);
    std::vector<std::uint8_t> kBytes = SaveObject(spPalette);
    ASSERT_TRUE(PatchU32(kBytes, 4, 0x00100000)); // first 4 after the header may be the count or a size
    // Whatever field the patch hit, the file no longer loads as a 4-entry palette.
    NiRefPtr<NiObject> spLoaded = LoadObject(kBytes);
    NiPalette* pkLoaded = NiCastTo<NiPalette>(spLoaded.Get());
    // Both outcomes are accepted because the patched field is not known. What must not happen is a
    // palette that claims 1048576 entries with no such data behind it.
    EXPECT_TRUE(pkLoaded == nullptr || pkLoaded->GetEntryCount() != 0x00100000);
}

TEST(NiPaletteTest, PalettesJoinAndLeaveTheGlobalList)
{
    NiRefPtr<NiPalette> spFirst = new NiPalette;
    NiRefPtr<NiPalette> spSecond = new NiPalette;
    bool bFoundFirst = false, bSecondAfterFirst = false;
    // Other palettes may be in the list too, so the walk looks only for these two and their order.
    // The second counts only once the first has been passed, which shows that a newer palette is
    // placed after an older one.
    for (NiPalette* pkWalk = NiPalette::GetListHead(); pkWalk; pkWalk = pkWalk->GetNext())
    {
        if (pkWalk == spFirst)
            bFoundFirst = true;
        if (pkWalk == spSecond && bFoundFirst)
            bSecondAfterFirst = true;
    }
    EXPECT_TRUE(bSecondAfterFirst);
    // Keeps the bare address for comparison only; it must not be dereferenced after the next line.
    NiPalette* pkGone = spFirst;
    // Drops the last reference, which destroys the palette; its destructor has to unlink it, or
    // the walk below would reach freed memory.
    spFirst = nullptr;
    for (NiPalette* pkWalk = NiPalette::GetListHead(); pkWalk; pkWalk = pkWalk->GetNext())
        EXPECT_NE(pkWalk, pkGone);
}

TEST(NiPersistentSrcTextureRendererDataTest, RoundTripAndViewerStrings)
{
    NiRefPtr<NiPersistentSrcTextureRendererData> spData = new NiPersistentSrcTextureRendererData;
    spData->SetPixelFormat(TF::RGBA32);
    // 16 is the face size in bytes: one 2x2 level at 4 bytes a pixel.
    ASSERT_TRUE(spData->AllocatePixels(1, 1, 16));
    spData->GetWidths()[0] = 2;
    spData->GetHeights()[0] = 2;
    spData->SetPixelStride(4);
    // Deliberately different from the face size of 16, so mixing up the two fields in the file
    // would be caught.
    spData->SetPlatformFaceSize(32);
    // 7 has no name in the viewer output, which is why the last debug line reads UNKNOWN!.
    spData->SetTargetPlatform(7);
    for (std::uint32_t i = 0; i < 16; i++)
        spData->GetPixels()[i] = std::uint8_t(i);

    NiRefPtr<NiObject> spLoaded = LoadObject(SaveObject(spData));
    auto* pkLoaded = NiCastTo<NiPersistentSrcTextureRendererData>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(spData->EqualsObject(pkLoaded));
    EXPECT_EQ(pkLoaded->GetPlatformFaceSize(), 32u);
    EXPECT_EQ(pkLoaded->GetFaceSize(), 16u);

    NiTArray<char*> kLines;
    spData->AddDebugStrings(&kLines);
    EXPECT_STREQ(kLines.GetAt(kLines.GetSize() - 1), "TargetPlatform = UNKNOWN!");
    NiFreeDebugLines(kLines);
}

TEST(NiPersistentSrcTextureRendererDataTest, PaletteTravelsWithTheDataAndCountsInEquality)
{
    NiPalette::Entry akEntries[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    NiRefPtr<NiPersistentSrcTextureRendererData> spData = new NiPersistentSrcTextureRendererData;
    spData->SetPixelFormat(TF::PAL8);
    ASSERT_TRUE(spData->AllocatePixels(1, 1, 4));
    spData->GetWidths()[0] = 2;
    spData->GetHeights()[0] = 2;
    spData->SetPixelStride(1);
    spData->SetPalette(new NiPalette(false, 2, akEntries));

    NiRefPtr<NiObject> spLoaded = LoadObject(SaveObject(spData));
    auto* pkLoaded = NiCastTo<NiPersistentSrcTextureRendererData>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_NE(pkLoaded->GetPalette(), nullptr);
    // The palette is saved as a linked object, so loading creates a new one with equal entries.
    EXPECT_NE(pkLoaded->GetPalette(), spData->GetPalette());
    EXPECT_EQ(pkLoaded->GetPalette()->GetEntryCount(), 2u);
    EXPECT_TRUE(spData->EqualsObject(pkLoaded));

    // Works only because the palette in spData holds its own copy of the entries; if it shared
    // this array, both sides would change together and still be equal.
    akEntries[1].ucRed = 99;
    pkLoaded->SetPalette(new NiPalette(false, 2, akEntries));
    EXPECT_FALSE(spData->EqualsObject(pkLoaded));
}

// A persistent-data body of version v: RGBA32, no palette, levels of 2x2 halving, the given offsets (levels + 1,
// the last one the face size), faces x face-size pixel bytes.
std::vector<std::uint8_t> PersistentBody(std::uint32_t v, const std::vector<std::uint32_t>& kOffsets,
                                         std::uint32_t uiFaces, std::uint32_t uiPlatformFaceSize)
{
    // Fields go out in the order the loader reads them. One missing or misplaced field shifts all
    // that follow, and the good cases below would then fail.
    SceneBytes kBody = SceneBody(v);
    const NiTexelFormat& kFormat = TF::RGBA32;
    kBody.U32(static_cast<std::uint32_t>(kFormat.GetKind()));
    kBody.U8(kFormat.GetBitsPerPixel());
    kBody.U32(static_cast<std::uint32_t>(kFormat.GetRendererFormat()));
    kBody.U32(kFormat.GetRendererExtra());
    kBody.U8(kFormat.GetFlags());
    kBody.U32(static_cast<std::uint32_t>(kFormat.GetLayoutWord()));
    for (std::uint32_t i = 0; i < TF::CHANNEL_COUNT; i++)
    {
        kBody.U32(static_cast<std::uint32_t>(kFormat.GetChannel(i).eChannel));
        kBody.U32(static_cast<std::uint32_t>(kFormat.GetChannel(i).eRepresentation));
        kBody.U8(kFormat.GetChannel(i).ucBits);
        kBody.U8(kFormat.GetChannel(i).bFlag ? 1 : 0);
    }
    // The null link says that there is no palette, so the file needs no second object.
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    // The offset list has one extra entry at its end, the face size, so {0, 16, 20} describes 2
    // levels.
    const std::uint32_t uiLevels = static_cast<std::uint32_t>(kOffsets.size()) - 1;
    kBody.U32(uiLevels);
    kBody.U32(4);
    for (std::uint32_t l = 0; l < uiLevels; l++)
    {
        // Level 0 is 2x2 and later levels are 1x1, in step with offsets 0, 16 and 20 at 4 bytes a
        // pixel.
        kBody.U32(l == 0 ? 2u : 1u);
        kBody.U32(l == 0 ? 2u : 1u);
        kBody.U32(kOffsets[l]);
    }
    kBody.U32(kOffsets.back());
    if (v >= 0x14020006)
        kBody.U32(uiPlatformFaceSize);
    kBody.U32(uiFaces);
    kBody.U32(NiPersistentSrcTextureRendererData::NI_DX9);
    // Byte values count up from 0, wrapping at 256, so a test can tell from a value where in the
    // data it was read.
    for (std::uint32_t i = 0; i < uiFaces * kOffsets.back(); i++)
        kBody.U8(static_cast<std::uint8_t>(i));
    return kBody.m_kBytes;
}

TEST(NiPersistentSrcTextureRendererDataTest, OlderLayoutAndTablesTheFileCannotBackOnLoad)
{
    // Before 20.2.0.6 there is no platform face size: it is the face size.
    for (std::uint32_t uiVersion : {0x14020005u, 0x14020007u})
    {
        SCOPED_TRACE(uiVersion);
        NiObjectStream kStream;
        NiRefPtr<NiObject> spObject = LoadSceneBytes(
            kStream,
            BuildSceneFile(uiVersion,
                           {{"NiPersistentSrcTextureRendererData", PersistentBody(uiVersion, {0, 16, 20}, 2, 64)}}, {},
                           {0}));
        auto* pkData = NiCastTo<NiPersistentSrcTextureRendererData>(spObject.Get());
        ASSERT_NE(pkData, nullptr) << kStream.GetMessage();
        // The older file must fall back to the stored face size, 20, while the newer one returns
        // the 64 written in its body.
        EXPECT_EQ(pkData->GetPlatformFaceSize(), uiVersion >= 0x14020006 ? 64u : 20u);
        EXPECT_EQ(pkData->GetMipmapLevels(), 2u);
        EXPECT_EQ(pkData->GetFaces(), 2u);
        EXPECT_EQ(pkData->GetWidth(1), 1u);
        EXPECT_EQ(pkData->GetOffset(1), 16u);
        EXPECT_EQ(pkData->GetFaceSize(), 20u);
        EXPECT_EQ(pkData->GetTargetPlatform(), std::uint32_t(NiPersistentSrcTextureRendererData::NI_DX9));
        // Two faces of 20 bytes end at index 39, so this proves that the data of both faces was
        // read.
        EXPECT_EQ(pkData->GetPixels()[39], 39); // the second face's last byte
    }

    struct BadCase
    {
        const char* pcName;
        std::vector<std::uint32_t> kOffsets;
        std::uint32_t uiFaces;
    };
    const BadCase akCases[] = {
        {"first offset not 0", {4, 16}, 1},
        {"offsets fall", {0, 12, 8}, 1},
        {"no face", {0, 16}, 0},
        {"more faces than a cube map", {0, 16}, 7},
        {"more levels than a chain has", std::vector<std::uint32_t>(NiPixelData::MAX_LEVELS + 2, 0), 1},
    };
    for (const BadCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        NiObjectStream kStream;
        EXPECT_EQ(
            LoadSceneBytes(kStream, BuildSceneFile(0x14020007,
                                                   {{"NiPersistentSrcTextureRendererData",
                                                     PersistentBody(0x14020007, kCase.kOffsets, kCase.uiFaces, 0)}},
                                                   {}, {0}))
                .Get(),
            nullptr);
        // The result code must say malformed as well, so a load that failed for another reason
        // does not pass as a refusal.
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    }
}
} // namespace
