// The head balloon key against the UI double: an empty editor leaves the balloon as it is, a shown balloon hides,
// and a hidden one shows the editor's text only while the head-notice board is active.
#include "AppGameAccessors.h"
#include "CAppActorHeadInfo.h"
#include "CAppDataRegistry.h"
#include "CAppHeadNoticeBoardSystem.h"
#include "CAppHeadNoticeServices.h"
#include "CAppObjectBase.h"
#include "CmdShipControl.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class QuietNoticeServices : public CAppHeadNoticeServices
{
public:
    void ShowMessage(const char*, const std::vector<std::string>&) override {}
    bool PartyHasMembers() override { return false; }
    bool IsPartyLeader() override { return false; }
    bool IsFilteredText(const std::string&) override { return false; }
    bool SendNotice(std::uint8_t, const std::string&) override { return true; }
    bool SendCloseNotice() override { return true; }
    std::uint32_t GetAvatarID() override { return 1; }
    bool ShowBalloon(std::uint32_t, const std::string&, std::int32_t, bool) override { return true; }
    bool HideBalloon(std::uint32_t) override { return true; }
    void RefoldShownBalloons() override {}
    void ShowEditor(bool) override {}
};

TEST(CmdBalloonTest, TheKeyHidesAShownBalloonAndShowsTheTextOnlyWhileTheBoardIsActive)
{
    CreateDataRegistries();
    UIDouble kUI;
    UIDoubleObject* pkEdit = kUI.Add(5, UIDoubleObject::EDIT_BOX, "UID_HEADBOARD_EDITBOX");
    UICommandTarget::Set(&kUI);
    CAppObjectBase kAvatar(1, 0);
    kAvatar.CreateHeadInfo();
    CAppActorHeadInfo* pkHead = kAvatar.GetHeadInfo();
    ASSERT_NE(pkHead, nullptr);
    SetAvatar(&kAvatar);
    QuietNoticeServices kServices;
    CAppHeadNoticeBoardSystem* pkBoard = CAppHeadNoticeBoardSystem::GetInstance();
    pkBoard->SetServices(&kServices);

    // An empty editor: a shown balloon stays shown.
    pkHead->ShowBoard(true);
    CmdBalloon().Execute();
    EXPECT_TRUE(pkHead->IsBoardShown());
    // With a text the shown balloon hides; shown again only while the board is active.
    pkEdit->m_kText = "Party at the harbour";
    CmdBalloon().Execute();
    EXPECT_FALSE(pkHead->IsBoardShown());
    CmdBalloon().Execute();
    EXPECT_FALSE(pkHead->IsBoardShown()) << "the board is not active";
    pkBoard->ShowOwnNotice();
    ASSERT_TRUE(pkBoard->IsActive());
    CmdBalloon().Execute();
    EXPECT_TRUE(pkHead->IsBoardShown());

    SetAvatar(nullptr);
    pkBoard->SetServices(nullptr);
    CAppHeadNoticeBoardSystem::DestroyInstance();
    UICommandTarget::Set(nullptr);
    DestroyDataRegistries();
}
} // namespace
