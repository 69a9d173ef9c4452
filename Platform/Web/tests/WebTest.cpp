// The browser control's navigation record and the shell's "open" of web addresses: refused addresses and verbs,
// headless recording, and the windowed start of the opener with the address as one argument (no shell).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <WebBrowserControl.h>
#include <WebDetail.h>
#include <shellapi.h>

namespace
{

intptr_t Code(HINSTANCE hResult)
{
    return reinterpret_cast<intptr_t>(hResult);
}

// Sets (or unsets, for null) environment variables for one test and restores them afterwards.
class ScopedEnv
{
public:
    void Set(const char* pcName, const char* pcValue)
    {
        const char* pcOld = std::getenv(pcName);
        m_kSaved.push_back({pcName, pcOld != nullptr, pcOld != nullptr ? pcOld : ""});
        if (pcValue != nullptr)
            setenv(pcName, pcValue, 1);
        else
            unsetenv(pcName);
    }
    ~ScopedEnv()
    {
        for (auto it = m_kSaved.rbegin(); it != m_kSaved.rend(); ++it)
        {
            if (it->bHad)
                setenv(it->kName.c_str(), it->kValue.c_str(), 1);
            else
                unsetenv(it->kName.c_str());
        }
    }

private:
    struct Saved
    {
        std::string kName;
        bool bHad;
        std::string kValue;
    };
    std::vector<Saved> m_kSaved;
};

class WebTest : public ::testing::Test
{
protected:
    void SetUp() override { detail::ClearWebRecords(); }
    void TearDown() override { detail::ClearWebRecords(); }
};

TEST_F(WebTest, NavigationsAreRecordedInOrderWithTheirControl)
{
    WebBrowserControl kNews(1008);
    WebBrowserControl kNotes(1009);
    EXPECT_TRUE(kNews.Navigate("http://portal.example/patch/news/"));
    EXPECT_TRUE(kNotes.Navigate("http://portal.example/patch/roll"));
    EXPECT_TRUE(kNews.Navigate("http://de.portal.example/patch/news/"));
    EXPECT_FALSE(kNotes.Navigate(""));

    EXPECT_EQ(kNews.GetLocationURL(), "http://de.portal.example/patch/news/");
    EXPECT_EQ(kNotes.GetLocationURL(), "http://portal.example/patch/roll");
    const auto kLog = detail::GetWebNavigations();
    ASSERT_EQ(kLog.size(), 3u);
    EXPECT_EQ(kLog[0].iControlId, 1008);
    EXPECT_EQ(kLog[1].iControlId, 1009);
    EXPECT_EQ(kLog[2].iControlId, 1008);
    EXPECT_EQ(kLog[2].kAddress, "http://de.portal.example/patch/news/");
}

TEST_F(WebTest, OnlyTheOpenVerbOnWebAddressesIsAccepted)
{
    ScopedEnv kEnv;
    kEnv.Set("TALUVESTA_HEADLESS", "1");
    struct Case
    {
        const char* pcVerb;
        const char* pcFile;
        const char* pcParameters;
        bool bAccepted;
    };
    const Case akCases[] = {
        {"open", "http://www.example/", nullptr, true},
        {"open", "HTTPS://www.example/a?b=c&d=e", nullptr, true},
        {nullptr, "https://www.example/", "", true},
        {"open", "file:///etc/passwd", nullptr, false},
        {"open", "/bin/sh", nullptr, false},
        {"open", "javascript:alert(1)", nullptr, false},
        {"open", "http://", nullptr, false},
        {"open", "http://a b", nullptr, false},
        {"open", "http://a\nb", nullptr, false},
        {"open", "", nullptr, false},
        {"open", nullptr, nullptr, false},
        {"open", "http://www.example/", "--evil", false},
        {"edit", "http://www.example/", nullptr, false},
        {"runas", "http://www.example/", nullptr, false},
    };
    size_t uiAccepted = 0;
    for (const Case& kCase : akCases)
    {
        const intptr_t iResult =
            Code(ShellExecuteA(nullptr, kCase.pcVerb, kCase.pcFile, kCase.pcParameters, nullptr, SW_SHOWNORMAL));
        SCOPED_TRACE(kCase.pcFile != nullptr ? kCase.pcFile : "(null)");
        if (kCase.bAccepted)
        {
            EXPECT_GT(iResult, 32);
            ++uiAccepted;
        }
        else
        {
            EXPECT_LE(iResult, 32);
        }
    }
    const auto kOpens = detail::GetWebShellOpens();
    ASSERT_EQ(kOpens.size(), uiAccepted);
    EXPECT_EQ(kOpens[1].kAddress, "HTTPS://www.example/a?b=c&d=e");
}

// A stand-in opener on PATH writes its arguments to a file, so a start would be seen.
class FakeOpener
{
public:
    FakeOpener()
    {
        m_kFolder =
            std::filesystem::temp_directory_path() / ("web_test_" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(m_kFolder);
        m_kOutput = m_kFolder / "args.txt";
        const auto kScript = m_kFolder / "xdg-open";
        std::ofstream(kScript) << "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                               << m_kOutput.string() << ".tmp'\nmv '" << m_kOutput.string() << ".tmp' '"
                               << m_kOutput.string() << "'\n";
        std::filesystem::permissions(kScript, std::filesystem::perms::owner_all);
    }
    ~FakeOpener() { std::filesystem::remove_all(m_kFolder); }

    std::string Folder() const { return m_kFolder.string(); }
    // The opener's arguments, one a line, waiting up to a few seconds; empty when it never ran.
    std::string WaitForArguments() const
    {
        for (int i = 0; i < 500 && !std::filesystem::exists(m_kOutput); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream kFile(m_kOutput);
        std::stringstream kText;
        kText << kFile.rdbuf();
        return kText.str();
    }
    bool Ran() const { return std::filesystem::exists(m_kOutput); }

private:
    std::filesystem::path m_kFolder;
    std::filesystem::path m_kOutput;
};

TEST_F(WebTest, HeadlessNeverStartsTheOpener)
{
    FakeOpener kOpener;
    const struct
    {
        const char* pcHeadless;
        const char* pcDisplay;
        const char* pcWayland;
    } akCases[] = {{"1", ":0", nullptr}, {nullptr, nullptr, nullptr}, {"0", "", ""}};
    for (const auto& kCase : akCases)
    {
        ScopedEnv kEnv;
        kEnv.Set("PATH", kOpener.Folder().c_str());
        kEnv.Set("TALUVESTA_HEADLESS", kCase.pcHeadless);
        kEnv.Set("DISPLAY", kCase.pcDisplay);
        kEnv.Set("WAYLAND_DISPLAY", kCase.pcWayland);
        EXPECT_GT(Code(ShellExecuteA(nullptr, "open", "http://www.example/", nullptr, nullptr, SW_SHOWNORMAL)), 32);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(kOpener.Ran());
    const auto kOpens = detail::GetWebShellOpens();
    ASSERT_EQ(kOpens.size(), 3u);
    for (const auto& kOpen : kOpens)
        EXPECT_FALSE(kOpen.bStarted);
}

TEST_F(WebTest, WindowedStartsTheOpenerWithTheAddressAsOneArgument)
{
    FakeOpener kOpener;
    ScopedEnv kEnv;
    kEnv.Set("PATH", kOpener.Folder().c_str());
    kEnv.Set("TALUVESTA_HEADLESS", nullptr);
    kEnv.Set("DISPLAY", ":0");
    // Shell syntax in the address stays text: no shell ever sees it.
    const char* pcAddress = "http://www.example/a;touch${IFS}x&b=$(id)|'\"";
    EXPECT_GT(Code(ShellExecuteA(nullptr, "open", pcAddress, nullptr, nullptr, SW_SHOWNORMAL)), 32);
    EXPECT_EQ(kOpener.WaitForArguments(), std::string(pcAddress) + "\n");
    const auto kOpens = detail::GetWebShellOpens();
    ASSERT_EQ(kOpens.size(), 1u);
    EXPECT_TRUE(kOpens[0].bStarted);
}

TEST_F(WebTest, WindowedWithoutAnOpenerFails)
{
    ScopedEnv kEnv;
    kEnv.Set("PATH", "/nonexistent-web-test");
    kEnv.Set("TALUVESTA_HEADLESS", nullptr);
    kEnv.Set("DISPLAY", ":0");
    EXPECT_LE(Code(ShellExecuteA(nullptr, "open", "http://www.example/", nullptr, nullptr, SW_SHOWNORMAL)), 32);
    EXPECT_TRUE(detail::GetWebShellOpens().empty());
}

} // namespace
