// The launcher's web panes: first pages, the language's pages on a language change (news before release
// notes, banner untouched), and link buttons opening only web addresses in the system browser, giving out the
// browser's process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <TestFolder.h>
#include <WebDetail.h>

#include "CLauncherBrowsers.h"

namespace
{

// Runs each test with TALUVESTA_HEADLESS=1 and empty web records, then puts the variable back,
// because both outlive a single test.
class CLauncherBrowsersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned.
        const char* pcOld = std::getenv("TALUVESTA_HEADLESS");
        m_bHadHeadless = pcOld != nullptr;
        m_kOldHeadless = pcOld != nullptr ? pcOld : "";
        setenv("TALUVESTA_HEADLESS", "1", 1);
        detail::ClearWebRecords();
    }
    void TearDown() override
    {
        detail::ClearWebRecords();
        // A variable that was unset is removed again instead of being set to an empty string,
        // since the two states differ for getenv.
        if (m_bHadHeadless)
            setenv("TALUVESTA_HEADLESS", m_kOldHeadless.c_str(), 1);
        else
            unsetenv("TALUVESTA_HEADLESS");
    }

private:
    bool m_bHadHeadless = false;
    std::string m_kOldHeadless;
};

TEST_F(CLauncherBrowsersTest, PanesFollowTheLanguage)
{
    CLauncherPages kPages;
    CLauncherBrowsers kPanes;
    kPanes.ShowInitialPages(kPages);
    EXPECT_EQ(kPanes.GetNews().GetLocationURL(), "https://en.portal.taluvesta.invalid/patch/news/");
    EXPECT_EQ(kPanes.GetReleaseNotes().GetLocationURL(), "https://en.portal.taluvesta.invalid/patch/roll");
    EXPECT_EQ(kPanes.GetBanner().GetLocationURL(), kPages.GetBannerAddress());

    const char* const apcCodes[] = {"en", "de", "fr", "es", "it", "pt", "tr"};
    for (int i = 0; i < CLauncherPages::eLanguageCount; ++i)
    {
        SCOPED_TRACE(i);
        // Emptying the records in each round leaves just this language's navigations, so the count
        // of two also shows that the banner was not navigated.
        detail::ClearWebRecords();
        kPanes.NavigateByLanguage(kPages, i);
        const std::string kHost = "https://" + std::string(apcCodes[i]) + ".portal.taluvesta.invalid";
        const auto kLog = detail::GetWebNavigations();
        ASSERT_EQ(kLog.size(), 2u);
        EXPECT_EQ(kLog[0].iControlId, CLauncherBrowsers::eNewsControl);
        EXPECT_EQ(kLog[0].kAddress, kHost + "/patch/news/");
        EXPECT_EQ(kLog[1].iControlId, CLauncherBrowsers::eReleaseNotesControl);
        EXPECT_EQ(kLog[1].kAddress, kHost + "/patch/roll");
        EXPECT_EQ(kPanes.GetBanner().GetLocationURL(), kPages.GetBannerAddress());
    }
    // An index outside the language range falls back to English. The loop ended on Turkish, so the
    // English address can only come from this call.
    kPanes.NavigateByLanguage(kPages, 42);
    EXPECT_EQ(kPanes.GetNews().GetLocationURL(), "https://en.portal.taluvesta.invalid/patch/news/");
}

TEST_F(CLauncherBrowsersTest, LinksOpenInTheSystemBrowserAndGiveOutItsProcess)
{
    CLauncherPages kPages;
    // The third argument is the language index: 1 gives the "de" host and 6 is Turkish, the last
    // language.
    HANDLE hFaq = CLauncherBrowsers::OpenLink(kPages, CLauncherPages::eFaq, 1, nullptr);
    HANDLE hHomepage = CLauncherBrowsers::OpenLink(kPages, CLauncherPages::eHomepage, 6, nullptr);
    ASSERT_NE(hFaq, nullptr);
    ASSERT_NE(hHomepage, nullptr);
    const auto kOpens = detail::GetWebShellOpens();
    ASSERT_EQ(kOpens.size(), 2u);
    EXPECT_EQ(kOpens[0].kAddress, "https://de.portal.taluvesta.invalid/pages/help-faq");
    EXPECT_EQ(kOpens[1].kAddress, kPages.GetLinkAddress(CLauncherPages::eHomepage, 6));
    // The record says that no browser was started, yet a process handle is still given out, and it
    // is the same one the caller received.
    EXPECT_FALSE(kOpens[0].bStarted);
    EXPECT_EQ(kOpens[0].hProcess, hFaq);
    EXPECT_EQ(kOpens[1].hProcess, hHomepage);
    // The caller owns the returned handles and must close them; a successful CloseHandle also
    // shows that they were real, open handles.
    EXPECT_TRUE(CloseHandle(hFaq));
    EXPECT_TRUE(CloseHandle(hHomepage));
}

TEST_F(CLauncherBrowsersTest, AConfiguredPortalThatIsNoWebAddressIsNeverOpened)
{
    TestFolder kFolder;
    kFolder.WriteFile("launcher_browsers.ini", "[WEB]\nPORTAL=file:///etc/%s\n");
    CLauncherPages kPages;
    kPages.Load(kFolder.Path("launcher_browsers.ini"));
    ASSERT_EQ(kPages.GetLinkAddress(CLauncherPages::eFaq, 0), "file:///etc/en/pages/help-faq");
    EXPECT_EQ(CLauncherBrowsers::OpenLink(kPages, CLauncherPages::eFaq, 0, nullptr), nullptr);
    EXPECT_TRUE(detail::GetWebShellOpens().empty());
}

} // namespace
