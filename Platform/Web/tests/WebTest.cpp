// The browser control's navigation record and the shell's "open" of web addresses: refused addresses, verbs and
// mask bits, headless recording with a recorded process, and the windowed start of the opener with the address
// as one argument (no shell) and its process handed out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <TestFolder.h>
#include <WebBrowserControl.h>
#include <WebDetail.h>
#include <Win32ProcessDetail.h>
#include <shellapi.h>

namespace
{

// Checks the address log of WebBrowserControl and the decisions of ShellExecuteA and
// ShellExecuteExA. The environment picks the path an accepted open takes: with TALUVESTA_HEADLESS
// set to 1, or with no display named, it is just recorded; otherwise the opener is looked up on
// PATH and started. ScopedEnv sets those variables for a test, and FakeOpener supplies a script
// that leaves its arguments in a file. Results are checked against the records from
// GetWebShellOpens and, for windowed starts, that file. Code turns the returned handle into a
// number, as values above 32 mean success.
intptr_t Code(HINSTANCE hResult)
{
    return reinterpret_cast<intptr_t>(hResult);
}

// Sets (or unsets, for null) environment variables for one test and restores them afterwards.
class ScopedEnv
{
public:
    // Changes one variable after saving what it held; null unsets it. The old value is copied
    // before setenv or unsetenv runs, since the pointer from getenv may not survive that.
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
        // Newest first, so a name set twice gets its first value back: going from A to B to C
        // saves A and B, and undoing restores B, then A.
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
        // Tells an unset variable from an empty one, both of which save an empty string.
        bool bHad;
        std::string kValue;
    };
    std::vector<Saved> m_kSaved;
};

// Builds a request that asks for the process handle, which the caller must close. The struct keeps
// the two pointers, so the strings have to outlive it.
SHELLEXECUTEINFOA ExecInfo(const char* pcVerb, const char* pcFile)
{
    SHELLEXECUTEINFOA kInfo = {};
    kInfo.cbSize = sizeof(kInfo);
    kInfo.fMask = SEE_MASK_NOCLOSEPROCESS;
    kInfo.lpVerb = pcVerb;
    kInfo.lpFile = pcFile;
    kInfo.nShow = SW_SHOWNORMAL;
    return kInfo;
}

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
    // Refused, so it adds no log entry and the control keeps its former address.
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
    // The accepted rows show that the scheme's case is ignored, a null verb counts as open, and
    // empty parameters count as none. The refused ones cover other schemes, a missing host, blanks
    // and line breaks, parameters and other verbs.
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
        SCOPED_TRACE(kCase.pcFile != nullptr ? kCase.pcFile : "(null)");
        const intptr_t iResult =
            Code(ShellExecuteA(nullptr, kCase.pcVerb, kCase.pcFile, kCase.pcParameters, nullptr, SW_SHOWNORMAL));
        EXPECT_EQ(iResult > 32, kCase.bAccepted) << iResult;

        // The extended call takes the same decision and gives out a process only when it opened something.
        SHELLEXECUTEINFOA kInfo = ExecInfo(kCase.pcVerb, kCase.pcFile);
        kInfo.lpParameters = kCase.pcParameters;
        // A non-null start value, so a refusal passes just when the call itself clears the field.
        kInfo.hProcess = reinterpret_cast<HANDLE>(intptr_t{0x1234});
        // Cleared so that an error found after a refusal must come from this call.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(ShellExecuteExA(&kInfo) != FALSE, kCase.bAccepted);
        EXPECT_EQ(Code(kInfo.hInstApp) > 32, kCase.bAccepted);
        EXPECT_EQ(kInfo.hProcess != nullptr, kCase.bAccepted);
        if (kCase.bAccepted)
        {
            // One record from each of the two calls: three accepted rows give six.
            uiAccepted += 2;
            EXPECT_TRUE(CloseHandle(kInfo.hProcess));
        }
        else
        {
            EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        }
    }
    const auto kOpens = detail::GetWebShellOpens();
    ASSERT_EQ(kOpens.size(), uiAccepted);
    // Records 0 and 1 belong to the first row, so 2 is the second row's first; its upper-case
    // scheme is kept as given.
    EXPECT_EQ(kOpens[2].kAddress, "HTTPS://www.example/a?b=c&d=e");
}

TEST_F(WebTest, TheExtendedCallRefusesWhatCouldChooseAnotherProgram)
{
    ScopedEnv kEnv;
    kEnv.Set("TALUVESTA_HEADLESS", "1");
    SHELLEXECUTEINFOA kInfo = ExecInfo("open", "http://www.example/");
    kInfo.cbSize = sizeof(kInfo) - 1;
    EXPECT_FALSE(ShellExecuteExA(&kInfo));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(ShellExecuteExA(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // A class name (mask bit 0x1) would pick the program that opens the address.
    kInfo = ExecInfo("open", "http://www.example/");
    kInfo.fMask |= 0x00000001;
    kInfo.lpClass = "exefile";
    EXPECT_FALSE(ShellExecuteExA(&kInfo));
    EXPECT_EQ(Code(kInfo.hInstApp), SE_ERR_ACCESSDENIED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(kInfo.hProcess, nullptr);

    kInfo = ExecInfo("print", "http://www.example/");
    EXPECT_FALSE(ShellExecuteExA(&kInfo));
    EXPECT_EQ(Code(kInfo.hInstApp), SE_ERR_NOASSOC);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
    EXPECT_TRUE(detail::GetWebShellOpens().empty());
}

TEST_F(WebTest, HeadlessGivesOutARecordedProcessThatATestCanMarkRunning)
{
    ScopedEnv kEnv;
    kEnv.Set("TALUVESTA_HEADLESS", "1");
    SHELLEXECUTEINFOA kInfo = ExecInfo("open", "https://www.example/faq");
    ASSERT_TRUE(ShellExecuteExA(&kInfo));
    ASSERT_NE(kInfo.hProcess, nullptr);
    // Starts as STILL_ACTIVE so that the 0 below has to be written by the call.
    DWORD uiCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(kInfo.hProcess, &uiCode));
    EXPECT_EQ(uiCode, 0u); // finished unless a test says otherwise

    const auto kOpens = detail::GetWebShellOpens();
    ASSERT_EQ(kOpens.size(), 1u);
    EXPECT_FALSE(kOpens[0].bStarted);
    EXPECT_EQ(kOpens[0].hProcess, kInfo.hProcess);
    // The record and the caller share one handle, so marking the record changes what the caller's
    // query returns.
    ASSERT_TRUE(detail::SetRecordedProcessState(kOpens[0].hProcess, true));
    EXPECT_TRUE(GetExitCodeProcess(kInfo.hProcess, &uiCode));
    EXPECT_EQ(uiCode, STILL_ACTIVE);
    EXPECT_TRUE(CloseHandle(kInfo.hProcess));

    // Without the mask no process is given out (nor recorded).
    kInfo = ExecInfo("open", "https://www.example/faq");
    kInfo.fMask = 0;
    EXPECT_TRUE(ShellExecuteExA(&kInfo));
    EXPECT_EQ(kInfo.hProcess, nullptr);
    // The open itself is still recorded, with a null process.
    EXPECT_EQ(detail::GetWebShellOpens().back().hProcess, nullptr);
}

// A stand-in opener on PATH writes its arguments to a file, so a start would be seen.
class FakeOpener
{
public:
    // Writes an executable xdg-open into the scratch folder. The script writes to a .tmp file and
    // renames it when done, so a reader that sees args.txt finds it whole. It sets its own PATH
    // because the tests reduce PATH to this folder, where mv would not be found.
    FakeOpener()
    {
        m_kOutput = m_kScratch.Path("args.txt");
        const std::filesystem::path kScript = m_kScratch.Path("xdg-open");
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is made executable.
        std::ofstream(kScript) << "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                               << m_kOutput.string() << ".tmp'\nmv '" << m_kOutput.string() << ".tmp' '"
                               << m_kOutput.string() << "'\n";
        std::filesystem::permissions(kScript, std::filesystem::perms::owner_all);
    }
    std::string Folder() const { return m_kScratch.Root(); }
    // The opener's arguments, one a line, waiting up to a few seconds; empty when it never ran.
    std::string WaitForArguments() const
    {
        // 500 rounds of 10 ms, about 5 seconds; a file that does not appear reads as empty text.
        for (int i = 0; i < 500 && !std::filesystem::exists(m_kOutput); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream kFile(m_kOutput);
        std::stringstream kText;
        kText << kFile.rdbuf();
        return kText.str();
    }
    // Looks once without waiting, so a check that nothing ran has to allow some time first.
    bool Ran() const { return std::filesystem::exists(m_kOutput); }

private:
    TestFolder m_kScratch;
    std::filesystem::path m_kOutput;
};

TEST_F(WebTest, HeadlessNeverStartsTheOpener)
{
    FakeOpener kOpener;
    // Headless wins over a display; no variables at all means no display; and "0" does not ask for
    // headless, but empty display names count as none.
    const struct
    {
        const char* pcHeadless;
        const char* pcDisplay;
        const char* pcWayland;
    } akCases[] = {{"1", ":0", nullptr}, {nullptr, nullptr, nullptr}, {"0", "", ""}};
    for (const auto& kCase : akCases)
    {
        // Scoped to the loop body, so each case starts from the original environment.
        ScopedEnv kEnv;
        kEnv.Set("PATH", kOpener.Folder().c_str());
        kEnv.Set("TALUVESTA_HEADLESS", kCase.pcHeadless);
        kEnv.Set("DISPLAY", kCase.pcDisplay);
        kEnv.Set("WAYLAND_DISPLAY", kCase.pcWayland);
        EXPECT_GT(Code(ShellExecuteA(nullptr, "open", "http://www.example/", nullptr, nullptr, SW_SHOWNORMAL)), 32);
    }
    // Gives an opener started by mistake time to leave its file.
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
    // One line back means one argument: a split address would give several lines.
    EXPECT_EQ(kOpener.WaitForArguments(), std::string(pcAddress) + "\n");
    const auto kOpens = detail::GetWebShellOpens();
    ASSERT_EQ(kOpens.size(), 1u);
    EXPECT_TRUE(kOpens[0].bStarted);
    // ShellExecuteA has no way to hand out a process, so the record holds none.
    EXPECT_EQ(kOpens[0].hProcess, nullptr);
}

TEST_F(WebTest, WindowedGivesOutTheOpenersProcess)
{
    FakeOpener kOpener;
    ScopedEnv kEnv;
    kEnv.Set("PATH", kOpener.Folder().c_str());
    kEnv.Set("TALUVESTA_HEADLESS", nullptr);
    kEnv.Set("DISPLAY", ":0");
    SHELLEXECUTEINFOA kInfo = ExecInfo("open", "https://www.example/forum");
    ASSERT_TRUE(ShellExecuteExA(&kInfo));
    ASSERT_NE(kInfo.hProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(kInfo.hProcess, 10000), WAIT_OBJECT_0);
    DWORD uiCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(kInfo.hProcess, &uiCode));
    // The exit status of the script, whose last command is the rename.
    EXPECT_EQ(uiCode, 0u);
    EXPECT_EQ(kOpener.WaitForArguments(), "https://www.example/forum\n");
    const auto kOpens = detail::GetWebShellOpens();
    ASSERT_EQ(kOpens.size(), 1u);
    EXPECT_TRUE(kOpens[0].bStarted);
    EXPECT_EQ(kOpens[0].hProcess, kInfo.hProcess);
    EXPECT_TRUE(CloseHandle(kInfo.hProcess));
}

TEST_F(WebTest, WindowedWithoutAnOpenerFails)
{
    ScopedEnv kEnv;
    kEnv.Set("PATH", "/nonexistent-web-test");
    kEnv.Set("TALUVESTA_HEADLESS", nullptr);
    kEnv.Set("DISPLAY", ":0");
    EXPECT_LE(Code(ShellExecuteA(nullptr, "open", "http://www.example/", nullptr, nullptr, SW_SHOWNORMAL)), 32);
    SHELLEXECUTEINFOA kInfo = ExecInfo("open", "http://www.example/");
    EXPECT_FALSE(ShellExecuteExA(&kInfo));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(kInfo.hProcess, nullptr);
    // An open that could not start is not recorded.
    EXPECT_TRUE(detail::GetWebShellOpens().empty());
}

} // namespace
