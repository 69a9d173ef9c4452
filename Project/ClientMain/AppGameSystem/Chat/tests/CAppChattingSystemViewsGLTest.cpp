// The chat window's views drawn from the demo layout on the offscreen GL device with the pictures the demo
// generator writes: the mode-select view's buttons and the chosen mode on the mode button and before the input, the
// emoticon view's faces, the option form's boxes back at the stored options, the chat help over the list with the
// emote list beside it, the form growing by pages with its lists stretching and its input kept at the bottom, the
// mini chat, a composition of the input method in the chat input with the language mark beside it, and the tabs
// over the lists with each list's scroll bar and page mark.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "CAppChattingSystem.h"
#include "CAppDataRegistry.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "ChatTestFakes.h"
#include "ImmDetail.h"
#include "NiMBCFont.h"
#include "NiTestPixelCount.h"
#include "TestFolder.h"
#include "UICheckButton.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIIconArray.h"
#include "UIImeManager.h"
#include "UIListControl.h"
#include "UIManagersTeardown.h"
#include "UIScrollBar.h"
#include "UIStateImage.h"
#include "UIStaticText.h"
#include "windows.h"

namespace
{
LRESULT CALLBACK ChatImeProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        if (pkIme->HandleMessage(hWnd, uiMsg, wParam, lParam))
            return 0;
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

// The pixels of the box (right and bottom excluded) that the test accepts.
int CountPixels(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop, std::uint32_t uiRight,
                std::uint32_t uiBottom, const std::function<bool(int, int, int)>& kTest)
{
    if (uiRight <= uiLeft || uiBottom <= uiTop)
        return 0;
    return int(CountPixelsIf(kPicture, uiLeft, uiTop, uiRight - uiLeft, uiBottom - uiTop, kTest));
}

// The SHOUT colour of the demo's colour file (255, 230, 0), and the PARTY one (120, 200, 255), on text blended
// with a dark backdrop.
bool IsShoutYellow(int r, int g, int b)
{
    return r > b + 80 && g > b + 70 && r > 120;
}
bool IsPartyBlue(int r, int g, int b)
{
    return b > r + 40 && g > r + 20 && b > 120;
}
} // namespace

class ChatViewsGLTest : public UIGLTest
{
protected:
    ChatViewsGLTest() : UIGLTest(640, 768) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        const std::string kGenerator = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const std::string kCommand = kGenerator + " --ui '" + m_kFolder.Path("Texture") + "'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        CreateDataRegistries();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        const std::string kTextures = m_kFolder.Path("Texture") + "/";
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s", kTextures.c_str());
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s", kTextures.c_str());
        std::filesystem::create_directories(m_kFolder.Path("Setting"));
        const std::string kSettings = m_kFolder.Path("Setting") + "/";
        std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s", kSettings.c_str());
        ASSERT_TRUE(LoadKeyStringTable({{"GENERALCHAT", "Say"},
                                        {"PARTYCHAT", "Party"},
                                        {"GUILDCHAT", "Guild"},
                                        {"SALECHAT", "Trade"},
                                        {"SHOUTCHAT", "Shout"},
                                        {"WHISPER", "Whisper"},
                                        {"NORMAL_CHAT_HEAD", "Say:"},
                                        {"PARTY_CHAT_HEAD", "Party:"},
                                        {"GUILD_CHAT_HEAD", "Guild:"},
                                        {"TRADE_CHAT_HEAD", "Trade:"},
                                        {"SHOUT_CHAT_HEAD", "Shout:"},
                                        {"WHISPER_CHAT_HEAD", "To:"}}));
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(
            (std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/Chat.xml").c_str(), 2));
        m_pkChat = CAppChattingSystem::GetInstance();
        m_pkChat->SetSender(&m_kSender);
        m_pkChat->SetWorld(&m_kWorld);
        m_pkChat->LoadColors((std::string(TALUVESTA_SOURCE_ROOT) + "/data/Setting/ChattingSystem.ini").c_str());
        m_pkChat->BindUI();
        m_pkChatForm = CAppUIManager::GetInstance()->FindForm("UID_CHATTINGFORM");
        ASSERT_NE(m_pkChatForm, nullptr);
        m_pkChatForm->SetShow(true);
    }
    void TearDown() override
    {
        CAppChattingSystem::DestroyInstance();
        UIImeManager::DestroyInstance();
        DestroyUIManagers();
        CAppStringTable::DestroyInstance();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        UIGLTest::TearDown();
    }
    static UIObjectBase* Find(const char* pcName) { return CAppUIManager::GetInstance()->FindObject(pcName); }
    static UIForm* Form(const char* pcName) { return CAppUIManager::GetInstance()->FindForm(pcName); }

    TestFolder m_kFolder;
    CAppChattingSystem* m_pkChat = nullptr;
    UIForm* m_pkChatForm = nullptr;
    RecordingChatSender m_kSender;
    RecordingChatWorld m_kWorld;
};

TEST_F(ChatViewsGLTest, TheModeSelectViewOpensAsThePopupAndTheChosenModeShowsOnTheButtonAndBeforeTheInput)
{
    m_pkChat->ToggleInputModeSelectForm(false);
    UIObjectBase* pkView = Find("UID_CHTYPE_SELECT_VIEW");
    ASSERT_NE(pkView, nullptr);
    EXPECT_TRUE(pkView->IsShow());
    EXPECT_EQ(CAppUIManager::GetInstance()->GetPopup(), pkView);
    m_pkChat->SetInputMode(CAppChattingSystem::SHOUT, false);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkChatForm}));
    const NiTestPicture kShot = Picture();
    // The view's buttons at (10, 616) in the screen, 16 high, each in its mode's colour: PARTY second, SHOUT fifth.
    EXPECT_GT(CountPixels(kShot, 10, 633, 78, 649, IsPartyBlue), 8) << "PARTY";
    EXPECT_EQ(CountPixels(kShot, 10, 633, 78, 649, IsShoutYellow), 0) << "PARTY";
    EXPECT_GT(CountPixels(kShot, 10, 681, 78, 697, IsShoutYellow), 8) << "SHOUT";
    // The mode button (10, 716) and the head text before the input (12, 732) in the SHOUT yellow.
    EXPECT_GT(CountPixels(kShot, 10, 716, 66, 730, IsShoutYellow), 8) << "the mode button";
    EXPECT_GT(CountPixels(kShot, 10, 732, 60, 748, IsShoutYellow), 8) << "the head text";
    // The input starts 2 pixels right of the head text.
    const UIStaticText* pkHead = NiCastTo<UIStaticText>(Find("UID_CHATINPUTMODE_TEXT"));
    const UIObjectBase* pkInput = Find("UID_CHATTING_EDITBOX");
    ASSERT_NE(pkHead, nullptr);
    ASSERT_NE(pkInput, nullptr);
    EXPECT_EQ(pkInput->GetRect().m_sLeft, pkHead->GetRect().m_sLeft + pkHead->GetTextWidth() + 2);

    // A second toggle hides it; closing leaves no popup.
    m_pkChat->ToggleInputModeSelectForm(false);
    EXPECT_FALSE(pkView->IsShow());
    m_pkChat->ToggleInputModeSelectForm(false);
    m_pkChat->ToggleInputModeSelectForm(true);
    EXPECT_FALSE(pkView->IsShow());
    EXPECT_EQ(CAppUIManager::GetInstance()->GetPopup(), nullptr);
}

TEST_F(ChatViewsGLTest, TheEmoticonViewShowsTheGeneratedFacesInItsSlots)
{
    UIForm* pkView = Form("UID_CHAT_EMOTICON");
    ASSERT_NE(pkView, nullptr);
    EXPECT_FALSE(m_pkChat->IsEmoticonFormShown()) << "hidden when bound";
    const UIIconArray* pkArray = NiCastTo<UIIconArray>(Find("UID_CHAT_EMOTICON_ARRAY"));
    ASSERT_NE(pkArray, nullptr);
    ASSERT_EQ(pkArray->GetIconCapacity(), 56);
    for (std::uint32_t i = 0; i < 56; ++i)
        EXPECT_NE(pkArray->GetIconAt(i), nullptr) << i;
    pkView->SetShow(true);
    EXPECT_TRUE(m_pkChat->IsEmoticonFormShown());
    ASSERT_NO_FATAL_FAILURE(DrawFrame({pkView}));
    const NiTestPicture kShot = Picture();
    // The view at (428, 572), its slots from (436, 594) 22 apart; a face's middle is its column's colour (the
    // sheet's red, green and blue columns), its eyes dark.
    struct Slot
    {
        std::uint32_t m_uiColumn;
        std::uint32_t m_uiRow;
        int m_iR, m_iG, m_iB;
    } const akSlots[] = {{0, 0, 0xE0, 0x30, 0x30}, {3, 2, 0x30, 0xC0, 0x40}, {5, 6, 0x30, 0x50, 0xE0}};
    for (const Slot& kSlot : akSlots)
    {
        const std::uint32_t uiX = 436 + 22 * kSlot.m_uiColumn;
        const std::uint32_t uiY = 594 + 22 * kSlot.m_uiRow;
        ExpectPixel(uiX + 9, uiY + 10, kSlot.m_iR, kSlot.m_iG, kSlot.m_iB, 6);
        ExpectPixel(uiX + 6, uiY + 6, 0x20, 0x20, 0x20, 6);
    }
    m_pkChat->HideEmoticonForm();
    EXPECT_FALSE(pkView->IsShow());
}

TEST_F(ChatViewsGLTest, TheOptionFormShowsTheStoredOptionsAgainAndTheSavedOnesRoundTrip)
{
    UIForm* pkForm = Form("UID_CHATOPTIONFORM");
    ASSERT_NE(pkForm, nullptr);
    UICheckButton* pkShout = NiCastTo<UICheckButton>(Find("UID_SHOUT_CBT"));
    UICheckButton* pkBattle = NiCastTo<UICheckButton>(Find("UID_DAMAGE_CBT"));
    ASSERT_NE(pkShout, nullptr);
    ASSERT_NE(pkBattle, nullptr);
    m_pkChat->ToggleOptionForm();
    ASSERT_TRUE(pkForm->IsShow());
    EXPECT_TRUE(pkShout->GetCheck());
    EXPECT_FALSE(pkBattle->GetCheck());
    // Unchecked without saving, closed and opened again: the stored option is back, and drawn checked.
    pkShout->SetCheck(false);
    m_pkChat->ToggleOptionForm();
    EXPECT_FALSE(pkForm->IsShow());
    m_pkChat->ToggleOptionForm();
    EXPECT_TRUE(pkShout->GetCheck());
    ASSERT_NO_FATAL_FAILURE(DrawFrame({pkForm}));
    // The form at (428, 532): the SHOUT box at (436, 628) shows the amber mark, the BATTLE box at (436, 664) none.
    const NiTestPicture kShot = Picture();
    const auto IsAmber = [](int r, int g, int b) { return r > 180 && g > 100 && b < 90; };
    EXPECT_GT(CountPixels(kShot, 436, 628, 452, 644, IsAmber), 4);
    EXPECT_EQ(CountPixels(kShot, 436, 664, 452, 680, IsAmber), 0);

    // Saved: the file keeps what the boxes show and the ALL filters follow.
    pkShout->SetCheck(false);
    pkBattle->SetCheck(true);
    m_pkChat->SaveChatOption();
    EXPECT_FALSE(m_pkChat->GetAllFilter(CAppChattingSystem::SHOUT));
    EXPECT_TRUE(m_pkChat->GetAllFilter(CAppChattingSystem::BATTLE));
    pkShout->SetCheck(true);
    m_pkChat->LoadChatOption();
    EXPECT_FALSE(pkShout->GetCheck());
    EXPECT_TRUE(pkBattle->GetCheck());
}

TEST_F(ChatViewsGLTest, PagesGrowTheFormUpwardsWithTheListStretchedAndTheInputKeptAtTheBottom)
{
    const UIObjectBase* pkList = Find("UID_CHATTINGWINDOW");
    const UIObjectBase* pkInput = Find("UID_CHATTING_EDITBOX");
    const UIObjectBase* pkSize = Find("UID_CHSIZECHANGE");
    ASSERT_NE(pkList, nullptr);
    ASSERT_NE(pkInput, nullptr);
    ASSERT_NE(pkSize, nullptr);
    const UIRect kList = pkList->GetScreenRect();
    const UIRect kInput = pkInput->GetScreenRect();
    const UIRect kSize = pkSize->GetScreenRect();
    for (const std::int32_t iPage : {2, 4, 0})
    {
        m_pkChat->SetPageState(iPage);
        EXPECT_EQ(m_pkChatForm->GetScreenRect().m_sTop, 530 - 96 * iPage) << iPage;
        EXPECT_EQ(pkList->GetScreenRect().m_sTop, kList.m_sTop - 96 * iPage) << iPage;
        EXPECT_EQ(pkList->GetScreenRect().m_sBottom, kList.m_sBottom) << iPage;
        EXPECT_EQ(pkInput->GetScreenRect().m_sTop, kInput.m_sTop) << iPage;
        EXPECT_EQ(pkSize->GetScreenRect().m_sTop, kSize.m_sTop) << iPage;
        EXPECT_EQ(NiCastTo<UIListControl>(Find("UID_CHATTINGWINDOW"))->GetRowCount(), 10 + 6 * iPage) << iPage;
    }
    // The page's rows drawn: at page 2 the frame fills the form's new top.
    m_pkChat->SetPageState(2);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkChatForm}));
    ExpectPixel(300, 530 - 96 * 2 + 2, 0x28, 0x3C, 0x58, 8);
}

TEST_F(ChatViewsGLTest, TheMiniChatStandsInForTheWindowAndTakesTheFocus)
{
    UIForm* pkMini = Form("UID_MINICHATTINGFORM");
    ASSERT_NE(pkMini, nullptr);
    const UIListControl* pkMiniList = NiCastTo<UIListControl>(Find("UID_MINICHATLIST"));
    ASSERT_NE(pkMiniList, nullptr);
    EXPECT_TRUE(pkMiniList->IsChatting()) << "tags drawn as links";
    m_pkChat->SetMiniChat(true);
    EXPECT_TRUE(pkMini->IsShow());
    EXPECT_FALSE(m_pkChatForm->IsShow());
    m_pkChat->FocusInput(false);
    UIObjectBase* pkMiniInput = Find("UID_MINICHATTING_EDITBOX");
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsFocus(pkMiniInput));
    EXPECT_EQ(UIImeManager::GetInstance()->GetEditBox(), pkMiniInput);
    m_pkChat->SetMiniChat(false);
    EXPECT_FALSE(pkMini->IsShow());
    EXPECT_TRUE(m_pkChatForm->IsShow());
    m_pkChat->FocusInput(false);
    EXPECT_TRUE(m_pkChat->IsInputFocused());
    // A chat window the player closed stays closed through a talk, and a repeated switch changes nothing.
    m_pkChatForm->SetShow(false);
    m_pkChat->SetMiniChat(true);
    EXPECT_FALSE(pkMini->IsShow());
    m_pkChat->SetMiniChat(false);
    m_pkChat->SetMiniChat(false);
    EXPECT_FALSE(m_pkChatForm->IsShow());
}

TEST_F(ChatViewsGLTest, AKoreanCompositionShowsInTheChatInputAndItsResultIsItsText)
{
    detail::ResetImm();
    detail::SetImmScript(detail::ImmScript::Korean);
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &ChatImeProc;
    kClass.lpszClassName = "ChatImeGLTestWindow";
    RegisterClassA(&kClass);
    HWND hWnd =
        CreateWindowExA(0, "ChatImeGLTestWindow", "chat", WS_POPUP, 0, 0, 640, 768, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    const auto Pump = []
    {
        MSG kMsg;
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
    };
    UIImeManager* pkIme = UIImeManager::GetInstance();
    pkIme->HandleMessage(hWnd, WM_NULL, 0, 0);
    // The binding put the input method on the chat input; it keeps it while it has the focus.
    UIEditBox* pkInput = NiCastTo<UIEditBox>(Find("UID_CHATTING_EDITBOX"));
    ASSERT_NE(pkInput, nullptr);
    m_pkChat->FocusInput(false);
    ASSERT_EQ(pkIme->GetEditBox(), pkInput);
    for (const char c : std::string("hi "))
        pkIme->HandleMessage(hWnd, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
    ASSERT_TRUE(detail::ImmScriptStart(hWnd));
    ASSERT_TRUE(detail::ImmScriptCompose(hWnd, u"\uAC00", 1));
    Pump();
    EXPECT_EQ(pkInput->GetComposing(), 1);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkChatForm}));
    // The syllable being composed stands after "hi " in the input line, under its block caret.
    const NiTestPicture kComposing = Picture();
    const UIRect kBox = pkInput->GetScreenRect();
    const int iComposingInk = CountPixels(kComposing, kBox.m_sLeft, kBox.m_sTop, kBox.m_sRight, kBox.m_sBottom,
                                          [](int r, int g, int b) { return r + g + b > 450; });
    EXPECT_GT(iComposingInk, 20);
    ASSERT_TRUE(detail::ImmScriptCommit(hWnd, u"\uAC00"));
    ASSERT_TRUE(detail::ImmScriptEnd(hWnd));
    Pump();
    EXPECT_EQ(pkInput->GetComposing(), 0);
    // The input's text in the system code page: "hi " and the syllable's two bytes.
    EXPECT_EQ(std::string(pkInput->GetText()), "hi \xB0\xA1");
    // The language mark at the input's end follows the native conversion.
    const UICheckButton* pkMark = NiCastTo<UICheckButton>(Find("UID_KEKEY"));
    ASSERT_NE(pkMark, nullptr);
    for (const bool bNative : {true, false})
    {
        pkIme->SetConversionMode(IME_CMODE_NATIVE, 0, bNative);
        m_pkChat->UpdateLanguageIndicator();
        EXPECT_EQ(pkMark->GetCheck(), bNative);
        ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkChatForm}));
        const int iAmber = CountPixels(Picture(), 400, 732, 416, 748,
                                       [](int r, int g, int b) { return r > 180 && g > 100 && b < 90; });
        if (bNative)
            EXPECT_GT(iAmber, 4);
        else
            EXPECT_EQ(iAmber, 0);
    }
    // Escape takes the input method and the focus off the input.
    EXPECT_TRUE(m_pkChat->OnKeyDown(0x1B, 1));
    EXPECT_EQ(pkIme->GetEditBox(), nullptr);
    DestroyWindow(hWnd);
    Pump();
    detail::ResetImm();
}

TEST_F(ChatViewsGLTest, TheChatHelpCoversTheListAndItsEmoteListOpensBesideIt)
{
    UIObjectBase* pkHelp = Find("UID_CHAT_HELP_VIEW");
    UIForm* pkActions = Form("UID_ACTION_HELP_VIEW");
    ASSERT_NE(pkHelp, nullptr);
    ASSERT_NE(pkActions, nullptr);
    // The emote list opens from the help, which is the open popup either way; opening the help hides the list.
    m_pkChat->ToggleActionHelpForm(false);
    EXPECT_TRUE(pkActions->IsShow());
    EXPECT_EQ(CAppUIManager::GetInstance()->GetPopup(), pkHelp);
    m_pkChat->ToggleChatHelpForm(false);
    EXPECT_TRUE(pkHelp->IsShow());
    EXPECT_FALSE(pkActions->IsShow());
    EXPECT_EQ(CAppUIManager::GetInstance()->GetPopup(), pkHelp);
    m_pkChat->ToggleActionHelpForm(false);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkChatForm, pkActions}));
    const NiTestPicture kShot = Picture();
    // The help's dark field over the list at (10, 554), its amber title, and the emote list's panel at (428, 548).
    ExpectPixel(300, 700, 0x0C, 0x10, 0x18, 6);
    const auto IsAmber = [](int r, int g, int b) { return r > 150 && g > 110 && b < 110; };
    EXPECT_GT(CountPixels(kShot, 18, 558, 120, 574, IsAmber), 8);
    ExpectPixel(600, 740, 0x28, 0x3C, 0x58, 8);
    m_pkChat->ToggleChatHelpForm(true);
    EXPECT_FALSE(pkHelp->IsShow());
    EXPECT_EQ(CAppUIManager::GetInstance()->GetPopup(), nullptr);
}

// The tabs over the lists, clicked as a player does: the party tab writes the tab item, the pane shows the party
// page (its PARTY rows, none of the ALL list's SHOUT rows) and the tab turns amber. Each list's scroll bar takes
// the range its lines give and its arrows scroll the list, and the page marks under the bars light while the
// window is grown.
TEST_F(ChatViewsGLTest, TheTabsShowTheirListsWithTheirScrollBarsAndPageMarks)
{
    NiRefPtr<NiMBCFont> spFont = new NiMBCFont(12, TestFace(), 256);
    m_pkChat->SetFont(spFont);
    CAppChatLine kLine;
    std::snprintf(kLine.m_acName, sizeof kLine.m_acName, "Dan");
    kLine.m_iSenderID = 9;
    for (std::int32_t i = 0; i < 14; ++i)
    {
        kLine.m_ucKind = i < 12 ? CAppChattingSystem::SHOUT : CAppChattingSystem::PARTY;
        std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "%s %d", i < 12 ? "ahoy" : "to the party", i);
        m_pkChat->ReceiveChatLine(&kLine);
    }
    const auto* pkAllBar = NiCastTo<UIScrollBar>(Find("UID_ALL_CHSCROLL"));
    const auto* pkPartyBar = NiCastTo<UIScrollBar>(Find("UID_PARTY_CHSCROLL"));
    ASSERT_NE(pkAllBar, nullptr);
    ASSERT_NE(pkPartyBar, nullptr);
    // Ten rows: the ALL list's fourteen lines scroll by four, the party list's two not at all.
    EXPECT_EQ(pkAllBar->GetMin(), 10.0);
    EXPECT_EQ(pkAllBar->GetMax(), 14.0);
    EXPECT_EQ(pkPartyBar->GetSpan(), 0.0);

    const auto IsAmber = [](int r, int g, int b) { return r > 150 && g > 110 && b < 110; };
    // The list area (left of the bars), the party tab (the third, 58 pixels apart from x 10) and the ALL list's
    // page mark under its bar.
    constexpr std::uint32_t LIST_LEFT = 10, LIST_TOP = 554, LIST_RIGHT = 396, LIST_BOTTOM = 714;
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkChatForm}));
    const NiTestPicture kAll = Picture();
    EXPECT_GT(CountPixels(kAll, LIST_LEFT, LIST_TOP, LIST_RIGHT, LIST_BOTTOM, IsShoutYellow), 100);
    EXPECT_EQ(CountPixels(kAll, 128, 534, 184, 548, IsAmber), 0) << "the party tab before";
    EXPECT_GT(CountPixels(kAll, 10, 534, 66, 548, IsAmber), 300) << "the ALL tab, selected";
    EXPECT_EQ(CountPixels(kAll, 404, 704, 418, 714, IsAmber), 0) << "the page mark at page 0";

    // The ALL list follows its newest lines (its reader stays at the end); its upper arrow scrolls it back by a row,
    // the lower one forward again.
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    const UIListControl* pkAllList = NiCastTo<UIListControl>(Find("UID_CHATTINGWINDOW"));
    ASSERT_NE(pkAllList, nullptr);
    EXPECT_EQ(pkAllList->GetTopIndex(), 4);
    for (const auto& [sY, iTop] : {std::pair<std::int16_t, std::int32_t>{561, 3}, {695, 4}})
    {
        pkUI->WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(411, sY));
        pkUI->WndProc(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(411, sY));
        EXPECT_EQ(pkAllList->GetTopIndex(), iTop) << sY;
    }

    pkUI->WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 541));
    pkUI->WndProc(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(150, 541));
    EXPECT_EQ(m_pkChat->GetTabIndex(), CAppChattingSystem::LIST_PARTY);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkChatForm}));
    const NiTestPicture kParty = Picture();
    EXPECT_EQ(CountPixels(kParty, LIST_LEFT, LIST_TOP, LIST_RIGHT, LIST_BOTTOM, IsShoutYellow), 0);
    // Two lines in ten rows fill the bottom two (a chatting list).
    EXPECT_GT(CountPixels(kParty, LIST_LEFT, LIST_BOTTOM - 32, LIST_RIGHT, LIST_BOTTOM, IsPartyBlue), 40);
    EXPECT_EQ(CountPixels(kParty, LIST_LEFT, LIST_TOP, LIST_RIGHT, LIST_BOTTOM - 32, IsPartyBlue), 0);
    EXPECT_GT(CountPixels(kParty, 128, 534, 184, 548, IsAmber), 300) << "the party tab, selected";
    // A row click now reads the party list: its last row is Dan's party line.
    EXPECT_TRUE(m_pkChat->OnListItemClicked(9));
    EXPECT_STREQ(m_pkChat->GetWhisperTarget(), "Dan");

    // Page 1: the form grows 96 pixels upwards, the marks keep to the bottom and light.
    m_pkChat->SetPageState(1);
    EXPECT_EQ(NiCastTo<UIStateImage>(Find("UID_PARTY_CHATPAGESTATE"))->GetState(), 1u);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkChatForm}));
    EXPECT_GT(CountPixels(Picture(), 404, 704, 418, 714, IsAmber), 100) << "the party page's mark at page 1";
}
