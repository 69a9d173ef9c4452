/*
 * Exercises the shader registry through its static entry points and through the inspection calls
 * of a fake subclass. Each fixture test builds one registry, which becomes the current instance,
 * gives it a callback that stores reported messages in a file-wide vector, and drops the registry
 * afterwards. The loader functions are fakes whose static fields both steer their answers and
 * record their arguments, so they are reset around each fixture test. The retrieval tests add a
 * renderer and two registered libraries, and follow a request from the cache through the libraries
 * in registration order.
 */
#include "NiShaderRegistry.h"

#include "NiFakeShaderLibrary.h"
#include "NiFakeShaderLoaders.h"
#include "NiFakeShaderRegistry.h"
#include "NiGlobalConstantEntry.h"
#include "NiRecordingRenderer.h"
#include "NiRecordingShader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// File-wide because the error callback is a plain function with no object to write to. SetUp()
// empties it, so a fixture test sees just its own messages.
std::vector<std::string> g_kReportedMessages;

// Answers 77 so that ReportErrorAnswersTheCallbacksResult can tell the callback's answer from the
// 0 given when there is no registry. The two expectations apply to each report made under the
// fixture: code 1, not recoverable.
std::uint32_t RecordReportedMessage(const char* pcMessage, std::uint32_t uiCode, bool bRecoverable)
{
    g_kReportedMessages.emplace_back(pcMessage);
    EXPECT_EQ(uiCode, 1u);
    EXPECT_FALSE(bRecoverable);
    return 77;
}

class NiShaderFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_kReportedMessages.clear();
        // The loaders keep their state in statics, which outlive a test. They are reset here and
        // again in TearDown(), so leftover answers or a library pointer cannot leak from one test
        // into another.
        NiFakeShaderLoaders::Reset();
        // Construction makes this registry the current instance, so the static calls in the test
        // bodies reach it from here on.
        m_spFactory = new NiFakeShaderRegistry;
        m_spFactory->SetErrorCallback(&RecordReportedMessage);
    }

    void TearDown() override
    {
        // The registry must not outlive its test: NiShaderFactoryNoInstanceTest asserts that no
        // instance is current.
        m_spFactory = nullptr;
        NiFakeShaderLoaders::Reset();
    }

    // Tests that check destruction assign null to it themselves; the assignment in TearDown() then
    // has nothing left to release.
    NiRefPtr<NiFakeShaderRegistry> m_spFactory;
};

// A plain TEST, since the fixture would create a registry. Without one, the boolean calls answer
// false, the error code and parser count are 0, and the entry lookup gives null.
TEST(NiShaderFactoryNoInstanceTest, StaticOperationsDoNothingWithoutAFactory)
{
    // Precondition for the rest of the test: with a registry still current, the calls below would
    // act on it.
    ASSERT_EQ(NiShaderRegistry::GetInstance(), nullptr);
    const NiInternedString kName("Time");
    const float fValue = 1.0f;
    // The 5 and the address of fValue are markers. The last two checks show that a failed get
    // leaves both out parameters as they were instead of clearing them.
    std::uint32_t uiSize = 5;
    const void* pvData = &fValue;
    const char* apcDirectories[] = {"Shaders"};

    NiShaderRegistry::RemoveAllShadersFromCache();
    EXPECT_FALSE(NiShaderRegistry::SetClassCreateFunction(&NiFakeShaderLoaders::ClassCreate));
    EXPECT_FALSE(NiShaderRegistry::SetRunParserFunction(&NiFakeShaderLoaders::RunParser));
    EXPECT_EQ(NiShaderRegistry::ReportError(1, false, "%s", "text"), 0u);
    EXPECT_FALSE(NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, 1, apcDirectories, true));
    EXPECT_EQ(NiShaderRegistry::RunShaderParser(nullptr, "Shaders", false), 0u);
    EXPECT_FALSE(NiShaderRegistry::AddGlobalShaderConstant(kName, 4, 4, &fValue));
    EXPECT_FALSE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
    EXPECT_FALSE(NiShaderRegistry::GetGlobalShaderConstant(kName, uiSize, pvData));
    EXPECT_FALSE(NiShaderRegistry::SetGlobalShaderConstant(kName, 4, &fValue));
    EXPECT_EQ(NiShaderRegistry::GetGlobalShaderConstantEntry(kName), nullptr);
    EXPECT_EQ(uiSize, 5u);
    EXPECT_EQ(pvData, &fValue);
}

TEST_F(NiShaderFactoryTest, ConstructionMakesTheFactoryCurrentAndDestructionClearsIt)
{
    EXPECT_EQ(NiShaderRegistry::GetInstance(), m_spFactory.Get());
    // The fixture holds the last reference, so this assignment runs the destructor.
    m_spFactory = nullptr;
    EXPECT_EQ(NiShaderRegistry::GetInstance(), nullptr);
}

// One row of the version table, checked in both directions: major and minor must encode to
// m_uiCode, and m_uiCode must decode to the same pair.
struct VersionCase
{
    // Selects the pixel or the vertex functions. The two kinds of code differ in their upper half,
    // 0xFFFF for pixel and 0xFFFE for vertex.
    bool m_bPixel;
    std::uint32_t m_uiMajor;
    std::uint32_t m_uiMinor;
    std::uint32_t m_uiCode;
};

class NiShaderVersionTest : public NiShaderFactoryTest, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(NiShaderVersionTest, CodesFollowTheShaderVersionTokens)
{
    const VersionCase& kCase = GetParam();
    NiShaderRegistry* pkFactory = NiShaderRegistry::GetInstance();
    if (kCase.m_bPixel)
    {
        EXPECT_EQ(pkFactory->CreatePixelShaderVersion(kCase.m_uiMajor, kCase.m_uiMinor), kCase.m_uiCode);
        EXPECT_EQ(pkFactory->GetMajorPixelShaderVersion(kCase.m_uiCode), kCase.m_uiMajor);
        EXPECT_EQ(pkFactory->GetMinorPixelShaderVersion(kCase.m_uiCode), kCase.m_uiMinor);
    }
    else
    {
        EXPECT_EQ(pkFactory->CreateVertexShaderVersion(kCase.m_uiMajor, kCase.m_uiMinor), kCase.m_uiCode);
        EXPECT_EQ(pkFactory->GetMajorVertexShaderVersion(kCase.m_uiCode), kCase.m_uiMajor);
        EXPECT_EQ(pkFactory->GetMinorVertexShaderVersion(kCase.m_uiCode), kCase.m_uiMinor);
    }
}

// The lower half holds the major version in its high byte and the minor version in its low byte.
// Pixel 1.4 gives 0xFFFF0000 + 0x0100 + 0x04 = 0xFFFF0104, and vertex 1.1 gives 0xFFFE0101. The
// 0.0 row shows that a zero version still carries the pixel prefix.
INSTANTIATE_TEST_SUITE_P(Versions, NiShaderVersionTest,
                         ::testing::Values(VersionCase{true, 2, 0, 0xFFFF0200u}, VersionCase{false, 2, 0, 0xFFFE0200u},
                                           VersionCase{true, 1, 4, 0xFFFF0104u}, VersionCase{false, 1, 1, 0xFFFE0101u},
                                           VersionCase{true, 3, 0, 0xFFFF0300u}, VersionCase{false, 3, 0, 0xFFFE0300u},
                                           VersionCase{true, 0, 0, 0xFFFF0000u}));

TEST_F(NiShaderFactoryTest, PlatformNameIsDX9)
{
    EXPECT_STREQ(m_spFactory->GetPlatformName(), "DX9");
}

// Two adds bring the count to 2. The first release leaves the entry in place, the second removes
// it, and the third no longer finds the name and fails.
TEST_F(NiShaderFactoryTest, GlobalConstantNeedsAsManyReleasesAsAdds)
{
    const NiInternedString kName("FrameTime");
    const float fTime = 0.5f;
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kName, 4, sizeof(fTime), &fTime));
    // Same type and size as the first add, so the add succeeds; the different value makes an
    // overwrite visible.
    const float fOther = 9.0f;
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kName, 4, sizeof(fOther), &fOther));

    // The second add keeps the stored value.
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalShaderConstant(kName, uiSize, pvData));
    EXPECT_EQ(uiSize, 4u);
    EXPECT_EQ(*static_cast<const float*>(pvData), 0.5f);

    // A raw pointer, so the count of 2 below stands for the two adds alone. A smart pointer would
    // add a reference of its own.
    NiGlobalConstantEntry* pkEntry = NiShaderRegistry::GetGlobalShaderConstantEntry(kName);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->GetRefCount(), 2u);
    EXPECT_EQ(pkEntry->GetName(), kName);
    EXPECT_EQ(pkEntry->GetType(), 4u);

    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
    EXPECT_EQ(NiShaderRegistry::GetGlobalShaderConstantEntry(kName), pkEntry);
    // Gives up the registry's last reference, so pkEntry must not be dereferenced from here on.
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
    EXPECT_EQ(NiShaderRegistry::GetGlobalShaderConstantEntry(kName), nullptr);
    EXPECT_FALSE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
    EXPECT_EQ(m_spFactory->GetGlobalConstantCount(), 0u);
}

TEST_F(NiShaderFactoryTest, AddingAnExistingNameWithAnotherTypeFailsAndChangesNothing)
{
    const NiInternedString kName("Tint");
    const std::uint32_t uiValue = 3;
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kName, 3, sizeof(uiValue), &uiValue));
    // Differs from the stored constant in type, 10 against 3, and in size, 16 bytes against 4, so
    // the checks below would expose a partial change made before the add was refused.
    const float afColor[4] = {1, 2, 3, 4};
    EXPECT_FALSE(NiShaderRegistry::AddGlobalShaderConstant(kName, 10, sizeof(afColor), afColor));

    NiGlobalConstantEntry* pkEntry = NiShaderRegistry::GetGlobalShaderConstantEntry(kName);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->GetType(), 3u);
    EXPECT_EQ(pkEntry->GetDataSize(), 4u);
    // Still 1: the refused add took no reference, so one release is enough to balance the first
    // add.
    EXPECT_EQ(pkEntry->GetRefCount(), 1u);
    EXPECT_EQ(*static_cast<const std::uint32_t*>(pkEntry->GetData()), 3u);
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
}

// The buffer starts at 4 bytes, grows to 16 with the larger set, and stays at 16 when 4 bytes are
// set again. The reported size is therefore that of the buffer and not of the latest value.
TEST_F(NiShaderFactoryTest, StoredValuesGrowTheBufferButNeverShrinkIt)
{
    const NiInternedString kName("Wind");
    const float fSmall = 2.0f;
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kName, 7, sizeof(fSmall), &fSmall));

    const float afLarge[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    ASSERT_TRUE(NiShaderRegistry::SetGlobalShaderConstant(kName, sizeof(afLarge), afLarge));
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalShaderConstant(kName, uiSize, pvData));
    EXPECT_EQ(uiSize, 16u);
    EXPECT_EQ(std::memcmp(pvData, afLarge, sizeof(afLarge)), 0);

    const float fAgain = 8.0f;
    ASSERT_TRUE(NiShaderRegistry::SetGlobalShaderConstant(kName, sizeof(fAgain), &fAgain));
    ASSERT_TRUE(NiShaderRegistry::GetGlobalShaderConstant(kName, uiSize, pvData));
    EXPECT_EQ(uiSize, 16u);
    // The short set replaces the first float and leaves the other three from afLarge in place.
    const float afExpected[4] = {8.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_EQ(std::memcmp(pvData, afExpected, sizeof(afExpected)), 0);

    // Setting does not create a constant; an unknown name is refused.
    EXPECT_FALSE(NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("Absent"), 4, &fAgain));
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
}

// Null data with a nonzero size is a valid add, and the constant can be read before its first set.
TEST_F(NiShaderFactoryTest, AConstantAddedWithoutDataHasAZeroedBufferOfItsSize)
{
    const NiInternedString kName("Empty");
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kName, 9, 64, nullptr));
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalShaderConstant(kName, uiSize, pvData));
    EXPECT_EQ(uiSize, 64u);
    ASSERT_NE(pvData, nullptr);
    const std::vector<char> kZeros(64, 0);
    EXPECT_EQ(std::memcmp(pvData, kZeros.data(), 64), 0);
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
}

TEST_F(NiShaderFactoryTest, DestroyingTheFactoryReleasesTheConstantsItStillHolds)
{
    const float fValue = 1.0f;
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(NiInternedString("Left"), 4, 4, &fValue));
    // The smart pointer keeps the entry alive after the registry is gone so that its count can
    // still be read: 2 for the registry and this pointer, then 1 for this pointer alone.
    NiRefPtr<NiGlobalConstantEntry> spEntry = NiShaderRegistry::GetGlobalShaderConstantEntry(NiInternedString("Left"));
    EXPECT_EQ(spEntry->GetRefCount(), 2u);
    m_spFactory = nullptr;
    EXPECT_EQ(spEntry->GetRefCount(), 1u);
}

// The fixture sets no ClassCreate function, so the load fails with exactly one message and
// registers nothing.
TEST_F(NiShaderFactoryTest, LoadingALibraryWithoutClassCreateIsReported)
{
    const char* apcDirectories[] = {"Data\\Shaders"};
    EXPECT_FALSE(NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, 1, apcDirectories, true));
    EXPECT_EQ(g_kReportedMessages,
              std::vector<std::string>{"LoadAndRegisterShaderLibrary: No valid ClassCreate call\n"});
    EXPECT_EQ(m_spFactory->GetLibraryCount(), 0u);
}

// The answer 0 is the same as without a registry; the reported message is what tells the two cases
// apart.
TEST_F(NiShaderFactoryTest, RunningAParserWithoutRunParserIsReported)
{
    EXPECT_EQ(NiShaderRegistry::RunShaderParser(nullptr, "Data\\Shaders", false), 0u);
    EXPECT_EQ(g_kReportedMessages, std::vector<std::string>{"LoadAndRegisterShaderLibrary: No valid RunParser call\n"});
}

TEST_F(NiShaderFactoryTest, LoadingALibraryHandsTheArgumentsOnAndRegistersTheResult)
{
    // Creating the renderer is enough to make it current. The test passes it nowhere, yet
    // ClassCreate must receive it.
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    ASSERT_TRUE(NiShaderRegistry::SetClassCreateFunction(&NiFakeShaderLoaders::ClassCreate));
    NiFakeShaderLibrary* pkLibrary = new NiFakeShaderLibrary("NSBShaderLib");
    NiFakeShaderLoaders::ms_pkLibraryToHand = pkLibrary;

    const char* apcDirectories[] = {"Data\\Shaders", "Data\\Shaders\\Generated"};
    EXPECT_TRUE(NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, 2, apcDirectories, true));
    EXPECT_EQ(NiFakeShaderLoaders::ms_uiClassCreateCalls, 1u);
    // The null name passed above is recorded by the fake as this text, so null is handed on and
    // not replaced by a default name.
    EXPECT_EQ(NiFakeShaderLoaders::ms_kLibraryName, "<null>");
    EXPECT_EQ(NiFakeShaderLoaders::ms_pkClassCreateRenderer, spRenderer.Get());
    EXPECT_EQ(NiFakeShaderLoaders::ms_kDirectories,
              (std::vector<std::string>{"Data\\Shaders", "Data\\Shaders\\Generated"}));
    EXPECT_TRUE(NiFakeShaderLoaders::ms_bClassCreateRecurse);
    EXPECT_EQ(m_spFactory->GetFirstLibrary(), pkLibrary);
    // The one reference is the registry's own, so the hand-over from ClassCreate left none behind.
    EXPECT_EQ(pkLibrary->GetRefCount(), 1u);
    EXPECT_TRUE(g_kReportedMessages.empty());
}

// The return value is the function's own answer and no proof of a registration: the second load
// answers true while the library count stays at 0.
TEST_F(NiShaderFactoryTest, AFailedClassCreateIsAnsweredAsIsAndRegistersNothing)
{
    ASSERT_TRUE(NiShaderRegistry::SetClassCreateFunction(&NiFakeShaderLoaders::ClassCreate));
    NiFakeShaderLoaders::ms_bClassCreateAnswer = false;
    const char* apcDirectories[] = {"Shaders"};
    EXPECT_FALSE(NiShaderRegistry::LoadAndRegisterShaderLibrary("Effects", 1, apcDirectories, false));
    EXPECT_EQ(NiFakeShaderLoaders::ms_kLibraryName, "Effects");
    EXPECT_EQ(m_spFactory->GetLibraryCount(), 0u);

    // Success without a library registers nothing either.
    NiFakeShaderLoaders::ms_bClassCreateAnswer = true;
    EXPECT_TRUE(NiShaderRegistry::LoadAndRegisterShaderLibrary("Effects", 1, apcDirectories, false));
    EXPECT_EQ(m_spFactory->GetLibraryCount(), 0u);
}

TEST_F(NiShaderFactoryTest, RunningAParserHandsTheArgumentsOnAndAnswersItsCount)
{
    ASSERT_TRUE(NiShaderRegistry::SetRunParserFunction(&NiFakeShaderLoaders::RunParser));
    NiFakeShaderLoaders::ms_uiParserAnswer = 12;
    EXPECT_EQ(NiShaderRegistry::RunShaderParser(nullptr, "Data\\Shaders", false), 12u);
    EXPECT_EQ(NiFakeShaderLoaders::ms_uiRunParserCalls, 1u);
    EXPECT_EQ(NiFakeShaderLoaders::ms_kParserName, "<null>");
    EXPECT_EQ(NiFakeShaderLoaders::ms_kParserDirectory, "Data\\Shaders");
    EXPECT_FALSE(NiFakeShaderLoaders::ms_bRunParserRecurse);
    // No renderer exists in this test. The parser is run all the same and is handed null, whereas
    // shader retrieval stops without a renderer.
    EXPECT_EQ(NiFakeShaderLoaders::ms_pkRunParserRenderer, nullptr);
}

// The arguments are formatted before the callback runs, so it receives finished text.
TEST_F(NiShaderFactoryTest, ReportErrorAnswersTheCallbacksResult)
{
    EXPECT_EQ(NiShaderRegistry::ReportError(1, false, "Shader %s pass %d\n", "Skin", 2), 77u);
    EXPECT_EQ(g_kReportedMessages, std::vector<std::string>{"Shader Skin pass 2\n"});
}

// The front of the message is kept and the end is cut, including the implementation number. The
// size is one less than the buffer because the terminator takes the last place.
TEST_F(NiShaderFactoryTest, ReportErrorCutsAMessageLongerThanItsBuffer)
{
    const std::string kLongName(5000, 'n');
    NiShaderRegistry::ReportError(1, false, "Failed to find shader %s, Implementation %d\n", kLongName.c_str(), 3);
    ASSERT_EQ(g_kReportedMessages.size(), 1u);
    const std::string& kMessage = g_kReportedMessages[0];
    EXPECT_EQ(kMessage.size(), NiShaderRegistry::ERROR_BUFFER_SIZE - 1);
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test.
    EXPECT_EQ(kMessage.rfind("Failed to find shader nnn", 0), 0u);
}

// Retrieval through the factory's cache and its libraries, as materials use it.
class NiShaderRetrievalTest : public NiShaderFactoryTest
{
protected:
    // The base SetUp() must run first, because it creates the registry that the libraries are
    // registered with. First is registered before Second, and that order decides which is asked
    // first.
    void SetUp() override
    {
        NiShaderFactoryTest::SetUp();
        m_spRenderer = new NiRecordingRenderer;
        m_spFirst = new NiFakeShaderLibrary("First");
        m_spSecond = new NiFakeShaderLibrary("Second");
        m_spFactory->RegisterLibrary(m_spFirst);
        m_spFactory->RegisterLibrary(m_spSecond);
    }

    // The fixture's library references go first, then the registry with its own, and the renderer
    // last, so it is still there while the others are torn down.
    void TearDown() override
    {
        m_spFirst = nullptr;
        m_spSecond = nullptr;
        NiShaderFactoryTest::TearDown();
        m_spRenderer = nullptr;
    }

    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiFakeShaderLibraryPtr m_spFirst;
    NiFakeShaderLibraryPtr m_spSecond;
};

TEST_F(NiShaderRetrievalTest, TheFirstLibraryInOrderThatBuildsTheShaderWins)
{
    NiRecordingShaderPtr spInSecond = new NiRecordingShader("Water", 0);
    // Lava exists in both libraries with the same implementation, so the answer depends on library
    // order alone. Water exists in Second only and must be found after First has missed.
    NiRecordingShaderPtr spAlsoInSecond = new NiRecordingShader("Lava", 1);
    NiRecordingShaderPtr spInFirst = new NiRecordingShader("Lava", 1);
    m_spSecond->AddShader(spInSecond);
    m_spSecond->AddShader(spAlsoInSecond);
    m_spFirst->AddShader(spInFirst);

    EXPECT_EQ(m_spFactory->RetrieveShader("Water", 0, true), spInSecond.Get());
    EXPECT_EQ(m_spFactory->RetrieveShader("Lava", 1, true), spInFirst.Get());
    EXPECT_EQ(m_spSecond->GetLastRenderer(), m_spRenderer.Get());
    EXPECT_TRUE(g_kReportedMessages.empty());
}

TEST_F(NiShaderRetrievalTest, RetrievalIsCachedByNameAndImplementation)
{
    NiRecordingShaderPtr spZero = new NiRecordingShader("Skin", 0);
    NiRecordingShaderPtr spOne = new NiRecordingShader("Skin", 1);
    m_spFirst->AddShader(spZero);
    m_spFirst->AddShader(spOne);

    EXPECT_EQ(m_spFactory->RetrieveShader("Skin", 0, true), spZero.Get());
    EXPECT_EQ(m_spFirst->GetShaderCalls(), 1u);
    EXPECT_EQ(m_spFactory->RetrieveShader("Skin", 0, true), spZero.Get());
    // Still 1: the repeated request was answered from the cache without asking the library.
    EXPECT_EQ(m_spFirst->GetShaderCalls(), 1u);

    // The same name with another implementation is a separate cache key, so the library is asked
    // again.
    EXPECT_EQ(m_spFactory->RetrieveShader("Skin", 1, true), spOne.Get());
    EXPECT_EQ(m_spFirst->GetShaderCalls(), 2u);
    EXPECT_EQ(m_spFactory->FindShader("Skin", 1), spOne.Get());
    EXPECT_TRUE(m_spFactory->IsValidShader(spOne));
    EXPECT_EQ(m_spFactory->GetCachedShaderCount(), 2u);

    // The cache holds a reference; emptying it gives it back.
    EXPECT_EQ(spZero->GetRefCount(), 3u);
    // The three references counted above are spZero, the library and the cache. Emptying the cache
    // leaves the first two.
    NiShaderRegistry::RemoveAllShadersFromCache();
    EXPECT_EQ(spZero->GetRefCount(), 2u);
    // Validity means being in the cache: spOne still exists here but is no longer valid.
    EXPECT_FALSE(m_spFactory->IsValidShader(spOne));
}

TEST_F(NiShaderRetrievalTest, AMissIsReportedOnlyWhenAskedFor)
{
    EXPECT_EQ(m_spFactory->RetrieveShader("Missing", 0, false), nullptr);
    EXPECT_TRUE(g_kReportedMessages.empty());
    EXPECT_EQ(m_spFactory->RetrieveShader("Missing", 4, true), nullptr);
    EXPECT_EQ(g_kReportedMessages, std::vector<std::string>{"Failed to find shader Missing, Implementation 4\n"});
    // Two requests made two calls to each library, so a miss is not cached and the next request
    // searches again.
    EXPECT_EQ(m_spFirst->GetShaderCalls(), 2u);
    EXPECT_EQ(m_spSecond->GetShaderCalls(), 2u);
}

// Unlike a miss, a missing name is reported even though the last argument is false. An empty
// string and null are treated alike.
TEST_F(NiShaderRetrievalTest, AnEmptyNameIsReportedAndNoLibraryIsAsked)
{
    EXPECT_EQ(m_spFactory->RetrieveShader("", 0, false), nullptr);
    EXPECT_EQ(m_spFactory->RetrieveShader(nullptr, 0, false), nullptr);
    EXPECT_EQ(g_kReportedMessages, (std::vector<std::string>{"Attempting to RetrieveShader w/out a valid name!\n",
                                                             "Attempting to RetrieveShader w/out a valid name!\n"}));
    EXPECT_EQ(m_spFirst->GetShaderCalls(), 0u);
}

TEST_F(NiShaderRetrievalTest, NothingIsRetrievedWithoutARenderer)
{
    NiRecordingShaderPtr spShader = new NiRecordingShader("Water", 0);
    m_spFirst->AddShader(spShader);
    // Drops the renderer, so none is current. Retrieval then ends before a library is asked,
    // although First holds the shader.
    m_spRenderer = nullptr;
    EXPECT_EQ(m_spFactory->RetrieveShader("Water", 0, true), nullptr);
    EXPECT_EQ(m_spFirst->GetShaderCalls(), 0u);
}

TEST_F(NiShaderRetrievalTest, LibrariesAreFoundAndUnregisteredByName)
{
    EXPECT_EQ(m_spFactory->FindLibrary("Second"), m_spSecond.Get());
    EXPECT_EQ(m_spFactory->FindLibrary("Third"), nullptr);
    m_spFactory->UnregisterLibrary("First");
    // GetFirstLibrary() starts the walk that GetNextLibrary() continues, so the order of these two
    // checks matters.
    EXPECT_EQ(m_spFactory->GetFirstLibrary(), m_spSecond.Get());
    EXPECT_EQ(m_spFactory->GetNextLibrary(), nullptr);
    // Just the fixture's reference remains; the registry gave up its own on unregistering.
    EXPECT_EQ(m_spFirst->GetRefCount(), 1u);
}
} // namespace
