// The chat window's commands through the client's social link: the side forms show and hide on the UI manager as
// its popup, the help view takes the emote list's place, the option form toggles; the object link's stand-ins say
// that they are not built.
#include <gtest/gtest.h>

#include "CAppActorBase.h"
#include "CAppClientObjectCommandLinks.h"
#include "CAppClientSocialCommandLinks.h"
#include "CAppUIManager.h"
#include "CAppUnansweredServices.h"
#include "CmdChat.h"
#include "NiVector3.h"
#include "SocialCommandTarget.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
NiRefPtr<UIForm> AddChatForm(const char* pcName)
{
    NiRefPtr<UIForm> spForm = new UIForm;
    spForm->SetID(UIIDRegistry::GetInstance()->RegisterID(pcName));
    spForm->SetShow(false);
    EXPECT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spForm));
    return spForm;
}

template <class T> void RunCommand(const char* pcArgument)
{
    T kCommand;
    kCommand.SetArgument(pcArgument);
    kCommand.Execute();
}

TEST(CAppClientSocialCommandLinksTest, TheChatSideFormsOpenAsThePopupAndCloseOnOne)
{
    CAppClientSocialCommandLinks kLinks;
    SocialCommandTarget::Set(&kLinks);
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    NiRefPtr<UIForm> spModes = AddChatForm("UID_CHTYPE_SELECT_VIEW");
    NiRefPtr<UIForm> spHelp = AddChatForm("UID_CHAT_HELP_VIEW");
    NiRefPtr<UIForm> spActions = AddChatForm("UID_ACTION_HELP_VIEW");
    NiRefPtr<UIForm> spOptions = AddChatForm("UID_CHATOPTIONFORM");

    RunCommand<CmdToggleChatInputModeSelectForm>("0");
    EXPECT_TRUE(spModes->IsShow());
    EXPECT_EQ(spModes.Get(), pkUI->GetPopup());
    RunCommand<CmdToggleChatInputModeSelectForm>("0");
    EXPECT_FALSE(spModes->IsShow());
    RunCommand<CmdToggleChatInputModeSelectForm>("0");
    RunCommand<CmdToggleChatInputModeSelectForm>("1");
    EXPECT_FALSE(spModes->IsShow());
    EXPECT_EQ(nullptr, pkUI->GetPopup());

    // The help view takes the emote list's place.
    RunCommand<CmdToggleChatActionCmdForm>("0");
    EXPECT_TRUE(spActions->IsShow());
    RunCommand<CmdToggleChatHelpForm>("0");
    EXPECT_TRUE(spHelp->IsShow());
    EXPECT_FALSE(spActions->IsShow());
    EXPECT_EQ(spHelp.Get(), pkUI->GetPopup());

    // The whisper list is missing from these layouts: nothing happens.
    RunCommand<CmdToggleWhisperListForm>("0");
    EXPECT_EQ(spHelp.Get(), pkUI->GetPopup());

    RunCommand<CmdChattingOption>(nullptr);
    EXPECT_TRUE(spOptions->IsShow());
    RunCommand<CmdChattingOption>(nullptr);
    EXPECT_FALSE(spOptions->IsShow());

    // Without a context menu opened, a party whisper is about the party window's member.
    EXPECT_FALSE(kLinks.IsContextMenuOnTarget());

    SocialCommandTarget::Set(nullptr);
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
}

TEST(CAppClientSocialCommandLinksTest, TheObjectLinksStandInsReportThatTheyAreNotBuilt)
{
    CAppClientObjectCommandLinks kLinks;
    const std::uint32_t uiBusy = GetNotBuiltCallCount(CAppUnanswered::eAvatarBusyTest);
    const std::uint32_t uiFollow = GetNotBuiltCallCount(CAppUnanswered::eShipFollowControl);
    const std::uint32_t uiPush = GetNotBuiltCallCount(CAppUnanswered::ePushBackAfterDamage);
    CAppActorBase kActor(5, 0);
    EXPECT_FALSE(kLinks.IsAvatarBusy(kActor));
    kLinks.UpdateShipFollow();
    kLinks.PushBackAfterDamage(kActor, 1, 2, NiVector3(0, 0, 0), NiVector3(0, 0, 0));
    EXPECT_EQ(uiBusy + 1, GetNotBuiltCallCount(CAppUnanswered::eAvatarBusyTest));
    EXPECT_EQ(uiFollow + 1, GetNotBuiltCallCount(CAppUnanswered::eShipFollowControl));
    EXPECT_EQ(uiPush + 1, GetNotBuiltCallCount(CAppUnanswered::ePushBackAfterDamage));
    // Duel and party battle (family 25): the duel stance and the end poses.
    const std::uint32_t uiDuel = GetNotBuiltCallCount(CAppUnanswered::eDuelStanceAndPoses);
    kLinks.SetDuelStance(kActor, true);
    kLinks.PlayDuelEndPose(kActor, false);
    EXPECT_EQ(uiDuel + 2, GetNotBuiltCallCount(CAppUnanswered::eDuelStanceAndPoses));
}
} // namespace
