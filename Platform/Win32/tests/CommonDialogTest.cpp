// The save-file dialog: the proposed name, a typed name, the overwrite question, cancel and the caller's limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestFolder.h"
#include "Win32Detail.h"
#include "commdlg.h"
#include "windows.h"

namespace
{
// The two hooks are free functions without a context argument, so they exchange data with the
// tests through these globals. SetUp resets them except g_kQuestionCaption, which means something
// only once a question was counted.
std::string g_kTitleSeen;
std::string g_kProposalSeen;
// Null leaves the proposed name in the edit field. Otherwise the string must outlive the dialog
// call, as only the pointer is kept.
const char* g_pcTyped = nullptr;
bool g_bCancel = false;
int g_iAnswer = IDNO;
int g_iQuestions = 0;
std::string g_kQuestionCaption;

// What a user does in the dialog: reads it, types a name or presses Cancel, then Save.
void UserAtDialog(HWND hDlg)
{
    char acText[256] = {};
    GetWindowTextA(hDlg, acText, sizeof(acText));
    g_kTitleSeen = acText;
    GetDlgItemTextA(hDlg, edt1, acText, sizeof(acText));
    g_kProposalSeen = acText;
    if (g_pcTyped != nullptr)
        SetDlgItemTextA(hDlg, edt1, g_pcTyped);
    // Posted, not sent: the call returns without waiting for the dialog to handle the button.
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(g_bCancel ? IDCANCEL : IDOK, BN_CLICKED), 0);
}

int AnswerQuestion(HWND, const char*, const char* pcCaption, UINT uiType)
{
    ++g_iQuestions;
    g_kQuestionCaption = pcCaption;
    // The low four bits hold the button set; icon and default-button flags lie above them and are
    // ignored here.
    EXPECT_EQ(uiType & 0xF, UINT(MB_YESNO));
    return g_iAnswer;
}

class CommonDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The replaced hook is kept so that TearDown can put it back for whatever runs next.
        m_pfnPreviousBox = detail::SetMessageBoxHook(AnswerQuestion);
        g_kTitleSeen.clear();
        g_kProposalSeen.clear();
        g_pcTyped = nullptr;
        g_bCancel = false;
        g_iAnswer = IDNO;
        g_iQuestions = 0;
    }
    void TearDown() override
    {
        // Cleared for each test, so one that installs no hook runs as a dialog with no user.
        detail::SetFileDialogHook(nullptr);
        detail::SetMessageBoxHook(m_pfnPreviousBox);
    }
    // The returned structure points into m_acName, which carries the proposal in and the chosen
    // path out. Another call overwrites that buffer, so earlier results must be checked first.
    OPENFILENAMEA Request(const std::string& kProposal, DWORD uiFlags = OFN_OVERWRITEPROMPT)
    {
        std::snprintf(m_acName, sizeof(m_acName), "%s", kProposal.c_str());
        OPENFILENAMEA kOfn = {};
        kOfn.lStructSize = sizeof(kOfn);
        kOfn.lpstrFile = m_acName;
        kOfn.nMaxFile = sizeof(m_acName);
        kOfn.lpstrTitle = "NPC 더미 정보 저장";
        kOfn.Flags = uiFlags;
        return kOfn;
    }

    TestFolder m_kFolder;
    char m_acName[1024] = {};
    detail::MessageBoxHook m_pfnPreviousBox = nullptr;
};
} // namespace

TEST_F(CommonDialogTest, HeadlessWithoutAUserTheProposedNameIsTakenAndAnExistingFileIsKept)
{
    const std::string kFresh = m_kFolder.Path("fresh.txt");
    OPENFILENAMEA kOfn = Request(kFresh);
    ASSERT_TRUE(GetSaveFileNameA(&kOfn));
    EXPECT_EQ(std::string(m_acName), kFresh);
    // Both offsets index the returned path. With a folder prefix of 10 characters, the name starts
    // at 10 and the extension, past "fresh.", at 16.
    EXPECT_EQ(std::string(m_acName + kOfn.nFileOffset), "fresh.txt");
    EXPECT_EQ(std::string(m_acName + kOfn.nFileExtension), "txt");
    EXPECT_EQ(g_iQuestions, 0);

    // The file exists: the question is asked, "no" keeps the dialog up, and with nobody to answer it is cancelled.
    const std::string kOld = m_kFolder.Path("old.txt");
    // The temporary stream closes at the end of the statement, so the file exists before the
    // dialog looks for it.
    std::ofstream(kOld) << "kept";
    kOfn = Request(kOld);
    EXPECT_FALSE(GetSaveFileNameA(&kOfn));
    // Zero tells a cancel apart from an error, as both return FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(g_iQuestions, 1);
    // The overwrite question carries the dialog's own title.
    EXPECT_EQ(g_kQuestionCaption, "NPC 더미 정보 저장");
    g_iAnswer = IDYES;
    kOfn = Request(kOld);
    EXPECT_TRUE(GetSaveFileNameA(&kOfn));
    kOfn = Request(kOld, 0);
    EXPECT_TRUE(GetSaveFileNameA(&kOfn)) << "no question without the overwrite flag";
    // One question for the "no", one for the "yes", and none for the call without the flag.
    EXPECT_EQ(g_iQuestions, 2);
}

TEST_F(CommonDialogTest, TheUserSeesTitleAndProposalTypesANameOrCancels)
{
    detail::SetFileDialogHook(UserAtDialog);
    const std::string kTyped = m_kFolder.Path("typed.dat");
    g_pcTyped = kTyped.c_str();
    OPENFILENAMEA kOfn = Request("NPC더미.txt");
    ASSERT_TRUE(GetSaveFileNameA(&kOfn));
    EXPECT_EQ(g_kTitleSeen, "NPC 더미 정보 저장");
    EXPECT_EQ(g_kProposalSeen, "NPC더미.txt");
    EXPECT_EQ(std::string(m_acName), kTyped);

    g_pcTyped = nullptr;
    g_bCancel = true;
    kOfn = Request("NPC더미.txt");
    EXPECT_FALSE(GetSaveFileNameA(&kOfn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The hook typed nothing here, so the field and the buffer both held the proposal when Cancel
    // was pressed.
    EXPECT_EQ(std::string(m_acName), "NPC더미.txt") << "a cancel leaves the buffer as it was";
}

TEST_F(CommonDialogTest, TheCallersStructureAndBufferAreChecked)
{
    detail::SetFileDialogHook(UserAtDialog);
    // The file name alone is 44 characters, over the limit of 16 set below whatever the folder's
    // length.
    const std::string kLong = m_kFolder.Path(std::string(40, 'n') + ".txt");
    g_pcTyped = kLong.c_str();
    OPENFILENAMEA kOfn = Request("a.txt");
    // The declared limit counts, not the 1024 bytes really behind the pointer. The proposal
    // "a.txt" fits, so it is the typed name that fails.
    kOfn.nMaxFile = 16;
    EXPECT_FALSE(GetSaveFileNameA(&kOfn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(std::string(m_acName), "a.txt");

    // A fresh request undoes the previous change, so each refusal has a single cause.
    kOfn = Request("a.txt");
    kOfn.lStructSize = 12;
    EXPECT_FALSE(GetSaveFileNameA(&kOfn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    kOfn = Request("a.txt");
    kOfn.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileNameA(&kOfn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}
