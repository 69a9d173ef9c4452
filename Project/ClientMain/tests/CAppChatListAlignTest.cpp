// The chat window's list following the player's own lines: the demo chat layout bound, the client's realignment
// command ("CID_LISTCTRALIGN") posted by the chat after each own line and run from the command queue brings the ALL
// list back to its newest rows; another player's line leaves a list scrolled up where it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CAppChatLine.h"
#include "CAppChattingSystem.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "ChatTestFakes.h"
#include "CmdChat.h"
#include "NiMBCFont.h"
#include "UIListControl.h"
#include "UIManagersTeardown.h"
#include "UIWidgetTestSupport.h"

namespace
{
class ChatListAlignTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        CreateDataRegistries();
        CAppPathManager::Create();
        CAppCommandManager::Create()->Register("CID_LISTCTRALIGN", new CmdListControlAlgn);
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(
            (std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/Chat.xml").c_str(), 2));
        m_kWorld.m_kAvatarName = "Arden";
        m_pkChat = CAppChattingSystem::GetInstance();
        m_pkChat->SetSender(&m_kSender);
        m_pkChat->SetWorld(&m_kWorld);
        m_spFont = new NiMBCFont(8, TestFace(), 256);
        m_pkChat->SetFont(m_spFont);
        m_pkChat->BindUI();
        m_pkList = NiCastTo<UIListControl>(CAppUIManager::GetInstance()->FindObject("UID_CHATTINGWINDOW"));
        ASSERT_NE(m_pkList, nullptr);
    }
    void TearDown() override
    {
        CAppChattingSystem::DestroyInstance();
        m_spFont = nullptr;
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyUIManagers();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        UIWidgetTest::TearDown();
    }
    void Say(const char* pcName, const char* pcText)
    {
        CAppChatLine kLine;
        kLine.m_ucKind = CAppChattingSystem::NORMAL;
        std::snprintf(kLine.m_acName, sizeof kLine.m_acName, "%s", pcName);
        std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "%s", pcText);
        m_pkChat->ReceiveChatLine(&kLine);
        CAppCommandQueue::GetInstance()->Swap();
        CAppCommandQueue::GetInstance()->ExecuteLane0();
    }

    CAppChattingSystem* m_pkChat = nullptr;
    UIListControl* m_pkList = nullptr;
    NiRefPtr<NiMBCFont> m_spFont;
    RecordingChatSender m_kSender;
    RecordingChatWorld m_kWorld;
};

TEST_F(ChatListAlignTest, OwnLinesBringTheListToItsNewestRowsAndOthersLeaveItWhereItIs)
{
    // Fifteen lines in a list of ten rows: the window shows the last ten.
    for (int i = 0; i < 15; ++i)
        Say("Arden", ("line " + std::to_string(i)).c_str());
    ASSERT_EQ(m_pkChat->GetRows(CAppChattingSystem::LIST_ALL).size(), 15u);
    EXPECT_EQ(m_pkList->GetTopIndex(), 5);
    // Scrolled up to the top, another player's line keeps the window there ...
    m_pkList->ScrollToStart();
    ASSERT_EQ(m_pkList->GetTopIndex(), 0);
    Say("Admiral", "fair winds");
    EXPECT_EQ(m_pkList->GetTopIndex(), 0);
    // ... and the player's own line brings it back to the newest rows.
    Say("Arden", "ahoy");
    EXPECT_EQ(m_pkList->GetTopIndex(), 7);
}
} // namespace
