/*
 * Exercises a fragment material from descriptor to finished shader. A test material takes
 * replaceable callbacks for planning passes and making programs, and counts its plan and create
 * calls, so a test can force a failure at one step and see how far generation went. A descriptor
 * leads to a pass plan, the plan to a shader with vertex and pixel programs, and each program's
 * uniforms to bindings in the pass's constant maps. Successful shaders are cached and failures
 * remembered, both by descriptor, while fallbacks may change or restart the plan in between. Other
 * tests call the naming, binding and program cache methods directly.
 */
#include "FragmentMaterialTestObjects.h"
#include "NiFakeGPUProgramCache.h"
#include "NiFakeShaderRegistry.h"
#include "NiMaterialFragmentLibrary.h"
#include "NiMaterialResourceProducerNode.h"
#include "NiRecordingConstantMap.h"
#include "NiShaderAttributeDescription.h"
#include "NiShaderConstantLookup.h"
#include "NiShaderRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Copies the text into a std::string because the character array ends with this function. The
// tests expect 35 characters, so the buffer has to hold 36 with the terminator.
std::string DescriptorName(const NiMaterialDescriptor& kDescriptor)
{
    char acName[NiMaterialDescriptor::NAME_SIZE];
    kDescriptor.GetName(acName);
    return acName;
}

} // namespace

// Google Test builds a fresh fixture for each TEST_F, so the cached shaders, failed descriptors
// and call counters of one test never reach the next. File-level variables such as the fallback
// log are not covered by this and have to be reset by hand.
class NiFragmentMaterialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spLibrary = new NiMaterialFragmentLibrary(1);
        m_spMaterial = new NiTestFragmentMaterial(m_spLibrary);
    }

    // Keeps the identifier fixed and varies only the first word, so two calls with the same word
    // ask for the same descriptor. The result is a raw pointer on which no reference is taken
    // here, so use it only while the material still holds the shader.
    NiShader* Generate(std::uint32_t uiWord)
    {
        return m_spMaterial->GenerateShader(NiMakeTestDescriptor("TestMaterial", uiWord));
    }

    NiRefPtr<NiMaterialFragmentLibrary> m_spLibrary;
    NiRefPtr<NiTestFragmentMaterial> m_spMaterial;
};

namespace
{

// Fallbacks are plain functions; they report to this log.
struct FallbackCall
{
    int iFallback;
    // The failure code of the attempt that led to this call, as handed to the fallback.
    std::uint32_t uiResult;
    std::uint32_t uiPass;
    // The scratch value as it was on entry, before FallbackA increments it. It shows whether the
    // value survived from the previous call or was started again at zero.
    std::uint32_t uiScratch;
};
// Shared by all tests in the process and not reset by the fixture. A test that reads it must clear
// it first, or entries from an earlier test would shift the indices and the size.
std::vector<FallbackCall> s_kFallbackCalls;
// How many more times FallbackA answers true. It is lowered on every call and goes below zero once
// used up, which still reads as false.
int s_iFallbackATrueAnswers = 0;

bool FallbackA(const NiMaterialDescriptor&, std::uint32_t uiResult, std::uint32_t uiPass, NiRenderPassDescriptor*,
               std::uint32_t, std::uint32_t*, std::uint32_t* puiScratch)
{
    s_kFallbackCalls.push_back({0, uiResult, uiPass, *puiScratch});
    // Leaves a mark for the next call. The caller's scratch word goes from 0 to 1, so a retry
    // under the same fallback logs 1 while a newly chosen fallback logs 0.
    ++*puiScratch;
    // The comparison uses the value before the decrement. Starting from 1, the first call tests 1
    // > 0 and returns true, the second tests 0 > 0 and returns false.
    return s_iFallbackATrueAnswers-- > 0;
}

bool FallbackB(const NiMaterialDescriptor&, std::uint32_t uiResult, std::uint32_t uiPass, NiRenderPassDescriptor*,
               std::uint32_t, std::uint32_t*, std::uint32_t* puiScratch)
{
    s_kFallbackCalls.push_back({1, uiResult, uiPass, *puiScratch});
    return false;
}

// Drops the second pass of a two-pass plan.
bool FallbackDropPass(const NiMaterialDescriptor&, std::uint32_t, std::uint32_t, NiRenderPassDescriptor*, std::uint32_t,
                      std::uint32_t* puiPassCount, std::uint32_t*)
{
    s_kFallbackCalls.push_back({2, 0, 0, 0});
    *puiPassCount = 1;
    // True asks for another attempt with the plan as it now stands. The shortened pass count
    // therefore has to be used directly, without planning again, which would bring the second pass
    // back.
    return true;
}
} // namespace

// The hash folds the words in order with a factor of 33 and takes the result modulo 37. For the
// last case, 0xFFFFFFFF acts as -1, so the sum is -35937, which wraps to 4294931359 and leaves 34.
// Computing in a wider or signed type would give another bucket.
TEST(NiMaterialDescriptorTest, HashAndNameUseTheFourWords)
{
    const struct
    {
        std::uint32_t auiWords[4];
        std::uint32_t uiHash;
        const char* pcName;
    } akCases[] = {
        {{0, 0, 0, 0}, 0, "00000000-00000000-00000000-00000000"},
        // ((1 * 33 + 2) * 33 + 3) * 33 + 4 = 38218 = 37 * 1032 + 34
        {{1, 2, 3, 4}, 34, "00000001-00000002-00000003-00000004"},
        // Wrapping unsigned arithmetic.
        {{0xFFFFFFFF, 0xABCDEF01, 0x10, 0x7}, 28, "FFFFFFFF-ABCDEF01-00000010-00000007"},
        {{0xFFFFFFFF, 0, 0, 0}, 34, "FFFFFFFF-00000000-00000000-00000000"},
    };
    for (const auto& kCase : akCases)
    {
        const NiMaterialDescriptor kDescriptor =
            NiMakeTestDescriptor("Any", kCase.auiWords[0], kCase.auiWords[1], kCase.auiWords[2], kCase.auiWords[3]);
        EXPECT_EQ(kDescriptor.GetHash(), kCase.uiHash);
        EXPECT_EQ(DescriptorName(kDescriptor), kCase.pcName);
        // Four words of eight hexadecimal digits plus three dashes make 35. Small words are padded
        // with zeros, so the length does not depend on the values.
        EXPECT_EQ(DescriptorName(kDescriptor).size(), 35u);
    }
}

TEST(NiMaterialDescriptorTest, EqualityNeedsTheSameIdentifierAndWords)
{
    const NiMaterialDescriptor kA = NiMakeTestDescriptor("KindA", 5, 6, 7, 8);
    const NiMaterialDescriptor kB = NiMakeTestDescriptor("KindB", 5, 6, 7, 8);
    NiMaterialDescriptor kCopy = kA;
    EXPECT_TRUE(kCopy == kA);
    EXPECT_FALSE(kA == kB);
    // The identifier takes no part in the hash, so these two unequal descriptors share a bucket. A
    // lookup has to compare with operator== as well and cannot rely on the hash alone.
    EXPECT_EQ(kA.GetHash(), kB.GetHash());
    // Changes the last word only, which proves that the comparison reaches all the way to index 3.
    kCopy.SetWord(3, 9);
    EXPECT_FALSE(kCopy == kA);
    EXPECT_TRUE(NiMaterialDescriptor() == NiMaterialDescriptor());
    EXPECT_FALSE(NiMaterialDescriptor().GetIdentifier().Exists());
}

TEST_F(NiFragmentMaterialTest, ProgramVersionsAndFallbackIndices)
{
    // The major part sits in the upper 16 bits and the minor part in the lower ones: 12 * 65536 +
    // 1 = 786433.
    EXPECT_EQ(m_spMaterial->GetProgramVersion(0), (12u << 16) + 1);
    EXPECT_EQ(m_spMaterial->GetProgramVersion(1), (12u << 16) + 1);
    // Program type 2 has no major version to report, so only the lower part, 1, remains.
    EXPECT_EQ(m_spMaterial->GetProgramVersion(2), 1u);
    EXPECT_EQ(m_spMaterial->AddFallback(FallbackA), 0);
    // A null fallback still takes up an index, which is why the next one gets 2. Indices handed
    // out earlier stay valid because nothing is packed together.
    EXPECT_EQ(m_spMaterial->AddFallback(nullptr), 1);
    EXPECT_EQ(m_spMaterial->AddFallback(FallbackB), 2);
}

// The two mappings are not inverses of each other. Types 7 and 10 both give "float4", but that
// name gives back 7. Type 8 is written "float4x3" yet is found under "float3x3", while "float4x3"
// itself gives 0. Code that sends a type through its name and back can end up with a different
// number.
TEST_F(NiFragmentMaterialTest, TypeNamesAndUVSetNames)
{
    const struct
    {
        std::uint32_t uiType;
        const char* pcName;
    } akNames[] = {{1, "bool"},   {3, "int"},      {4, "float"},    {5, "float2"},  {6, "float3"},
                   {7, "float4"}, {8, "float4x3"}, {9, "float4x4"}, {10, "float4"}, {11, "sampler"},
                   {0, nullptr},  {2, nullptr},    {14, nullptr}};
    for (const auto& kName : akNames)
    {
        // Starts with text in the string so that an unknown type has to clear it. Types 0, 2 and
        // 14 must leave a null string and not the old content.
        NiInternedString kText("stale");
        m_spMaterial->TypeNameFromAttributeType(kText, kName.uiType);
        EXPECT_TRUE(kText == kName.pcName) << kName.uiType;
    }
    const struct
    {
        // Mixed case such as "INT" and "Float2" must be accepted. Unknown, empty and null names
        // all give 0.
        const char* pcName;
        std::uint32_t uiType;
    } akTypes[] = {{"bool", 1},     {"INT", 3},    {"uint", 3},     {"float", 4},    {"Float2", 5},
                   {"float3", 6},   {"float4", 7}, {"float3x3", 8}, {"float4x4", 9}, {"sampler", 11},
                   {"float4x3", 0}, {"double", 0}, {"", 0},         {nullptr, 0}};
    for (const auto& kType : akTypes)
        EXPECT_EQ(m_spMaterial->AttributeTypeFromTypeName(kType.pcName), kType.uiType)
            << (kType.pcName ? kType.pcName : "null");

    NiInternedString kUV;
    m_spMaterial->GetUVSetName(kUV, 1);
    EXPECT_STREQ(kUV.GetString(), "UVSet1");
    // Reuses the string that holds "UVSet1", so the name must be replaced and not appended to.
    m_spMaterial->GetUVSetName(kUV, 0);
    EXPECT_STREQ(kUV.GetString(), "UVSet0");
}

// Each offset entry is {program type, object kind, first index}. The scan covers the passes before
// the given count, walks backwards and stops after the pass that starts the group.
TEST_F(NiFragmentMaterialTest, MaximumFirstIndexScansBackToTheGroupStart)
{
    NiRenderPassDescriptor akPasses[4];
    akPasses[0].m_kObjectOffsets.Add({1, 2, 9});
    // The flagged pass belongs to the group itself, so its 3 counts, while the 9 of the pass
    // before it must not.
    akPasses[1].m_bFirstPassOfGroup = true;
    akPasses[1].m_kObjectOffsets.Add({1, 2, 3});
    akPasses[2].m_kObjectOffsets.Add({0, 2, 5});
    akPasses[2].m_kObjectOffsets.Add({1, 4, 7});
    akPasses[3].m_kObjectOffsets.Add({1, 2, 4});
    // Passes 3, 2 and 1 give 4, 5 and 3 for kind 2, so the maximum is 5. The 5 belongs to program
    // type 0, so the search looks at the kind and ignores the program type.
    EXPECT_EQ(NiFragmentMaterial::GetMaximumFirstIndex(2, akPasses, 4), 5u);
    EXPECT_EQ(NiFragmentMaterial::GetMaximumFirstIndex(4, akPasses, 4), 7u);
    // With a count of 1 only pass 0 is looked at. It carries no group flag, so the scan ends at
    // the start of the array and finds 9.
    EXPECT_EQ(NiFragmentMaterial::GetMaximumFirstIndex(2, akPasses, 1), 9u);
    EXPECT_EQ(NiFragmentMaterial::GetMaximumFirstIndex(3, akPasses, 4), 0u);
    // A count of zero must return 0 without reading a pass. An unsigned index that starts at count
    // - 1 would wrap here.
    EXPECT_EQ(NiFragmentMaterial::GetMaximumFirstIndex(2, akPasses, 0), 0u);
}

TEST_F(NiFragmentMaterialTest, ShadersAreCachedPerDescriptor)
{
    NiShader* pkFirst = m_spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(pkFirst, nullptr);
    // The second request must return the same object without planning or creating again, which the
    // two counters below confirm.
    EXPECT_EQ(m_spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0), pkFirst);
    EXPECT_EQ(m_spMaterial->m_uiPlanCalls, 1u);
    EXPECT_EQ(m_spMaterial->m_uiCreateCalls, 1u);
    EXPECT_TRUE(pkFirst->IsInitialized());
    EXPECT_TRUE(m_spMaterial->IsShaderCurrent(pkFirst, nullptr, nullptr, nullptr, nullptr, 0));

    // Same words, another identifier: another shader.
    NiShader* pkOther = m_spMaterial->GenerateShader(NiMakeTestDescriptor("OtherMaterial", 1));
    ASSERT_NE(pkOther, nullptr);
    EXPECT_NE(pkOther, pkFirst);
    EXPECT_EQ(m_spMaterial->GetCachedShaderCount(), 2u);
    // Being in the cache is not enough. A shader is current only if its own descriptor equals the
    // one the material would build now, and here the identifiers differ.
    EXPECT_FALSE(m_spMaterial->IsShaderCurrent(pkOther, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(m_spMaterial->IsShaderCurrent(nullptr, nullptr, nullptr, nullptr, nullptr, 0));

    // A shader of another material kind has no fragment instance descriptor.
    NiRefPtr<NiShader> spPlain = new NiShader;
    EXPECT_FALSE(m_spMaterial->IsShaderCurrent(spPlain, nullptr, nullptr, nullptr, nullptr, 0));

    // Makes building the descriptor fail. GetCurrentShader and PrepareShaderForGeometry need that
    // step and so fail even though a matching shader is cached. PrepareShader receives a finished
    // descriptor and still succeeds.
    m_spMaterial->m_bBuildResult = false;
    EXPECT_EQ(m_spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_FALSE(m_spMaterial->PrepareShaderForGeometry(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(m_spMaterial->PrepareShader(NiMakeTestDescriptor("TestMaterial", 1)));
}

TEST_F(NiFragmentMaterialTest, FailedDescriptorsAreNotTriedAgain)
{
    // Taken as a baseline because shaders from elsewhere may still be alive. The check below
    // compares against it and not against zero.
    const int iLive = NiFakeFragmentShader::GetLiveCount();
    struct Case
    {
        const char* pcLabel;
        std::function<void(NiTestFragmentMaterial&)> kSetup;
        // Shows how far the attempt got: 0 when the plan itself is rejected, 1 when a shader was
        // requested and a later step failed.
        std::uint32_t uiCreates;
    };
    const std::vector<Case> kCases = {
        {"plan error",
         [](NiTestFragmentMaterial& kMaterial)
         {
             // A nonzero return value is an error in itself, and the pass count is left unset on
             // this path.
             kMaterial.m_kPlan = [](const NiMaterialDescriptor&, NiRenderPassDescriptor*, std::uint32_t, std::uint32_t&)
             { return 3u; };
         },
         0},
        {"empty plan",
         [](NiTestFragmentMaterial& kMaterial)
         {
             kMaterial.m_kPlan =
                 [](const NiMaterialDescriptor&, NiRenderPassDescriptor*, std::uint32_t, std::uint32_t& uiCount)
             {
                 uiCount = 0;
                 return 0u;
             };
         },
         0},
        {"plan longer than the pass array",
         [](NiTestFragmentMaterial& kMaterial)
         {
             kMaterial.m_kPlan =
                 [](const NiMaterialDescriptor&, NiRenderPassDescriptor*, std::uint32_t uiMax, std::uint32_t& uiCount)
             {
                 // One more than the array can hold. Such a count has to be rejected before the
                 // passes are walked, or the loop would read past the end of the array.
                 uiCount = uiMax + 1;
                 return 0u;
             };
         },
         0},
        {"no shader", [](NiTestFragmentMaterial& kMaterial) { kMaterial.m_bCreateResult = false; }, 1},
        {"no declaration", [](NiTestFragmentMaterial& kMaterial) { kMaterial.m_bDeclarationResult = false; }, 1},
        {"blend refused",
         [](NiTestFragmentMaterial& kMaterial)
         {
             kMaterial.m_kPlan = [](const NiMaterialDescriptor&, NiRenderPassDescriptor* pkPasses, std::uint32_t,
                                    std::uint32_t& uiCount)
             {
                 // Needed together with the refusing shader below. Without the override no blend
                 // state would be set on the pass and the refusal would never be triggered.
                 pkPasses[0].m_bBlendOverride = true;
                 uiCount = 1;
                 return 0u;
             };
             kMaterial.m_kConfigureShader = [](NiFakeFragmentShader* pkShader) { pkShader->SetRefuseAlphaBlend(true); };
         },
         1},
        {"vertex program fails",
         [](NiTestFragmentMaterial& kMaterial)
         {
             kMaterial.m_kVertex = [](const NiMaterialDescriptor&, NiTObjectSet<NiMaterialResource>&)
             { return static_cast<NiGPUProgram*>(nullptr); };
         },
         1},
    };
    for (const Case& kCase : kCases)
    {
        // Every case uses the same descriptor, and failures are remembered per material. With a
        // shared material the second case would return null from that record without running its
        // own setup.
        NiRefPtr<NiTestFragmentMaterial> spMaterial = new NiTestFragmentMaterial(m_spLibrary);
        kCase.kSetup(*spMaterial);
        const NiMaterialDescriptor kDescriptor = NiMakeTestDescriptor("TestMaterial", 7);
        EXPECT_EQ(spMaterial->GenerateShader(kDescriptor), nullptr) << kCase.pcLabel;
        EXPECT_TRUE(spMaterial->IsFailedDescriptor(kDescriptor)) << kCase.pcLabel;
        // The second call must be answered from the failure record, so the plan counter stays at 1
        // although two calls were made.
        EXPECT_EQ(spMaterial->GenerateShader(kDescriptor), nullptr) << kCase.pcLabel;
        EXPECT_EQ(spMaterial->m_uiPlanCalls, 1u) << kCase.pcLabel;
        EXPECT_EQ(spMaterial->m_uiCreateCalls, kCase.uiCreates) << kCase.pcLabel;
        EXPECT_EQ(spMaterial->GetCachedShaderCount(), 0u) << kCase.pcLabel;
        // Shaders of failed attempts are deleted.
        EXPECT_EQ(NiFakeFragmentShader::GetLiveCount(), iLive) << kCase.pcLabel;
    }
}

// The fallbacks registered here take the indices 0 to 3, with A at 1 and B at 3. Null entries are
// passed over. The scratch word lasts as long as one fallback stays chosen and starts at zero for
// the next, so the log reads 0, 1, 0.
TEST_F(NiFragmentMaterialTest, FallbacksAreConsultedInOrderAfterEachFailure)
{
    s_kFallbackCalls.clear();
    // One true answer gives A exactly one retry. With 0 it would be called once and B would follow
    // at once.
    s_iFallbackATrueAnswers = 1;
    m_spMaterial->AddFallback(nullptr);
    m_spMaterial->AddFallback(FallbackA);
    m_spMaterial->AddFallback(nullptr);
    m_spMaterial->AddFallback(FallbackB);
    // Every vertex program fails; pixel programs fail too, so the vertex code (2) must win.
    m_spMaterial->m_kVertex = [](const NiMaterialDescriptor&, NiTObjectSet<NiMaterialResource>&)
    { return static_cast<NiGPUProgram*>(nullptr); };
    m_spMaterial->m_kPixel = [](const NiMaterialDescriptor&, NiTObjectSet<NiMaterialResource>&)
    { return static_cast<NiGPUProgram*>(nullptr); };
    const int iLive = NiFakeFragmentShader::GetLiveCount();
    EXPECT_EQ(Generate(3), nullptr);
    // A answers true once (retry with the same plan), then false; B is chosen with a fresh plan and gives up.
    ASSERT_EQ(s_kFallbackCalls.size(), 3u);
    EXPECT_EQ(s_kFallbackCalls[0].iFallback, 0);
    EXPECT_EQ(s_kFallbackCalls[0].uiResult, NiFragmentMaterial::RC_VERTEX_PROGRAM_FAILED);
    EXPECT_EQ(s_kFallbackCalls[0].uiScratch, 0u);
    EXPECT_EQ(s_kFallbackCalls[1].iFallback, 0);
    EXPECT_EQ(s_kFallbackCalls[1].uiScratch, 1u);
    EXPECT_EQ(s_kFallbackCalls[2].iFallback, 1);
    EXPECT_EQ(s_kFallbackCalls[2].uiScratch, 0u);
    // Plans: with A, with B, and the one after B gave up, which finds no fallback left and stops.
    EXPECT_EQ(m_spMaterial->m_uiPlanCalls, 3u);
    // One shader for the first attempt, one for A's retry and one under B. The third plan creates
    // none, because no fallback is left by then.
    EXPECT_EQ(m_spMaterial->m_uiCreateCalls, 3u);
    EXPECT_EQ(NiFakeFragmentShader::GetLiveCount(), iLive);
    // The descriptor is recorded as failed only after the fallbacks have been used up.
    EXPECT_TRUE(m_spMaterial->IsFailedDescriptor(NiMakeTestDescriptor("TestMaterial", 3)));

    // Without fallbacks one failure ends generation after one attempt; a pixel failure gives code 1 to nobody.
    NiRefPtr<NiTestFragmentMaterial> spPlain = new NiTestFragmentMaterial(m_spLibrary);
    spPlain->m_kPixel = m_spMaterial->m_kPixel;
    EXPECT_EQ(spPlain->GenerateShader(NiMakeTestDescriptor("TestMaterial", 3)), nullptr);
    EXPECT_EQ(spPlain->m_uiCreateCalls, 1u);
}

TEST_F(NiFragmentMaterialTest, FallbackThatRewritesThePlanSucceeds)
{
    // The size check below expects a single entry, so calls logged by other tests have to go.
    s_kFallbackCalls.clear();
    m_spMaterial->AddFallback(FallbackDropPass);
    m_spMaterial->m_kPlan =
        [](const NiMaterialDescriptor&, NiRenderPassDescriptor* pkPasses, std::uint32_t, std::uint32_t& uiCount)
    {
        pkPasses[0].m_kVertexDescriptor = NiMakeTestDescriptor("TestVertex", 1);
        pkPasses[0].m_kPixelDescriptor = NiMakeTestDescriptor("TestPixel", 1);
        // The first word numbers the passes, 1 and 2, so the pixel callback can tell which pass it
        // is asked for and fail only the second.
        pkPasses[1].m_kVertexDescriptor = NiMakeTestDescriptor("TestVertex", 2);
        pkPasses[1].m_kPixelDescriptor = NiMakeTestDescriptor("TestPixel", 2);
        uiCount = 2;
        return 0u;
    };
    // The second pass's pixel program cannot be made.
    m_spMaterial->m_kPixel = [](const NiMaterialDescriptor& kDescriptor, NiTObjectSet<NiMaterialResource>&)
    { return kDescriptor.GetWord(0) == 2 ? nullptr : new NiGPUProgram(NiGPUProgram::PROGRAM_PIXEL); };
    NiShader* pkShader = Generate(5);
    ASSERT_NE(pkShader, nullptr);
    EXPECT_EQ(s_kFallbackCalls.size(), 1u);
    EXPECT_EQ(static_cast<NiFakeFragmentShader*>(pkShader)->GetPasses().size(), 1u);
    // The retry worked on the plan that the fallback had shortened. A second plan call would have
    // restored both passes and failed again.
    EXPECT_EQ(m_spMaterial->m_uiPlanCalls, 1u);
}

// The plan has three passes and the shader refuses to append the second. Generation leaves that
// pass out and goes on, so plan passes 0 and 2 become shader passes 0 and 1. An index into the
// plan is therefore not an index into the shader.
TEST_F(NiFragmentMaterialTest, PassesCarryBlendStateAndSkipRefusedAppends)
{
    m_spMaterial->m_kPlan =
        [](const NiMaterialDescriptor&, NiRenderPassDescriptor* pkPasses, std::uint32_t, std::uint32_t& uiCount)
    {
        pkPasses[0].m_bShaderFlag = true;
        for (std::uint32_t ui = 0; ui < 3; ++ui)
        {
            pkPasses[ui].m_kVertexDescriptor = NiMakeTestDescriptor("TestVertex", ui);
            pkPasses[ui].m_kPixelDescriptor = NiMakeTestDescriptor("TestPixel", ui);
        }
        pkPasses[2].m_bBlendOverride = true;
        pkPasses[2].m_bAlphaBlend = true;
        uiCount = 3;
        return 0u;
    };
    m_spMaterial->m_kConfigureShader = [](NiFakeFragmentShader* pkShader) { pkShader->RefuseAppend(1); };
    NiFakeFragmentShader* pkShader = static_cast<NiFakeFragmentShader*>(Generate(4));
    ASSERT_NE(pkShader, nullptr);
    // Comes from m_bShaderFlag on the first planned pass.
    EXPECT_TRUE(pkShader->GetPipelineSwitch());
    ASSERT_EQ(pkShader->GetPasses().size(), 2u);
    // Blend state is passed on only where the plan sets the override. The first pass leaves it
    // untouched, which is different from switching blending off.
    EXPECT_FALSE(pkShader->GetPasses()[0].bBlendSet);
    EXPECT_TRUE(pkShader->GetPasses()[1].bBlendSet);
    EXPECT_TRUE(pkShader->GetPasses()[1].bAlphaBlend);
    // The refused record's programs were never asked for.
    ASSERT_EQ(m_spMaterial->m_kVertexRequests.size(), 2u);
    // Word 2 in the second request shows that programs were requested for plan pass 2 directly
    // after pass 0.
    EXPECT_EQ(m_spMaterial->m_kVertexRequests[1].GetWord(0), 2u);
    EXPECT_NE(pkShader->GetPasses()[1].aspPrograms[1], nullptr);
}

TEST_F(NiFragmentMaterialTest, PassProgramResultCodes)
{
    const NiRenderPassDescriptor::ObjectOffsets kNoOffsets;
    const NiMaterialDescriptor kVertex = NiMakeTestDescriptor("TestVertex", 1);
    const NiMaterialDescriptor kPixel = NiMakeTestDescriptor("TestPixel", 1);
    const struct
    {
        const char* pcLabel;
        std::function<void(NiFakeFragmentShader&)> kSetup;
        std::uint32_t uiResult;
    } akCases[] = {
        {"success", [](NiFakeFragmentShader&) {}, NiFragmentMaterial::RC_SUCCESS},
        {"no pass programs", [](NiFakeFragmentShader& kShader) { kShader.SetSupportsPassPrograms(false); },
         NiFragmentMaterial::RC_SHADER_REFUSED},
        {"program refused", [](NiFakeFragmentShader& kShader) { kShader.SetRefuseProgram(true); },
         NiFragmentMaterial::RC_SHADER_REFUSED},
        {"no constant map", [](NiFakeFragmentShader& kShader) { kShader.SetWithoutConstantMaps(true); },
         NiFragmentMaterial::RC_BINDING_FAILED},
    };
    for (const auto& kCase : akCases)
    {
        NiRefPtr<NiFakeFragmentShader> spShader = new NiFakeFragmentShader(NiMakeTestDescriptor("TestMaterial", 1));
        std::uint32_t uiPass = 0;
        // GeneratePassPrograms fills a pass that already exists, so one is appended before the
        // case changes the shader's behaviour.
        spShader->AppendRenderPass(uiPass);
        kCase.kSetup(*spShader);
        EXPECT_EQ(m_spMaterial->GeneratePassPrograms(kVertex, kPixel, kNoOffsets, spShader, uiPass), kCase.uiResult)
            << kCase.pcLabel;
    }

    // A uniform that cannot be bound (a static) fails the pass with 16.
    m_spMaterial->m_kPixel = [](const NiMaterialDescriptor&, NiTObjectSet<NiMaterialResource>& kUniforms)
    {
        NiRefPtr<NiMaterialResource> spStatic = new NiMaterialResource;
        spStatic->SetSource(NiMaterialResource::SOURCE_STATIC);
        kUniforms.Add(spStatic);
        return new NiGPUProgram(NiGPUProgram::PROGRAM_PIXEL);
    };
    NiRefPtr<NiFakeFragmentShader> spShader = new NiFakeFragmentShader(NiMakeTestDescriptor("TestMaterial", 1));
    std::uint32_t uiPass = 0;
    spShader->AppendRenderPass(uiPass);
    EXPECT_EQ(m_spMaterial->GeneratePassPrograms(kVertex, kPixel, kNoOffsets, spShader, uiPass),
              NiFragmentMaterial::RC_BINDING_FAILED);
}

TEST_F(NiFragmentMaterialTest, ResourcesBindBySource)
{
    NiRefPtr<NiFakeFragmentShader> spShader = new NiFakeFragmentShader(NiMakeTestDescriptor("TestMaterial", 1));
    std::uint32_t uiPass = 0;
    spShader->AppendRenderPass(uiPass);
    NiRecordingConstantMap* pkMap = static_cast<NiRecordingConstantMap*>(spShader->GetPassConstantMap(uiPass, 1));
    const NiRenderPassDescriptor::ObjectOffsets kNoOffsets;
    const NiMaterialDescriptor kVertex;
    const NiMaterialDescriptor kPixel;

    NiRefPtr<NiMaterialResourceProducerNode> spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
    // Count 4 and extra 2 are packed into one word for the map, (4 << 16) + 2 = 262146, as the
    // expected entry below shows.
    NiMaterialResource* pkPredefined = m_spMaterial->AddPredefinedUniform(spUniforms, 5, 0, 4, 2);
    NiMaterialResource* pkGlobal = m_spMaterial->AddGlobalUniform(spUniforms, "g_FogTint", 7, 1);
    NiMaterialResource* pkAttribute = m_spMaterial->AddAttributeUniform(spUniforms, "g_Shininess", 4, 1);
    NiFragmentMaterial::ProgramContext kContext;
    kContext.m_spUniforms = spUniforms;
    NiMaterialResource* pkSampler = m_spMaterial->AddTextureSampler(kContext, "Base", 2);
    NiRefPtr<NiMaterialResource> spStatic = new NiMaterialResource;
    spStatic->SetSource(NiMaterialResource::SOURCE_STATIC);

    // Fixes the shader, the pass and program type 1, so the calls differ only in the resource. The
    // map passed in is the one of that same program type.
    auto Bind = [&](NiMaterialResource* pkResource)
    { return m_spMaterial->BindResource(spShader, pkMap, pkResource, kVertex, kPixel, kNoOffsets, uiPass, 1); };
    EXPECT_TRUE(Bind(pkPredefined));
    EXPECT_TRUE(Bind(pkSampler));
    EXPECT_TRUE(Bind(pkAttribute));
    EXPECT_FALSE(Bind(spStatic));
    // Declared at function scope so that a registry created here lives until the test ends. It has
    // to exist before the global uniform is bound, and one that is already installed is left in
    // place.
    NiRefPtr<NiFakeShaderRegistry> spRegistry;
    if (!NiShaderRegistry::GetInstance())
        spRegistry = new NiFakeShaderRegistry;
    EXPECT_TRUE(Bind(pkGlobal));
    // The registration made for the entry is released again.
    NiGlobalConstantEntry* pkEntry = NiShaderRegistry::GetGlobalShaderConstantEntry("g_FogTint");
    EXPECT_EQ(pkEntry, nullptr);

    // Entries follow the order of the Bind calls. The sampler is missing because it goes to the
    // pass's sampler list and not to the constant map. The sizes follow from the types: 4 bytes
    // for one float, 16 for a float4.
    const std::vector<std::string> kExpected = {
        "Predefined(World," + std::to_string((4u << 16) + 2) + ",0,g_World)",
        "Attribute(g_Shininess,4,0,4,4,none)",
        "Global(g_FogTint,7,0,16,16,data)",
    };
    EXPECT_EQ(pkMap->GetEntries(), kExpected);
    ASSERT_EQ(spShader->GetPasses()[0].kSamplers.size(), 1u);
    // The name joins the map name and its index, "Base" and 2. Index 0 adds no number, as the
    // naming test shows.
    EXPECT_EQ(spShader->GetPasses()[0].kSamplers[0], "Base,Base2,2,-1");

    // Samplers bind only as predefined resources.
    pkSampler->SetSource(NiMaterialResource::SOURCE_GLOBAL);
    EXPECT_FALSE(Bind(pkSampler));
    pkSampler->SetSource(NiMaterialResource::SOURCE_ATTRIBUTE);
    EXPECT_FALSE(Bind(pkSampler));
    // A refused entry is a failed binding.
    pkMap->RefuseKey("World");
    EXPECT_FALSE(Bind(pkPredefined));
}

TEST_F(NiFragmentMaterialTest, ObjectUniformsTakeTheOffsetOfTheirOwnKindAndProgramType)
{
    NiRefPtr<NiFakeFragmentShader> spShader = new NiFakeFragmentShader(NiMakeTestDescriptor("TestMaterial", 1));
    std::uint32_t uiPass = 0;
    spShader->AppendRenderPass(uiPass);
    NiRecordingConstantMap* pkMap = static_cast<NiRecordingConstantMap*>(spShader->GetPassConstantMap(uiPass, 1));

    // A split pass holding point lights from index 3 and spot lights from index 1 (pixel program), and directional
    // lights of the vertex program from index 5.
    NiRenderPassDescriptor::ObjectOffsets kOffsets;
    // An entry for spot lights in program type 0. The bindings below are for type 1, so this one
    // must be skipped. If the program type were ignored, the spot light could come out at 0 + 5 =
    // 5.
    kOffsets.Add({0, NiShaderConstantLookup::OBJECT_SPOT_LIGHT, 5});
    kOffsets.Add({1, NiShaderConstantLookup::OBJECT_POINT_LIGHT, 3});
    kOffsets.Add({1, NiShaderConstantLookup::OBJECT_SPOT_LIGHT, 1});

    NiRefPtr<NiMaterialResourceProducerNode> spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
    NiMaterialResource* pkSpot =
        m_spMaterial->AddObjectUniform(spUniforms, 8, NiShaderConstantLookup::OBJECT_SPOT_LIGHT, 0, "Spot", 1);
    NiMaterialResource* pkPoint =
        m_spMaterial->AddObjectUniform(spUniforms, 8, NiShaderConstantLookup::OBJECT_POINT_LIGHT, 1, "Point", 1);
    NiMaterialResource* pkDirectional =
        m_spMaterial->AddObjectUniform(spUniforms, 10, NiShaderConstantLookup::OBJECT_DIRECTIONAL_LIGHT, 2, nullptr, 1);
    const NiMaterialDescriptor kNone;
    for (NiMaterialResource* pkResource : {pkSpot, pkPoint, pkDirectional})
        EXPECT_TRUE(m_spMaterial->BindResource(spShader, pkMap, pkResource, kNone, kNone, kOffsets, uiPass, 1));
    // The fourth field is the uniform's own index plus the matching offset. Spot gives 0 + 1 = 1
    // and point 1 + 3 = 4, while directional has no entry and stays at 2. The variable names keep
    // the index from before the shift, so the same program text serves every split pass.
    const std::vector<std::string> kExpected = {
        "Object(WorldPosition,0,g_SpotWorldPosition0,1,4)",
        "Object(WorldPosition,0,g_PointWorldPosition,4,2)",
        "Object(WorldDirection,0,g_WorldDirection2,2,3)",
    };
    EXPECT_EQ(pkMap->GetEntries(), kExpected);
}

TEST_F(NiFragmentMaterialTest, UniformNaming)
{
    NiRefPtr<NiMaterialResourceProducerNode> spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
    const struct
    {
        std::uint32_t uiIndex;
        const char* pcPrefix;
        // The name is "g_", the prefix, the semantic and the index, but index 1 adds no number. A
        // null prefix is left out.
        const char* pcVariable;
    } akObjects[] = {{0, "Light", "g_LightDiffuse0"}, {1, "Light", "g_LightDiffuse"}, {2, nullptr, "g_Diffuse2"}};
    for (const auto& kObject : akObjects)
    {
        NiMaterialResource* pkResource =
            m_spMaterial->AddObjectUniform(spUniforms, 6, 2, kObject.uiIndex, kObject.pcPrefix, 1);
        ASSERT_NE(pkResource, nullptr);
        EXPECT_STREQ(pkResource->GetVariable().GetString(), kObject.pcVariable);
        EXPECT_STREQ(pkResource->GetSemantic().GetString(), "Diffuse");
        EXPECT_STREQ(pkResource->GetType().GetString(), "float4");
        EXPECT_EQ(pkResource->GetSource(), NiMaterialResource::SOURCE_OBJECT);
        EXPECT_EQ(pkResource->GetObjectKind(), 2u);
        EXPECT_EQ(pkResource->GetExtra(), kObject.uiIndex);
        EXPECT_FALSE(pkResource->GetLabel().Exists());
    }
    const std::uint32_t uiOutputs = spUniforms->GetOutputCount();
    EXPECT_EQ(m_spMaterial->AddObjectUniform(spUniforms, 25, 1, 0, "Light", 1), nullptr);
    // A rejected object uniform must not leave a half-built output on the node, so the count is
    // the same as before the call.
    EXPECT_EQ(spUniforms->GetOutputCount(), uiOutputs);

    NiMaterialResource* pkBone = m_spMaterial->AddPredefinedUniform(spUniforms, 33, 0, 30, 0);
    EXPECT_STREQ(pkBone->GetVariable().GetString(), "g_BoneMatrix3");
    // This constant is float4x3 without being asked. The world matrix on the next lines gets that
    // type through the 3 in its third argument.
    EXPECT_STREQ(pkBone->GetType().GetString(), "float4x3");
    EXPECT_EQ(pkBone->GetCount(), 30u);
    NiMaterialResource* pkWorld3 = m_spMaterial->AddPredefinedUniform(spUniforms, 5, 3, 1, 0);
    EXPECT_STREQ(pkWorld3->GetType().GetString(), "float4x3");
    NiMaterialResource* pkUnknown = m_spMaterial->AddPredefinedUniform(spUniforms, 500, 0, 1, 0);
    // An unknown predefined number still yields a resource, with nothing after "g_". An unknown
    // object number returns null instead, so callers have to treat the two differently.
    EXPECT_STREQ(pkUnknown->GetVariable().GetString(), "g_");

    NiFragmentMaterial::ProgramContext kContext;
    kContext.m_spUniforms = spUniforms;
    NiMaterialResource* pkSampler = m_spMaterial->AddTextureSampler(kContext, "Base", 0);
    EXPECT_STREQ(pkSampler->GetVariable().GetString(), "Base");
    EXPECT_STREQ(pkSampler->GetType().GetString(), "sampler");
    EXPECT_EQ(pkSampler->GetSource(), NiMaterialResource::SOURCE_PREDEFINED);

    NiMaterialResource* pkGlobal = m_spMaterial->AddGlobalUniform(spUniforms, "FogTint", 8, 2);
    EXPECT_STREQ(pkGlobal->GetType().GetString(), "float4x3");
    EXPECT_STREQ(pkGlobal->GetVariable().GetString(), "FogTint");
    EXPECT_EQ(pkGlobal->GetSource(), NiMaterialResource::SOURCE_GLOBAL);
    EXPECT_EQ(pkGlobal->GetCount(), 2u);
    EXPECT_EQ(m_spMaterial->AddAttributeUniform(spUniforms, "Gloss", 4, 1)->GetSource(),
              NiMaterialResource::SOURCE_ATTRIBUTE);
}

TEST_F(NiFragmentMaterialTest, ProgramCachesAndShaderCache)
{
    NiRefPtr<NiFakeGPUProgramCache> spVertex =
        new NiFakeGPUProgramCache(NiGPUProgram::PROGRAM_VERTEX, "vs_3_0", {"vs_3_0"});
    NiRefPtr<NiFakeGPUProgramCache> spPixel =
        new NiFakeGPUProgramCache(NiGPUProgram::PROGRAM_PIXEL, "ps_3_0", {"ps_3_0"});
    m_spMaterial->SetProgramCache(spVertex, 0);
    m_spMaterial->SetProgramCache(spPixel, 1);
    // Only types 0 and 1 have a slot. Type 2 is ignored, and reading it back gives null.
    m_spMaterial->SetProgramCache(spPixel, 2);
    EXPECT_EQ(m_spMaterial->GetProgramCache(0), spVertex);
    EXPECT_EQ(m_spMaterial->GetProgramCache(1), spPixel);
    EXPECT_EQ(m_spMaterial->GetProgramCache(2), nullptr);

    ASSERT_NE(Generate(1), nullptr);
    // Setting the cache that is already in place changes nothing, so the cached shader stays. A
    // different cache, as below, drops the shaders because they were built with programs from the
    // old one.
    m_spMaterial->SetProgramCache(spVertex, 0);
    EXPECT_EQ(m_spMaterial->GetCachedShaderCount(), 1u);
    NiRefPtr<NiFakeGPUProgramCache> spOther =
        new NiFakeGPUProgramCache(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", {"vs_2_0"});
    m_spMaterial->SetProgramCache(spOther, 0);
    EXPECT_EQ(m_spMaterial->GetCachedShaderCount(), 0u);

    m_spMaterial->SetProgramDirectory("Shaders/Generated");
    m_spMaterial->LoadProgramCaches();
    ASSERT_NE(Generate(1), nullptr);
    m_spMaterial->ReleaseCachedShaders();
    EXPECT_EQ(m_spMaterial->GetCachedShaderCount(), 0u);
    // ReleasePrograms appears once, from ReleaseCachedShaders. The earlier change of the vertex
    // cache dropped the shaders without releasing the programs of the pixel cache.
    const std::vector<std::string> kExpected = {"SetWorkingDirectory(Shaders/Generated)", "Load", "ReleasePrograms"};
    EXPECT_EQ(spPixel->GetCalls(), kExpected);
    // A released descriptor is generated again.
    ASSERT_NE(Generate(1), nullptr);
    // One plan for the first shader, one after the vertex cache was changed and one after the
    // release.
    EXPECT_EQ(m_spMaterial->m_uiPlanCalls, 3u);
}

TEST_F(NiFragmentMaterialTest, FindFragmentAsksTheLibrariesAndClones)
{
    NiRefPtr<NiMaterialFragmentNode> spFragment = new NiMaterialFragmentNode;
    spFragment->SetName("Tint");
    spFragment->AddInputResource("float3", "Color", nullptr, "ColorIn");
    // Added after the material was built and still found, so the material looks in the library at
    // the time of the call and keeps no earlier copy of its contents.
    m_spLibrary->AddFragment(spFragment);
    NiRefPtr<NiMaterialFragmentNode> spClone = m_spMaterial->FindFragment("Tint");
    ASSERT_NE(spClone, nullptr);
    EXPECT_NE(spClone, spFragment);
    // The clone is deep. Its input resources are objects of their own, so changing them cannot
    // alter the library's fragment.
    EXPECT_NE(spClone->GetInput(0), spFragment->GetInput(0));
    EXPECT_EQ(m_spMaterial->FindFragment("Tnit"), nullptr);
    EXPECT_EQ(m_spMaterial->FindFragment(nullptr), nullptr);
}

TEST_F(NiFragmentMaterialTest, FailedProgramDescriptorsArePerProgramType)
{
    const NiMaterialDescriptor kDescriptor = NiMakeTestDescriptor("TestVertex", 11, 2);
    EXPECT_FALSE(m_spMaterial->IsFailedProgramDescriptor(kDescriptor, 0));
    m_spMaterial->AddFailedProgramDescriptor(kDescriptor, 0);
    EXPECT_TRUE(m_spMaterial->IsFailedProgramDescriptor(kDescriptor, 0));
    // The same descriptor may fail as one program type and still be valid as the other, so each
    // type has its own record.
    EXPECT_FALSE(m_spMaterial->IsFailedProgramDescriptor(kDescriptor, 1));
    // Equal words under another identifier do not match, so the record compares the identifier
    // too.
    EXPECT_FALSE(m_spMaterial->IsFailedProgramDescriptor(NiMakeTestDescriptor("TestPixel", 11, 2), 0));
}
