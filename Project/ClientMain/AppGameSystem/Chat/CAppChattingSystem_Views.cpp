// The chat window's views: the mode-select, help, emote-list and whisper-list views beside the input, the option
// form, the emoticon view and its icons, the mini chat, the resize anchors of the chat form's children, the mode
// shown on the mode button and before the inputs, and the input method's language mark.
#include "CAppChattingSystem.h"

#include <cstring>
#include <string>

#include "AppStringText.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "UIButton.h"
#include "UICommonUIManager.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIcon.h"
#include "UIIconArray.h"
#include "UIImeManager.h"
#include "UIListControl.h"
#include "UIMouseOverManager.h"
#include "UINode.h"
#include "UIResizeLayout.h"
#include "UIScrollBar.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UIThumb.h"
#include "imm.h"

namespace
{
constexpr std::int32_t MODE_COUNT = 6;
// The mode button's label and the head text before the inputs, per mode 0-5.
const char* const s_aapcModeTexts[MODE_COUNT][2] = {
    {"GENERALCHAT", "NORMAL_CHAT_HEAD"}, {"PARTYCHAT", "PARTY_CHAT_HEAD"}, {"GUILDCHAT", "GUILD_CHAT_HEAD"},
    {"SALECHAT", "TRADE_CHAT_HEAD"},     {"SHOUTCHAT", "SHOUT_CHAT_HEAD"}, {"WHISPER", "WHISPER_CHAT_HEAD"}};
const char* const s_apcModeButtons[MODE_COUNT] = {"UID_CHGENERAL_SELECT_BT", "UID_CHPARTY_SELECT_BT",
                                                  "UID_CHGUILD_SELECT_BT",   "UID_CHTRADE_SELECT_BT",
                                                  "UID_CHSHOUT_SELECT_BT",   "UID_CHWHISPER_SELECT_BT"};
// The chat form's children that stretch with its height (their bottom edge follows) ...
const char* const s_apcStretched[] = {"UID_CHATFRAMEIMG",
                                      "UID_ALL_CHATFRAMEIMG",
                                      "UID_WISP_CHATFRAMEIMG",
                                      "UID_PARTY_CHATFRAMEIMG",
                                      "UID_GUILD_CHATFRAMEIMG",
                                      "UID_TRADE_CHATFRAMEIMG",
                                      "UID_ALL_CHSCROLL",
                                      "UID_WISP_CHSCROLL",
                                      "UID_PARTY_CHSCROLL",
                                      "UID_GUILD_CHSCROLL",
                                      "UID_TRADE_CHSCROLL",
                                      "UID_CHATTINGWINDOW",
                                      "UID_WISP_CHATTINGWINDOW",
                                      "UID_PARTY_CHATTINGWINDOW",
                                      "UID_GUILD_CHATTINGWINDOW",
                                      "UID_TRADE_CHATTINGWINDOW",
                                      "CHAT_TAPPANE",
                                      "CHAT_TAPPANEPAGE_ALL",
                                      "CHAT_TAPPANEPAGE_WISP",
                                      "CHAT_TAPPANEPAGE_PARTY",
                                      "CHAT_TAPPANEPAGE_GUILD",
                                      "CHAT_TAPPANEPAGE_TRADE"};
// ... and those that keep to its bottom edge (top and bottom follow).
const char* const s_apcBottomKept[] = {"UID_CHATINPUTMODE_TEXT",
                                       "UID_CHATLOG_SAVE_BT",
                                       "UID_CHSIZECHANGE",
                                       "UID_CHATPAGESTATE",
                                       "UID_WISP_CHATPAGESTATE",
                                       "UID_PARTY_CHATPAGESTATE",
                                       "UID_GUILD_CHATPAGESTATE",
                                       "UID_TRADE_CHATPAGESTATE",
                                       "UID_CHOPTION",
                                       "UID_CHHELP",
                                       "UID_CHEDITBOX_BG",
                                       "UID_CHATTING_EDITBOX",
                                       "UID_KEKEY",
                                       "UID_CHATSTATIC",
                                       "UID_WHISPER_EDITBOX",
                                       "UID_WHISTERLIST_BT",
                                       "UID_CHTYPE_SELECT_BT",
                                       "UID_CHTYPE_SELECT_VIEW",
                                       "UID_CHAT_HELP_VIEW",
                                       "UID_CHEMOTICON",
                                       "UID_CHEMOTICON_BG"};
constexpr const char* MODE_SELECT_VIEW = "UID_CHTYPE_SELECT_VIEW";
constexpr const char* CHAT_HELP_VIEW = "UID_CHAT_HELP_VIEW";
constexpr const char* ACTION_HELP_VIEW = "UID_ACTION_HELP_VIEW";
constexpr const char* WHISPER_LIST_VIEW = "UID_WHISPERLIST_VIEW";
constexpr const char* OPTION_FORM = "UID_CHATOPTIONFORM";
constexpr const char* EMOTICON_VIEW = "UID_CHAT_EMOTICON";

CAppUIManager* UI()
{
    return CAppUIManager::GetInstancePointer();
}

template <class T> T* FindView(const char* pcName)
{
    CAppUIManager* pkUI = UI();
    return pkUI ? NiCastTo<T>(pkUI->FindObject(pcName)) : nullptr;
}

// The view is hidden and stops being the open popup (close), or toggled and, shown, made the open popup; true
// when it is shown afterwards.
bool ToggleView(const char* pcName, bool bClose)
{
    CAppUIManager* pkUI = UI();
    UIObjectBase* pkView = FindView<UIObjectBase>(pcName);
    if (!pkUI || !pkView)
        return false;
    if (bClose)
    {
        pkView->SetShow(false);
        pkUI->SetPopup(nullptr);
        return false;
    }
    pkView->SetShow(!pkView->IsShow());
    if (pkView->IsShow())
        pkUI->SetPopup(pkView);
    return pkView->IsShow();
}
// The help view's own open popup (a child's) closes; the view itself stays.
void CloseChildPopup(UIObjectBase* pkView)
{
    const UIForm* pkForm = NiCastTo<UIForm>(pkView);
    if (UIObjectBase* pkChild = pkForm ? pkForm->GetActiveChild() : nullptr)
        pkChild->ClosePopup();
}
} // namespace

void CAppChattingSystem::AttachInput(UIEditBox* pkBox)
{
    // The input method takes the keyboard's text and editing keys from the stages: only a box the player sees
    // takes it.
    bool bShown = pkBox != nullptr;
    for (const UIObjectBase* pkObject = pkBox; pkObject && bShown; pkObject = pkObject->GetParent())
        bShown = pkObject->IsShow();
    if (bShown)
        UIImeManager::GetInstance()->SetEditBox(pkBox);
    UIFocusManager::GetInstance()->SetFocus(pkBox);
}

void CAppChattingSystem::BindViews()
{
    m_spMiniChatForm = FindView<UIObjectBase>("UID_MINICHATTINGFORM");
    // The mini list shows the ALL list's rows, tags drawn as links like the chat window's.
    if (UIListControl* pkMiniList = FindView<UIListControl>("UID_MINICHATLIST"))
        pkMiniList->SetChatting(true);
    for (std::int32_t i = 0; i < MODE_COUNT; ++i)
        if (UIButton* pkButton = FindView<UIButton>(s_apcModeButtons[i]))
            pkButton->SetTextColor(m_akColors[i]);
    if (m_spChatForm)
    {
        // The lists and frames stretch with the form's height; the row of buttons and the input keep to its bottom.
        // The tab pane and its pages carry names, not UI ids (a pane numbers its pages by their place).
        UINode* pkFormNode = NiCastTo<UINode>(m_spChatForm.Get());
        const auto Child = [pkFormNode](const char* pcName) -> UIObjectBase*
        {
            if (std::strncmp(pcName, "UID_", 4) == 0)
                return FindView<UIObjectBase>(pcName);
            return pkFormNode ? pkFormNode->FindChild(pcName) : nullptr;
        };
        m_spChatForm->ClearResizeAnchors();
        for (const char* pcName : s_apcStretched)
            m_spChatForm->AddResizeAnchor(Child(pcName), 0.0f, 0.0f, 0.0f, 1.0f);
        for (const char* pcName : s_apcBottomKept)
            m_spChatForm->AddResizeAnchor(Child(pcName), 0.0f, 1.0f, 0.0f, 1.0f);
        for (const char* pcBar : LIST_SCROLL_BARS)
            if (const UIScrollBar* pkBar = FindView<UIScrollBar>(pcBar))
                m_spChatForm->AddResizeAnchor(pkBar->GetThumb(), 0.0f, 1.0f, 0.0f, 1.0f);
    }
    HideEmoticonForm();
    // The emoticon view's slots show the emoticons in order; a right click on one inserts it.
    if (UIIconArray* pkArray = FindView<UIIconArray>("UID_CHAT_EMOTICON_ARRAY"))
    {
        const UICommonUIManager* pkCommon = UICommonUIManager::GetInstance();
        for (std::int32_t i = 0; i < pkArray->GetIconCapacity(); ++i)
        {
            NiRefPtr<UIStaticImage> spImage = pkCommon->CloneEmoticon(i);
            if (!spImage)
                continue;
            NiRefPtr<UIIcon> spIcon = new UIIcon("emoticon");
            spIcon->SetIconSize(UICommonUIManager::EMOTICON_SIZE);
            spIcon->SetImage(spImage);
            pkArray->SetIconAt(i, spIcon);
        }
        pkArray->SetSlotHighlight(UIMouseOverManager::GetInstance()->GetEmoticonOutline() != nullptr);
    }
}

void CAppChattingSystem::ShowInputMode(std::int32_t iMode)
{
    if (iMode < 0 || iMode >= MODE_COUNT)
        return;
    const NiColorA& kColor = m_akColors[iMode];
    if (UIButton* pkButton = FindView<UIButton>("UID_CHTYPE_SELECT_BT"))
    {
        pkButton->SetText(AppStringText::TextOrKey(s_aapcModeTexts[iMode][0]));
        pkButton->SetTextColor(kColor);
    }
    const char* pcHead = AppStringText::TextOrKey(s_aapcModeTexts[iMode][1]);
    // Each input starts 2 pixels right of its mode text's head.
    const std::pair<const char*, UIEditBox*> akPairs[] = {{"UID_CHATINPUTMODE_TEXT", m_pkInput},
                                                          {"UID_MINI_CHATINPUTMODE_TEXT", m_pkMiniInput}};
    for (const auto& [pcText, pkBox] : akPairs)
    {
        UIStaticText* pkHead = FindView<UIStaticText>(pcText);
        if (pkHead)
        {
            pkHead->SetColor(kColor);
            pkHead->SetText(pcHead, true);
        }
        if (!pkBox)
            continue;
        pkBox->SetTextColor(kColor);
        if (pkHead)
        {
            const std::int16_t sLeft =
                static_cast<std::int16_t>(pkHead->GetRect().m_sLeft + pkHead->GetTextWidth() + 2);
            pkBox->SetPos(sLeft, pkBox->GetRect().m_sTop);
            pkBox->UpdateRect();
            // An anchored input follows the form's size from where it stands now.
            const UIResizeLayout* pkLayout = m_spChatForm ? m_spChatForm->GetResizeLayout() : nullptr;
            if (pkLayout && pkLayout->GetCurrentRect(pkBox))
                m_spChatForm->AddResizeAnchor(pkBox, 0.0f, 1.0f, 0.0f, 1.0f);
        }
    }
}

void CAppChattingSystem::SetMiniChat(bool bMini)
{
    if (bMini == m_bMiniChat)
        return;
    m_bMiniChat = bMini;
    // The form taking over shows what the other showed: a chat window the player closed stays closed.
    UIObjectBase* pkFrom = bMini ? m_spChatForm.Get() : m_spMiniChatForm.Get();
    UIObjectBase* pkTo = bMini ? m_spMiniChatForm.Get() : m_spChatForm.Get();
    const bool bShown = pkFrom ? pkFrom->IsShow() : true;
    if (pkFrom)
        pkFrom->SetShow(false);
    if (pkTo)
        pkTo->SetShow(bShown);
}

void CAppChattingSystem::ToggleInputModeSelectForm(bool bClose)
{
    ToggleView(MODE_SELECT_VIEW, bClose);
}

void CAppChattingSystem::ToggleWhisperListForm(bool bClose)
{
    ToggleView(WHISPER_LIST_VIEW, bClose);
}

void CAppChattingSystem::ToggleChatHelpForm(bool bClose)
{
    // The chat help and the emote list share the place beside the chat: opening one closes the other.
    UIObjectBase* pkHelp = FindView<UIObjectBase>(CHAT_HELP_VIEW);
    if (ToggleView(CHAT_HELP_VIEW, bClose) && pkHelp)
    {
        if (UIObjectBase* pkActions = FindView<UIObjectBase>(ACTION_HELP_VIEW))
            pkActions->SetShow(false);
        CloseChildPopup(pkHelp);
    }
}

void CAppChattingSystem::ToggleActionHelpForm(bool bClose)
{
    if (bClose)
    {
        ToggleView(ACTION_HELP_VIEW, true);
        return;
    }
    CAppUIManager* pkUI = UI();
    UIObjectBase* pkActions = FindView<UIObjectBase>(ACTION_HELP_VIEW);
    if (!pkUI || !pkActions)
        return;
    // The emote list opens from the chat help, which stays the open popup either way.
    pkActions->SetShow(!pkActions->IsShow());
    if (UIObjectBase* pkHelp = FindView<UIObjectBase>(CHAT_HELP_VIEW))
    {
        pkUI->SetPopup(pkHelp);
        CloseChildPopup(pkHelp);
    }
}

void CAppChattingSystem::ToggleOptionForm()
{
    UIObjectBase* pkForm = FindView<UIObjectBase>(OPTION_FORM);
    if (!pkForm)
        return;
    pkForm->SetShow(!pkForm->IsShow());
    if (!pkForm->IsShow())
        return;
    // The check boxes show what is stored: changes not saved are dropped.
    LoadChatOption();
}

bool CAppChattingSystem::IsEmoticonFormShown() const
{
    const UIObjectBase* pkView = FindView<UIObjectBase>(EMOTICON_VIEW);
    return pkView && pkView->IsShow();
}

void CAppChattingSystem::HideEmoticonForm()
{
    if (UIObjectBase* pkView = FindView<UIObjectBase>(EMOTICON_VIEW))
        pkView->SetShow(false);
}

void CAppChattingSystem::SetChatFormOffsetY(std::int16_t sOffset)
{
    if (!m_spChatForm)
        return;
    m_spChatForm->SetAlignOffsetY(sOffset);
    m_spChatForm->UpdateRect();
}

void CAppChattingSystem::UpdateLanguageIndicator()
{
    UIImeManager* pkIme = UIImeManager::GetInstancePointer();
    auto* pkItem = m_pkLanguageItem && m_pkLanguageItem->GetDataType() == eBOOL
                       ? static_cast<CAppBoolData*>(m_pkLanguageItem)
                       : nullptr;
    if (!pkIme || !pkItem)
        return;
    const bool bNative = pkIme->IsConversionMode(IME_CMODE_NATIVE);
    if (pkItem->GetValue() == bNative)
        return;
    pkItem->SetBoolValue(bNative);
    pkItem->Notify(0, 0, nullptr);
}
