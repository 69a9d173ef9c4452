/*
 * Builds display mode lists from literal modes and checks which are kept, how one is selected by
 * its text and what happens when none is large enough. The fixture's hook turns a fatal error into
 * a recorded line, so a test can go on after it. TearDown drops the shared list and the hook, so
 * neither reaches the next test. The last test does without the fixture because it needs the real
 * process exit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CAppDisplayModeList.h"
#include "CAppOptionsFatal.h"
#include "ChildTest.h"

namespace
{
std::vector<std::string> s_kFatal;
void RecordFatal(const char* pcText, const char* pcCaption)
{
    s_kFatal.push_back(std::string(pcCaption) + ": " + pcText);
}
} // namespace

class CAppDisplayModeListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_kFatal.clear();
        SetOptionsFatalHook(&RecordFatal);
    }
    void TearDown() override
    {
        CAppDisplayModeList::DestroyInstance();
        SetOptionsFatalHook(nullptr);
    }
    static std::vector<std::string> Texts(const CAppDisplayModeList& kList)
    {
        std::vector<std::string> kOut;
        for (std::uint32_t i = 0; i < kList.GetCount(); ++i)
            kOut.push_back(kList.GetModeText(i));
        return kOut;
    }
};

TEST_F(CAppDisplayModeListTest, KeepsModesOfAtLeast1024By768InAdapterOrder)
{
    // 800 x 600 and 1280 x 720 fail on height and 1023 x 768 on width, so three of the six remain,
    // at indexes 0 to 2.
    CAppDisplayModeList* pkList = CAppDisplayModeList::CreateFromModes(
        {{1280, 1024, 32}, {1024, 768, 16}, {800, 600, 32}, {1280, 720, 32}, {1024, 768, 32}, {1023, 768, 32}});
    EXPECT_EQ(Texts(*pkList), (std::vector<std::string>{"1280 * 1024 * 32", "1024 * 768 * 16", "1024 * 768 * 32"}));
    EXPECT_EQ(pkList->GetLastIndex(), 2u);
    EXPECT_EQ(pkList->GetModeText(3), "");
    EXPECT_TRUE(s_kFatal.empty());
}

TEST_F(CAppDisplayModeListTest, FindModeSelectsOnlyAnExactText)
{
    CAppDisplayModeList* pkList = CAppDisplayModeList::CreateFromModes({{1024, 768, 16}, {1024, 768, 32}});
    std::uint32_t uiWidth = 0, uiHeight = 0, uiBits = 0;
    EXPECT_TRUE(pkList->FindMode("1024 * 768 * 32", uiWidth, uiHeight, uiBits));
    EXPECT_EQ(uiWidth, 1024u);
    EXPECT_EQ(uiHeight, 768u);
    EXPECT_EQ(uiBits, 32u);
    EXPECT_EQ(pkList->GetSelectedIndex(), 1u);
    // A trailing blank or missing blanks are enough for a miss, and a miss must leave the earlier
    // selection at index 1.
    for (const char* pcText : {"1024 * 768 * 16 ", "1024*768*16", "DEFAULT", ""})
    {
        EXPECT_FALSE(pkList->FindMode(pcText, uiWidth, uiHeight, uiBits)) << pcText;
        EXPECT_EQ(pkList->GetSelectedIndex(), 1u) << pcText;
    }
    std::uint32_t uiSelectedWidth = 0, uiSelectedHeight = 0;
    EXPECT_TRUE(pkList->GetSelectedMode(uiSelectedWidth, uiSelectedHeight));
    EXPECT_EQ(uiSelectedWidth, 1024u);
    EXPECT_EQ(uiSelectedHeight, 768u);
}

TEST_F(CAppDisplayModeListTest, NoLargeEnoughModeIsFatal)
{
    // The recording hook returns, so an empty list still comes back and can be queried.
    CAppDisplayModeList* pkList = CAppDisplayModeList::CreateFromModes({{800, 600, 32}, {1280, 720, 32}});
    EXPECT_EQ(pkList->GetCount(), 0u);
    EXPECT_EQ(s_kFatal, (std::vector<std::string>{"ERROR: Not Supported Screen Resolution!!"}));
    std::uint32_t uiWidth = 0, uiHeight = 0;
    EXPECT_FALSE(pkList->GetSelectedMode(uiWidth, uiHeight));
}

TEST(OptionsFatalTest, WithoutAHookTheBoxEndsTheProcessWithExitCode1)
{
    // The variable is set only for the child run, which takes this branch; the parent skips it and
    // checks the child's exit code.
    if (std::getenv("TALUVESTA_OPTIONS_FATAL_CHILD"))
    {
        SetOptionsFatalHook(nullptr);
        CAppDisplayModeList::CreateFromModes({{800, 600, 32}});
        ADD_FAILURE() << "the process went on";
        return;
    }
    EXPECT_EQ(RunTestInChildProcess("OptionsFatalTest.WithoutAHookTheBoxEndsTheProcessWithExitCode1",
                                    {"TALUVESTA_OPTIONS_FATAL_CHILD=1", "TALUVESTA_HEADLESS=1"}),
              1);
}
