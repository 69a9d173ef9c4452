// The chat window's commands through the client's social link: the side forms show and hide on the UI manager as
// its popup, the help view takes the emote list's place, the option form toggles.
#include <gtest/gtest.h>

#include "CAppClientSocialCommandLinks.h"
#include "CAppUIManager.h"
#include "CmdChat.h"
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
} // namespace
