// The mail commands on the real mail window over a recording stand-in of its client services: the window's toggle,
// the buttons that change nothing, the gelt dialog's OK and all, the default title, and the refused arguments.
#include "CmdMail.h"
#include "CAppDataRegistry.h"
#include "CAppMailNotifySystem.h"
#include "CAppNoteServices.h"
#include "CAppNoteSystemManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Runs the mail commands against the real note manager, with this class standing in for everything
// the manager asks of the client. Requests, messages and dialog calls become lines in a log, while
// the window's visibility and the form's fields are kept in memory, so a test can type into a
// field and read back what a command wrote there. The fixture creates the registries and then the
// manager before each test; the commands find the manager without being handed it. The tests then
// compare the log, the fields and the manager's current tab.
class MailServices : public CAppNoteServices
{
public:
    void RequestPage(CAppNoteBox, std::uint8_t ucPage) override { Log("page " + std::to_string(ucPage)); }
    void RequestDetails(CAppNoteBox, std::uint32_t uiID) override { Log("details " + std::to_string(uiID)); }
    void RequestDelete(CAppNoteBox, std::uint32_t uiID) override { Log("delete " + std::to_string(uiID)); }
    void RequestGelt(std::uint32_t uiID) override { Log("gelt " + std::to_string(uiID)); }
    void RequestItems(std::uint32_t uiID) override { Log("items " + std::to_string(uiID)); }
    bool SendLetter(std::uint32_t, const char* pcName, const char* pcTitle, const char*, double) override
    {
        Log(std::string("send ") + pcName + "|" + pcTitle);
        return true;
    }
    std::string GetPlayerName() override { return "Me"; }
    double GetPlayerGelt() override { return m_dGelt; }
    // Hands the key back as the text, so no string table has to be loaded.
    std::string GetText(const char* pcKey) override { return pcKey; }
    std::string FormatDate(std::uint32_t, std::uint32_t, std::uint32_t) override { return "date"; }
    bool IsFiltered(const char*) override { return false; }
    std::string GetItemName(const char*) override { return ""; }
    CAppIconData* CreateItemIcon(const char*, std::uint16_t, std::uint16_t) override { return nullptr; }
    std::uint32_t GetUnreadCount() override { return 0; }
    void SetUnreadCount(std::uint32_t) override {}
    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { Log(std::string("msg ") + pcKey); }
    void ShowBox(const char* pcKey, const std::vector<std::string>&, const char*, const char*, const char*,
                 const char*) override
    {
        // The box is only logged and never answered: a test that wants its OK must run that
        // command itself.
        Log(std::string("box ") + pcKey);
    }
    bool IsMailFormShown() override { return m_bShown; }
    void ShowMailForm(bool bShow) override
    {
        // The flag is what IsMailFormShown reports next, and so lets the same command open the
        // window once and close it the next time.
        m_bShown = bShow;
        Log(bShow ? "show" : "hide");
    }
    void EnableSendButton(bool) override {}
    // A field that was never set reads as an empty string, since the map's operator[] creates it.
    std::string GetFormText(const char* pcChild) override { return m_kForm[pcChild]; }
    void SetFormText(const char* pcChild, const char* pcText) override { m_kForm[pcChild] = pcText; }
    bool IsNameReadOnly() override { return false; }
    void SetNameReadOnly(bool) override {}
    void ShowTabWindow(std::int32_t) override {}
    void ClearComposition() override {}
    void OpenAmountDialog() override { Log("amount dialog"); }
    void CloseAmountDialog() override {}
    void SetAmountText(const char* pcText) override { Log(std::string("amount ") + pcText); }
    void ReshowAmountDialog() override { Log("amount shown again"); }
    void LayoutPageButtons(CAppNoteBox, std::uint32_t) override {}
    void ShowRowMarkers(CAppNoteBox, std::uint32_t, bool, bool) override {}
    void ShowReadingView(CAppNoteBox, const CAppNote&) override {}
    void HideReadingView() override {}

    void Log(const std::string& kLine) { m_kLines.push_back(kLine); }
    Lines m_kLines;
    std::map<std::string, std::string> m_kForm;
    // The limit in the gelt dialog's test: a typed 99999 is cut down to this amount.
    double m_dGelt = 1234.0;
    bool m_bShown = false;
};

class CmdMailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registries exist before the manager is created, and TearDown destroys them after it.
        CreateDataRegistries();
        m_pkMail = CAppNoteSystemManager::Create(m_kServices);
    }
    void TearDown() override
    {
        CAppMailNotifySystem::DestroyInstance();
        CAppNoteSystemManager::DestroyInstance();
        DestroyDataRegistries();
    }
    // Execute runs even after a refused argument, so the refusal tests also show that a command
    // left without its argument does nothing.
    template <class T> static bool Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        const bool bAccepted = kCommand.SetArgument(pcArgument);
        kCommand.Execute();
        return bAccepted;
    }

    MailServices m_kServices;
    CAppNoteSystemManager* m_pkMail = nullptr;
};

TEST_F(CmdMailTest, TheMailKeyTogglesTheWindowAndTheListButtonsChangeNothing)
{
    Run<CmdMailUIOpen>();
    EXPECT_TRUE(m_kServices.m_bShown);
    EXPECT_EQ(m_pkMail->GetTab(), CAppNoteSystemManager::eTabReceived);
    // Opening asks for the received list's first page; the tab and scroll buttons add nothing.
    EXPECT_EQ(m_kServices.m_kLines, (Lines{"show", "page 0"}));
    Run<CmdMailTab>();
    Run<CmdMailScrollUp>();
    Run<CmdMailScrollDown>();
    EXPECT_EQ(m_kServices.m_kLines, (Lines{"show", "page 0"}));
    // The second run of the same command finds the window shown and hides it.
    Run<CmdMailUIOpen>();
    EXPECT_FALSE(m_kServices.m_bShown);
    // The community window's mail button opens the send tab.
    Run<CmdCommunityMailOpen>();
    EXPECT_EQ(m_pkMail->GetTab(), CAppNoteSystemManager::eTabSend);
}

TEST_F(CmdMailTest, TheGeltDialogAttachesAtMostTheMoneyWhenItsOKIsGiven)
{
    struct Case
    {
        const char* m_pcTyped;
        const char* m_pcAttached;
    };
    // 100 lies below the 1234 the player has and stays as typed, 99999 is cut to 1234, 1234 itself
    // is still allowed, and text that is no number counts as 0.
    for (const Case& kCase : {Case{"100", "100"}, Case{"99999", "1234"}, Case{"1234", "1234"}, Case{"abc", "0"}})
    {
        // Emptied for each case, so an amount left by the case before cannot pass for this one's.
        m_kServices.m_kForm["MAILMONEY"] = "";
        CmdMail_CalaulatorOK kOK;
        // The amount is attached while the argument is set; the field is checked before Execute
        // has run.
        EXPECT_TRUE(kOK.SetArgument(kCase.m_pcTyped));
        EXPECT_EQ(m_kServices.m_kForm["MAILMONEY"], kCase.m_pcAttached) << kCase.m_pcTyped;
        // The run itself does nothing more.
        m_kServices.m_kForm["MAILMONEY"] = "kept";
        EXPECT_EQ(kOK.Execute(), 0);
        EXPECT_EQ(m_kServices.m_kForm["MAILMONEY"], "kept");
    }
    // Each amount shows the dialog again.
    EXPECT_EQ(m_kServices.m_kLines, Lines(4, "amount shown again"));
    // Drops the four lines above, so the next comparison holds only what "All" logs.
    m_kServices.m_kLines.clear();
    // "All": the money, capped at two billion.
    m_kServices.m_dGelt = 5e9;
    // "All" writes into the dialog's text and attaches nothing yet. The 5,000,000,000 held here
    // would overflow a signed 32-bit number, while the cap of 2,000,000,000 still fits.
    Run<CmdMail_CalaulatorAll>();
    EXPECT_EQ(m_kServices.m_kLines, Lines{"amount 2000000000"});
}

TEST_F(CmdMailTest, WithoutATitleTheLetterGoesOutAsSubjectNone)
{
    // Name, message and money are filled in, but MAILTITLE is left unset and so reads as empty.
    m_kServices.m_kForm["MAILUSERNAME"] = "Friend";
    m_kServices.m_kForm["MAILMSG"] = "hello";
    m_kServices.m_kForm["MAILMONEY"] = "0";
    Run<CmdMailNoTitleName>();
    // The default title is written back into the form's own field, where it can be read after the
    // run.
    EXPECT_EQ(m_kServices.m_kForm["MAILTITLE"], "SUBJECT NONE1");
}

TEST_F(CmdMailTest, NullArgumentsAreRefusedAndDoNothing)
{
    EXPECT_FALSE(Run<CmdOpenMail>(nullptr));
    // Run has called Execute in spite of the refusal, and the window is still hidden.
    EXPECT_FALSE(m_kServices.m_bShown);
    EXPECT_FALSE(Run<CmdMailItemArrayUse>(nullptr));
    // Letters (kind 3) open the window too; another kind only its notice.
    EXPECT_TRUE(Run<CmdOpenMail>("0"));
    // Kind 0 is accepted as an argument, yet leaves the window closed; the 3 below opens it.
    EXPECT_FALSE(m_kServices.m_bShown);
    EXPECT_TRUE(Run<CmdOpenMail>("3"));
    EXPECT_TRUE(m_kServices.m_bShown);
    // A notice command built by name holds none.
    EXPECT_EQ(CmdAddMail().Execute(), 0);
    // The command was run without any argument or notice, so the party count stays at zero.
    // TearDown destroys the notify system reached here.
    EXPECT_EQ(CAppMailNotifySystem::GetInstance()->GetCount(CAppNotice::eParty), 0u);
}
} // namespace
