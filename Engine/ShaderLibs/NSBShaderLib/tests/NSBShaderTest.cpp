// The binary shader file: round trips through the writer and reader, and byte fixtures of every version gate.
#include "NSBShader.h"
#include "NSBBinaryIO.h"
#include "NSBByteBuilder.h"
#include "NiMemStream.h"

#include <gtest/gtest.h>

namespace
{
// The builder lays out file bytes without going through the library's writer, so a mistake that
// the reader and writer share can't cancel itself out in a round trip.
typedef NSBByteBuilder B;

// A failed load shows up in one of two ways. Without pbOk the result is a null pointer, which the
// caller's ASSERT_TRUE catches; with pbOk the shader comes back even after a failure and the
// outcome is only in *pbOk.
NSBShaderPtr LoadBytes(const std::vector<std::uint8_t>& kBytes, bool* pbOk = nullptr)
{
    NiMemStream kStream(kBytes.data(), std::uint32_t(kBytes.size()));
    NSBShaderPtr spShader = new NSBShader;
    bool bOk = spShader->LoadBinary(kStream);
    if (pbOk)
        *pbOk = bOk;
    // The condition groups as (bOk || pbOk) ? spShader : null, because || binds tighter than ?:.
    return bOk || pbOk ? spShader : NSBShaderPtr();
}

// The check on SaveBinary is an EXPECT because ASSERT macros need a function returning void. The
// bytes are copied into the vector because the stream that owns them ends with this function.
std::vector<std::uint8_t> SaveBytes(const NSBShader& kShader, bool bBigEndian = false)
{
    NiMemStream kStream;
    EXPECT_TRUE(kShader.SaveBinary(kStream, bBigEndian));
    const auto* pucData = static_cast<const std::uint8_t*>(kStream.GetData());
    return std::vector<std::uint8_t>(pucData, pucData + kStream.GetSize());
}

TEST(NSBShaderTest, WriterReproducesTheBuiltFileInBothByteOrders)
{
    const B::Shader kSample = B::Sample();
    for (bool bBig : {false, true})
    {
        std::vector<std::uint8_t> kBytes = B::Build(kSample, 0x00010011, bBig);
        NSBShaderPtr spShader = LoadBytes(kBytes);
        ASSERT_TRUE(spShader) << bBig;
        // The library writes exactly what the independent builder wrote, in either byte order.
        EXPECT_EQ(SaveBytes(*spShader, bBig), kBytes) << bBig;
        // Saving in the order opposite to the one read shows that the loaded values no longer
        // depend on the source file's byte order.
        EXPECT_EQ(SaveBytes(*spShader, !bBig), B::Build(kSample, 0x00010011, !bBig)) << bBig;
    }
}

TEST(NSBShaderTest, ReadShaderHasEveryRecord)
{
    // Built big-endian, so a multi-byte field that the reader forgot to convert would fail the
    // comparisons below.
    NSBShaderPtr spShader = LoadBytes(B::Build(B::Sample(), 0x00010011, true));
    ASSERT_TRUE(spShader);
    EXPECT_STREQ(spShader->GetName(), "SampleShader");
    EXPECT_EQ(spShader->GetAttributeTable()->GetAttributeCount(), 12u);
    NSBAttributeDesc* pkWeights = spShader->GetAttributeTable()->GetAttributeByName("WEIGHTS");
    ASSERT_TRUE(pkWeights);
    EXPECT_EQ(pkWeights->GetArrayCount(), 2u);
    EXPECT_EQ(pkWeights->GetArrayValues(), (std::vector<float>{1, 2, 3, 4}));
    float afNine[9];
    ASSERT_TRUE(spShader->GetAttributeTable()->GetAttributeByName("M3")->GetValue_Matrix3(afNine));
    EXPECT_EQ(afNine[8], 9.0f);
    ASSERT_TRUE(spShader->GetPackingDef("Pack", false));
    EXPECT_EQ(spShader->GetPackingDef("Pack", false)->GetEntryCount(), 3u);
    NSBImplementation* pkImpl = spShader->GetImplementation(0);
    ASSERT_TRUE(pkImpl);
    EXPECT_TRUE(pkImpl->HasRequirements());
    EXPECT_EQ(pkImpl->GetRequirements()->m_uiBinormalTangentMethod, 0x1000u);
    EXPECT_FALSE(spShader->GetImplementation(1)->HasRequirements());
    EXPECT_EQ(spShader->GetMinPixelShaderVersion(), 0u);
    EXPECT_EQ(spShader->GetMaxPixelShaderVersion(), 0xFFFF0101u);
    EXPECT_EQ(spShader->GetPlatformFlags(), 2u);
    NSBConstantMap* pkMap = pkImpl->GetPixelConstantMap(false);
    ASSERT_TRUE(pkMap);
    EXPECT_EQ(pkMap->GetEntries().size(), 1u);
    EXPECT_EQ(pkMap->GetDX9Entries().size(), 1u);
    EXPECT_EQ(pkMap->GetXenonEntries().size(), 1u);
    NSBPass* pkPass = pkImpl->GetPass(0, false);
    ASSERT_TRUE(pkPass);
    EXPECT_EQ(pkPass->GetStageCount(), 2u);
    EXPECT_EQ(pkPass->GetStage(1, false)->GetObjTextureFlags(), 0x0102u);
    EXPECT_STREQ(pkPass->GetStage(0, false)->GetGlobalName(), "g_TexTransform");
    EXPECT_EQ(pkImpl->GetRenderStateGroup(false)->GetEntry(1)->m_kText, "skipped");
}

TEST(NSBShaderTest, EmptySlotsCloseUpAndAbsentEqualsEmptyString)
{
    NSBShaderPtr spShader = new NSBShader;
    spShader->SetName("S");
    spShader->SetDescription(""); // empty and absent are one thing in the file
    NSBImplementation* pkImpl = spShader->GetOrCreateImplementation("Two", true, 2);
    ASSERT_TRUE(pkImpl);
    // Pass 2 is the only pass created, so slots 0 and 1 stay empty. The writer leaves them out,
    // and after reading this pass sits in slot 0.
    pkImpl->GetPass(2, true)->GetStage(2, true)->SetName("third");
    pkImpl->GetPass(2, false)->SetName(nullptr);
    spShader->GetPackingDef("Z", true);
    spShader->GetPackingDef("A", true)->AddPackingEntry(0, 3, 0, 2, 0, 14, 0);

    NSBShaderPtr spRead = LoadBytes(SaveBytes(*spShader));
    ASSERT_TRUE(spRead);
    EXPECT_EQ(spRead->GetImplementationArraySize(), 1u);
    NSBImplementation* pkRead = spRead->GetImplementation(0);
    ASSERT_TRUE(pkRead);
    EXPECT_STREQ(pkRead->GetName(), "Two");
    EXPECT_EQ(pkRead->GetIndex(), 2u); // the index field travels; the slot is the file position
    EXPECT_EQ(pkRead->GetPassArraySize(), 1u);
    // GetStage(2, create) made stages 0, 1 and 2; all three are written.
    EXPECT_EQ(pkRead->GetPass(0, false)->GetStageCount(), 3u);
    EXPECT_EQ(pkRead->GetPass(0, false)->GetStage(1, false)->GetStage(), 1u);
    EXPECT_EQ(spRead->GetDescription(), nullptr);
    EXPECT_EQ(pkRead->GetPass(0, false)->GetName(), nullptr);
    EXPECT_EQ(spRead->GetPackingDefCount(), 2u);
    // The second save equals the first, so neither the pass's move from slot 2 to slot 0 nor the
    // empty description turning into an absent one shows in the bytes.
    EXPECT_EQ(SaveBytes(*spRead), SaveBytes(*spShader));
}

TEST(NSBShaderTest, VersionAboveCurrentIsRefusedBeforeAnythingElse)
{
    // The tag is followed by the version in little-endian order: 12 00 01 00 is 0x00010012, one
    // above the 0x00010011 that the other tests use as the newest. Nothing follows the version.
    std::vector<std::uint8_t> kBytes = {'n', 's', 'b', 0, 0x12, 0x00, 0x01, 0x00};
    bool bOk = true;
    NSBShaderPtr spShader = LoadBytes(kBytes, &bOk);
    EXPECT_FALSE(bOk);
    // The version that was read stays available after the load has failed.
    EXPECT_EQ(NSBBinaryIO::GetReadVersion(), 0x00010012u);
    kBytes = B::Build(B::Sample());
    // Damages one byte of the tag in an otherwise well-formed file, which alone must fail the
    // load.
    kBytes[1] = 'x';
    LoadBytes(kBytes, &bOk);
    EXPECT_FALSE(bOk);
}

// Every older layout reads, and what it read writes back in the current layout.
TEST(NSBShaderTest, OlderVersionsReadByTheirGates)
{
    const B::Shader kSample = B::Sample();
    // The list has gaps: 0x00010003 and 0x0001000A to 0x0001000F are not tried. The newest layout,
    // 0x00010011, is covered by the tests above.
    for (std::uint32_t uiVersion : {0x00010001u, 0x00010002u, 0x00010004u, 0x00010005u, 0x00010006u, 0x00010007u,
                                    0x00010008u, 0x00010009u, 0x00010010u})
    {
        for (bool bBig : {false, true})
        {
            NSBShaderPtr spShader = LoadBytes(B::Build(kSample, uiVersion, bBig));
            ASSERT_TRUE(spShader) << std::hex << uiVersion << " " << bBig;
            NSBImplementation* pkImpl = spShader->GetImplementation(0);
            NSBTextureStage* pkStage = pkImpl->GetPass(0, false)->GetStage(0, false);
            EXPECT_EQ(pkStage->GetObjTextureFlags(), uiVersion >= 0x00010009 ? 0x0102u : 0u) << std::hex << uiVersion;
            EXPECT_EQ(pkImpl->GetRequirements()->m_uiBinormalTangentUVSource, 0xFFFFu);
            EXPECT_EQ(spShader->GetUserDefinedDataSet() != nullptr, uiVersion >= 0x00010006);
            // EXPECT_STREQ treats null as equal only to null, so an empty class name would fail
            // here.
            EXPECT_STREQ(pkImpl->GetClassName(), nullptr);
            NSBConstantMap* pkMap = pkImpl->GetPixelConstantMap(false);
            EXPECT_EQ(pkMap->GetDX9Entries().size(), uiVersion >= 0x00010004 ? 1u : 0u);
            EXPECT_EQ(pkMap->GetXenonEntries().size(), uiVersion >= 0x00010008 ? 1u : 0u);
            const NSBPass::Program& kPixel = pkImpl->GetPass(0, false)->GetPixelProgram();
            const NSBPass::Program& kVertex = pkImpl->GetPass(0, false)->GetVertexProgram();
            EXPECT_EQ(kPixel.m_kFile, "a.psh");
            EXPECT_EQ(kVertex.m_kEntryPoint, "vmain");
            // The oldest layout differs most: the second file name repeats the first, the pixel
            // entry point is empty and the map entry has no variable name. The vertex entry point
            // is still read, as checked above.
            if (uiVersion == 0x00010001)
            {
                EXPECT_EQ(kPixel.m_kFile2, "a.psh");
                EXPECT_EQ(kPixel.m_kEntryPoint, "");
                EXPECT_EQ(kVertex.m_kTarget, "vs_2_0");
                EXPECT_EQ(pkMap->GetEntries()[0]->GetVariableName(), nullptr);
            }
            else
            {
                // The second file name has three outcomes: a copy of the first in version 1, empty
                // from 2 to 7, and read from the file from 8 on.
                EXPECT_EQ(kPixel.m_kFile2, uiVersion >= 0x00010008 ? "a.psh" : "");
                EXPECT_EQ(kPixel.m_kTarget, "ps_2_0");
                EXPECT_STREQ(pkMap->GetEntries()[0]->GetVariableName(), "gTint");
            }
            // The saved bytes are in the current layout and can't be compared with the older
            // input, so the test checks that saving, loading and saving again changes nothing.
            NSBShaderPtr spAgain = LoadBytes(SaveBytes(*spShader));
            ASSERT_TRUE(spAgain);
            EXPECT_EQ(SaveBytes(*spAgain), SaveBytes(*spShader));
        }
    }
}

TEST(NSBShaderTest, ConstantMapsOfVersion6DropTheSecondAndFourthList)
{
    B::Shader kShader;
    B::Implementation kImpl;
    B::Entry kKeep{"Keep", 0x10000000u, 0, 1, 1, "", 4, {1, 2, 3, 4}};
    B::Entry kDrop{"Drop", 0x10000000u, 0, 2, 1, "", 4, {}};
    // The lists to be dropped have different lengths, two entries and one. The reader must still
    // step over each of them in full, or whatever follows would be read from the wrong position.
    kImpl.m_kPixelMap = B::ConstantMap{1, {kKeep}, {kKeep}, {}, {kDrop, kDrop}, {kDrop}};
    kShader.m_kImplementations = {kImpl};
    NSBShaderPtr spShader = LoadBytes(B::Build(kShader, 0x00010006));
    ASSERT_TRUE(spShader);
    NSBConstantMap* pkMap = spShader->GetImplementation(0)->GetPixelConstantMap(false);
    ASSERT_EQ(pkMap->GetDX9Entries().size(), 1u);
    EXPECT_STREQ(pkMap->GetDX9Entries()[0]->GetKey(), "Keep");
    EXPECT_TRUE(pkMap->GetXenonEntries().empty());
    EXPECT_EQ(pkMap->GetEntries()[0]->GetDataSize(), 4u);
}

TEST(NSBShaderTest, RequirementsWordOtherThanOneMeansNone)
{
    B::Shader kShader;
    B::Implementation kImpl;
    // With a word of 2 no requirements are read, and the next field starts right after the word.
    // The packing name arriving intact proves that position.
    kImpl.m_uiRequirementsWord = 2;
    kImpl.m_kPackingDef = "AfterTheWord";
    kShader.m_kImplementations = {kImpl};
    NSBShaderPtr spShader = LoadBytes(B::Build(kShader));
    ASSERT_TRUE(spShader);
    EXPECT_FALSE(spShader->GetImplementation(0)->HasRequirements());
    EXPECT_STREQ(spShader->GetImplementation(0)->GetPackingDef(), "AfterTheWord");
}

// Bad files fail the load: wrong array element types or sizes, counts beyond the data, and every truncation.
TEST(NSBShaderTest, HostileFilesFail)
{
    struct Case
    {
        const char* m_pcWhat;
        // In order: element count, element type, element size, then the data. In the last case
        // 0x40000000 elements of 16 bytes make 0x400000000 bytes, whose low 32 bits are zero, so a
        // size computed in 32 bits would look as if no data were needed.
        std::vector<std::uint32_t> m_kArrayWords;
    };
    const Case akCases[] = {
        {"element type 3", {1, 3, 4, 0}},
        {"element type 8", {1, 8, 4, 0}},
        {"element size 6", {1, 4, 6, 0}},
        {"element size 20", {1, 4, 20, 0}},
        {"count beyond the data", {0x40000000u, 7, 16}},
    };
    for (const Case& kCase : akCases)
    {
        B::Shader kShader;
        kShader.m_kAttributes = {{"Array", "", 0, 14, kCase.m_kArrayWords}};
        bool bOk = true;
        LoadBytes(B::Build(kShader), &bOk);
        EXPECT_FALSE(bOk) << kCase.m_pcWhat;
    }

    std::vector<std::uint8_t> kBytes = B::Build(B::Sample());
    // Runs from the empty file to one byte short of the whole; the complete file is left out
    // because it loads. The ASSERT stops at the first cut that is wrongly accepted.
    for (std::size_t st = 0; st < kBytes.size(); ++st)
    {
        std::vector<std::uint8_t> kCut(kBytes.begin(), kBytes.begin() + st);
        bool bOk = true;
        LoadBytes(kCut, &bOk);
        ASSERT_FALSE(bOk) << "cut at " << st;
    }
    // A huge string count is refused without allocating for it.
    std::vector<std::uint8_t> kHuge = {'n', 's', 'b', 0, 0x11, 0, 1, 0, 1, 0xFF, 0xFF, 0xFF, 0x7F};
    bool bOk = true;
    // The last four bytes, FF FF FF 7F, are the count 0x7FFFFFFF in little-endian order, and the
    // file ends right after them.
    LoadBytes(kHuge, &bOk);
    EXPECT_FALSE(bOk);
}

TEST(NSBShaderTest, ArraySetterKeepsElementTypesOfTheFormat)
{
    NSBAttributeDesc kDesc;
    kDesc.SetName("A");
    float afValues[2] = {1, 2};
    ASSERT_TRUE(kDesc.SetValue_Array(afValues, 4, 4, 2));
    NiMemStream kOk;
    EXPECT_TRUE(kDesc.SaveBinary(kOk));
    // Element type 9 is turned away by the setter itself, with size and count unchanged from the
    // accepted call, so the type alone decides.
    EXPECT_FALSE(kDesc.SetValue_Array(afValues, 9, 4, 2));
}
} // namespace
