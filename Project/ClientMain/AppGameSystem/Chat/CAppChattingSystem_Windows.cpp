// The chat's window side: binding the controls of the game's layouts, the page steps of the chat window, row
// clicks that start a whisper, the whisper-list buttons and the per-account chat options.
#include "CAppChattingSystem.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CAppCommandManager.h"
#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppUIManager.h"
#include "UIButton.h"
#include "UICheckButton.h"
#include "UIEditBox.h"
#include "UIListControl.h"
#include "UIScrollBar.h"
#include "windows.h"

namespace
{
// The order must follow the ChatList enum: BindUI pairs the control at an index with the scroll
// bar at the same index, and the rows and scroll ranges use that index too.
const char* const s_apcListControls[CAppChattingSystem::LIST_COUNT] = {
    "UID_CHATTINGWINDOW", "UID_WISP_CHATTINGWINDOW", "UID_PARTY_CHATTINGWINDOW", "UID_GUILD_CHATTINGWINDOW",
    "UID_TRADE_CHATTINGWINDOW"};
constexpr std::uint32_t NO_SCROLL_VALUE = 0xFFFFFFFFu;
// The option file's keys with their check boxes and defaults: the ALL filters of kinds 0-5 and 13, ENTERCHAT.
struct ChatOption
{
    const char* pcKey;
    const char* pcCheckBox;
    std::int32_t iKind; // -1: ENTERCHAT
    bool bDefault;
};
// Loading and saving both walk this table. A kind of 0 or more is used directly as an index into
// m_abAllFilter, and the control names must match those in the layouts, because the boxes are
// found by name.
const ChatOption s_akChatOptions[] = {
    {"NORMAL", "UID_CHGENERAL_CBT", 0, true}, {"PARTY", "UID_CHPARTY_CBT", 1, true},
    {"GUILD", "UID_GUILD_CBT", 2, true},      {"TRADE", "UID_SALE_CBT", 3, true},
    {"SHOUT", "UID_SHOUT_CBT", 4, true},      {"WHISPER", "UID_WHISTER_CBT", 5, true},
    {"BATTLE", "UID_DAMAGE_CBT", 13, false},  {"ENTERCHAT", "UID_ENTERCHAT_CBT", -1, true}};
const char* const s_apcWhisperButtons[CAppChattingSystem::MAX_WHISPER_NAMES] = {
    "UID_WHISPERLIST_1", "UID_WHISPERLIST_2", "UID_WHISPERLIST_3", "UID_WHISPERLIST_4", "UID_WHISPERLIST_5"};

template <class T> T* FindControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? NiCastTo<T>(pkUI->FindObject(pcName)) : nullptr;
}

// The account name as a file-name part: no folder separators, no "..".
std::string SafeFilePart(const std::string& kName)
{
    std::string kSafe;
    for (char c : kName)
        if (c != '/' && c != '\\' && c != ':')
            kSafe.push_back(c);
    // The separators are dropped first because "./." turns into ".." without its slash, and this
    // loop has to see that. Single dots stay: "a...b" becomes "a.b".
    for (std::size_t uiAt = kSafe.find(".."); uiAt != std::string::npos; uiAt = kSafe.find(".."))
        kSafe.erase(uiAt, 2);
    return kSafe;
}
} // namespace

std::string CAppChattingSystem::AccountFilePart() const
{
    return SafeFilePart(m_pkWorld ? m_pkWorld->GetAccountName() : std::string());
}

void CAppChattingSystem::BindUI()
{
    if (CAppFontManager* pkFonts = CAppFontManager::GetInstancePointer(); pkFonts && !m_spFont)
        SetFont(pkFonts->GetDefaultFont());
    SetInputControls(FindControl<UIEditBox>("UID_CHATTING_EDITBOX"), FindControl<UIEditBox>("UID_MINICHATTING_EDITBOX"),
                     FindControl<UIEditBox>("UID_WHISPER_EDITBOX"));
    // A name entered in the whisper-name box: a box of blanks gets its stored text back, the input whispers
    // (added once: the layouts' boxes outlive a return to character selection).
    if (const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
        pkCommands && m_pkWhisperBox && !m_pkWhisperBox->GetCommandLinkList())
    {
        m_pkWhisperBox->AddCommandLink(pkCommands->GetCommandID("CID_UICLEAR"), "UID_WHISPER_EDITBOX,TRUE");
        m_pkWhisperBox->AddCommandLink(pkCommands->GetCommandID("CID_CHANGE_CHATMODEBTN"), "5");
    }
    BindSpeakerInput();
    // The form's loaded rectangle; a form bound before is first brought back to it, with its children.
    UIObjectBase* pkForm = FindControl<UIObjectBase>("UID_CHATTINGFORM");
    // Going back to page 0 also resets the row counts of the lists still held, so the loop below
    // reads an unstretched count into m_iBaseRows. With the same controls bound again at page 2,
    // skipping this would give a base 12 rows too large and a form rectangle 192 too tall.
    if (pkForm && pkForm == m_spChatForm)
        SetPageState(0);
    m_spChatForm = pkForm;
    if (m_spChatForm)
        m_kFormRect = m_spChatForm->GetRect();
    BindViews();
    for (std::uint32_t i = 0; i < LIST_COUNT; ++i)
    {
        UIListControl* pkList = FindControl<UIListControl>(s_apcListControls[i]);
        m_aspListControls[i] = pkList;
        if (!pkList)
            continue;
        pkList->SetChatting(true);
        // The list's scroll bar: its thumb scrolls the list, and the list's range refreshes it.
        UIScrollBar* pkBar = FindControl<UIScrollBar>(LIST_SCROLL_BARS[i]);
        pkList->SetScrollBar(pkBar);
        if (pkBar)
            pkBar->SetTarget(pkList);
        if (i == LIST_ALL)
            m_iBaseRows = pkList->GetRowCount();
        // Each list's area in turn is the one lines are cut at; the lists are laid out alike.
        const UIRect& kRect = pkList->GetRect();
        // A negative size is raised to 0 before the cast, since -1 would become 65535 as an
        // unsigned 16-bit value.
        SetListExtent(static_cast<std::uint16_t>(std::max<std::int16_t>(kRect.GetWidth(), 0)),
                      static_cast<std::uint16_t>(std::max<std::int16_t>(kRect.GetHeight(), 0)));
    }
    if (m_pkInputItem)
    {
        m_pkInputItem->SetText("");
        m_pkInputItem->Notify(0, 0, nullptr);
    }
    // The ranges are cleared before SetPageState(0), which refreshes them through SetVisibleRows
    // and needs the m_iBaseRows and m_kFormRect taken above. An item whose list was not found
    // keeps NO_SCROLL_VALUE.
    ResetScrollRanges();
    SetInputMode(0, true);
    SetPageState(0);
    LoadChatOption();
    UpdateWhisperButtons();
}

// Each page adds 6 rows to the lists and 96 to the form's height, which is 16 per row. The top
// moves up by the same amount, so the bottom edge stays in place: with 8 base rows, page 2 gives
// 20 rows, a top 192 higher and a height 192 greater. Everything is worked out from the base
// values, so repeated calls do not add up. A negative page counts as 0, while the upper limit is
// left to the callers.
void CAppChattingSystem::SetPageState(std::int32_t iPage)
{
    iPage = std::max(iPage, 0);
    const std::int32_t iRows = std::max(m_iBaseRows, 1) + 6 * iPage;
    for (const NiRefPtr<UIListControl>& spList : m_aspListControls)
        if (spList)
            spList->SetRowCount(iRows);
    // Comes after the lists have their new row counts, because it refreshes the scroll ranges,
    // which read each list's top index.
    SetVisibleRows(iRows);
    for (CAppDataItem* pkPage : m_apkPageStates)
        if (pkPage)
            pkPage->SetIntValue(static_cast<std::uint32_t>(iPage));
    if (m_spChatForm)
    {
        UIRect kRect = m_kFormRect;
        kRect.Set(m_kFormRect.m_sLeft, static_cast<std::int16_t>(m_kFormRect.m_sTop - 96 * iPage),
                  m_kFormRect.GetWidth(), static_cast<std::int16_t>(m_kFormRect.GetHeight() + 96 * iPage));
        m_spChatForm->SetRect(kRect);
        m_spChatForm->UpdateRect();
    }
}

void CAppChattingSystem::StepPage(std::int32_t iScreenHeight)
{
    const std::int32_t iLast = iScreenHeight <= 768 ? 4 : iScreenHeight > 1024 ? 8 : 7;
    const std::int32_t iPage = GetPageState();
    // At the last page the window wraps to page 0, and so it does for -1, which means there is no
    // page item. On a screen 900 high the last page is 7, so the step after it gives 0.
    SetPageState(iPage >= 0 && iPage < iLast ? iPage + 1 : 0);
}

void CAppChattingSystem::OnScreenHeightChanged(std::int32_t iScreenHeight)
{
    // This only shrinks the window: page 7 drops to 5 on a screen 900 high, while pages up to 5
    // and the -1 of a missing item are left alone.
    if (iScreenHeight < 1024 && GetPageState() > 5)
        SetPageState(5);
}

std::int32_t CAppChattingSystem::GetPageState() const
{
    // SetPageState writes the same page to each item, so the ALL list's item can speak for the
    // rest. The cast is unchecked and needs that item to be a CAppNumericData.
    const auto* pkPage = static_cast<const CAppNumericData*>(m_apkPageStates[LIST_ALL]);
    return pkPage ? pkPage->GetInt() : -1;
}

void CAppChattingSystem::SetVisibleRows(std::int32_t iRows)
{
    // RefreshScrollRange casts this count to unsigned, where a negative one would become huge, so
    // it is kept at 1 or more.
    m_iVisibleRows = std::max(iRows, 1);
    RefreshScrollRanges();
}

void CAppChattingSystem::ResetScrollRanges()
{
    for (CAppDataItem* pkRange : m_apkScrollRanges)
        if (pkRange)
        {
            pkRange->SetRange(1, 1, 1);
            pkRange->SetIntValue(NO_SCROLL_VALUE);
        }
}

void CAppChattingSystem::RefreshScrollRange(ChatList eList)
{
    CAppDataItem* pkRange = eList < LIST_COUNT ? m_apkScrollRanges[eList] : nullptr;
    if (!pkRange)
        return;
    const auto uiRows = static_cast<std::uint32_t>(m_iVisibleRows);
    const auto uiLines = static_cast<std::uint32_t>(m_akRows[eList].size());
    // The upper bound may not fall below the lower one: with 8 visible rows, 3 lines give 8 to 8
    // and 50 lines give 8 to 50.
    pkRange->SetRange(uiRows, std::max(uiLines, uiRows), 1);
    const UIListControl* pkList = m_aspListControls[eList];
    if (!pkList)
        return;
    // The bar is updated once the new range is in place. The value is written last, so the item
    // ends up holding the list's own top row.
    if (UIScrollBar* pkBar = pkList->GetScrollBar())
        pkBar->UpdateFromDataLink();
    pkRange->SetIntValue(static_cast<std::uint32_t>(std::max(pkList->GetTopIndex(), 0)));
}

void CAppChattingSystem::RefreshScrollRanges()
{
    for (std::uint32_t i = 0; i < LIST_COUNT; ++i)
        RefreshScrollRange(static_cast<ChatList>(i));
}

void CAppChattingSystem::SetTabIndex(std::uint32_t uiTab)
{
    if (m_pkTabIndexItem && uiTab < LIST_COUNT)
        m_pkTabIndexItem->SetIntValue(uiTab);
}

CAppChattingSystem::ChatList CAppChattingSystem::GetTabIndex() const
{
    // The tab control writes the item; a value past the tabs counts as the ALL tab.
    const auto* pkTab = static_cast<const CAppNumericData*>(m_pkTabIndexItem);
    const std::uint32_t uiTab = pkTab ? pkTab->GetUInt() : LIST_ALL;
    return uiTab < LIST_COUNT ? static_cast<ChatList>(uiTab) : LIST_ALL;
}

// True means the click set a whisper target and switched the input to WHISPER; a false return has
// changed neither.
bool CAppChattingSystem::OnListItemClicked(std::int32_t iRow)
{
    const std::deque<Row>& kRows = m_akRows[GetTabIndex()];
    const std::int32_t iLines = static_cast<std::int32_t>(kRows.size());
    // Fewer lines than rows: they fill the bottom rows.
    if (iLines < m_iVisibleRows)
        iRow -= m_iVisibleRows - iLines;
    if (iRow < 0 || iRow >= iLines)
        return false;
    const Row& kRow = kRows[static_cast<std::size_t>(iRow)];
    // The kind is judged by the row's colour, so a line of another kind shown in one of these four
    // colours is refused as well.
    for (std::uint32_t uiKind : {std::uint32_t(SYSTEM), std::uint32_t(NOTIFY), std::uint32_t(DEBUG),
                                 std::uint32_t(BATTLE)})
        if (kRow.m_kColor == m_akColors[uiKind])
            return false;
    // The name is what the row shows before its first ':' (a name tag shows as "NAME:"), without blanks.
    std::string kShown = PlainText(kRow.m_kText);
    // Leading colons are stepped over so that the next one found closes the name: ":Ann Lee: hi"
    // gives "AnnLee".
    std::size_t uiStart = kShown.find_first_not_of(':');
    if (uiStart == std::string::npos)
        return false;
    const std::size_t uiColon = kShown.find(':', uiStart);
    if (uiColon == std::string::npos)
        return false;
    std::string kName;
    for (std::size_t i = uiStart; i < uiColon; ++i)
        if (kShown[i] != ' ')
            kName.push_back(kShown[i]);
    if (kName.empty() || (m_pkWorld && kName == m_pkWorld->GetAvatarName()))
        return false;
    SetWhisperTarget(kName.c_str());
    SetInputMode(WHISPER, true);
    return true;
}

void CAppChattingSystem::UpdateWhisperButtons()
{
    // Slots past the stored names show a single blank, the same text that SelectWhisperListEntry
    // refuses as a name.
    for (std::size_t i = 0; i < MAX_WHISPER_NAMES; ++i)
        if (UIButton* pkButton = FindControl<UIButton>(s_apcWhisperButtons[i]))
            pkButton->SetText(i < m_kWhisperNames.size() ? m_kWhisperNames[i].c_str() : " ");
}

bool CAppChattingSystem::SelectWhisperListEntry(std::uint32_t uiIndex)
{
    if (uiIndex >= MAX_WHISPER_NAMES || uiIndex >= m_kWhisperNames.size() || m_kWhisperNames[uiIndex] == " ")
        return false;
    SetWhisperTarget(m_kWhisperNames[uiIndex].c_str());
    SetInputMode(WHISPER, true);
    return true;
}

std::string CAppChattingSystem::ChatOptionPath() const
{
    std::string kPath = g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "";
    return kPath + AccountFilePart() + ".ini";
}

void CAppChattingSystem::LoadChatOption()
{
    const std::string kPath = ChatOptionPath();
    for (const ChatOption& kOption : s_akChatOptions)
    {
        char acValue[16] = {};
        GetPrivateProfileStringA("CHAT_OPTION", kOption.pcKey, "", acValue, sizeof acValue, kPath.c_str());
        bool bOn = kOption.bDefault;
        // Only TRUE and FALSE, in any letter case, override the table's default; other text leaves
        // it standing.
        if (_stricmp(acValue, "TRUE") == 0)
            bOn = true;
        else if (_stricmp(acValue, "FALSE") == 0)
            bOn = false;
        if (kOption.iKind < 0)
            m_bEnterChat = bOn;
        else
            m_abAllFilter[kOption.iKind] = bOn;
        if (UICheckButton* pkBox = FindControl<UICheckButton>(kOption.pcCheckBox))
            pkBox->SetCheck(bOn);
    }
}

void CAppChattingSystem::SaveChatOption()
{
    const std::string kPath = ChatOptionPath();
    for (const ChatOption& kOption : s_akChatOptions)
    {
        // Taken by reference so that a check box found below updates the live flag as well as the
        // file. Without a box, the flag's current value is what gets written.
        bool& bFlag = kOption.iKind < 0 ? m_bEnterChat : m_abAllFilter[kOption.iKind];
        if (const UICheckButton* pkBox = FindControl<UICheckButton>(kOption.pcCheckBox))
            bFlag = pkBox->GetCheck();
        WritePrivateProfileStringA("CHAT_OPTION", kOption.pcKey, bFlag ? "TRUE" : "FALSE", kPath.c_str());
    }
}
