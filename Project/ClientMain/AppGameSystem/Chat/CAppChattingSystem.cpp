/*
 * Takes chat lines in, decides which of the five lists show them, and cuts them into coloured
 * display rows. A line runs from ReceiveChatLine, which applies the refuse list and shows balloons
 * and centre lines, through AddLine, which picks the lists, and AppendToList, which keeps tags
 * whole, to AddRows, which wraps the text. Rows are held twice, in m_akRows and in the data lists
 * the interface reads, and the two must change together. Lines are dropped, not queued, until the
 * world, font and list width have been set.
 */
#include "CAppChattingSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppIniUtil.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "NiColor.h"
#include "NiMBCFont.h"
#include "NiMBCString2D.h"
#include "UIEditBox.h"
#include "UIIDRegistry.h"
#include "UIListControl.h"

namespace
{
// The colour file's key of each kind (null: not in the file).
const char* const s_apcColorKeys[CAppChattingSystem::KIND_COUNT] = {
    "NORMAL ", "PARTY", "GUILD", "TRADE",  "SHOUT",   "WHISPER", nullptr,    nullptr,
    "CHEAT",   "NOTIFY", nullptr, "SYSTEM", "SPEAKER", "BATTLE",  "REINFORCE"};
// Indexed by ChatList, like the two tables below; an entry out of order would tie a list to
// another list's scroll bar or page state.
const char* const s_apcListItems[CAppChattingSystem::LIST_COUNT] = {
    "DID_CHAT_LISTBOX", "DID_WISP_CHAT_LISTBOX", "DID_PARTY_CHAT_LISTBOX", "DID_GUILD_CHAT_LISTBOX",
    "DID_TRADE_CHAT_LISTBOX"};
// The lists' scroll ranges and page states, in the order of the lists.
const char* const s_apcScrollRangeItems[CAppChattingSystem::LIST_COUNT] = {
    "DID_UISCROLLRANGE", "DID_UIWISPSCROLLRANGE", "DID_UIPAPRTYSCROLLRANGE", "DID_UIGUILDSCROLLRANGE",
    "DID_UITRADESCROLLRANGE"};
const char* const s_apcPageStateItems[CAppChattingSystem::LIST_COUNT] = {
    "DID_CHATPAGESTATE", "DID_WISP_CHATPAGESTATE", "DID_PARTY_CHATPAGESTATE", "DID_GUILD_CHATPAGESTATE",
    "DID_TRADE_CHATPAGESTATE"};
// Fully transparent black. The colour getters return a reference to it for a kind out of range, so
// it must outlive their callers.
const NiColorA s_kNoColor(0, 0, 0, 0);
const NiColorA s_kDebugColor(1, 0, 0, 1);

// The sender name and the text of a record, bounded by their fields whatever the caller filled in.
std::string FieldText(const char* pcField, std::size_t uiSize)
{
    return std::string(pcField, strnlen(pcField, uiSize));
}

// A tag is '<', one letter and '|', as in "<n|". A plain '<', as in "a<b", does not count, and
// such text takes the simple path in AppendToList.
bool HasTag(const std::string& kText)
{
    for (std::size_t uiAt = kText.find('<'); uiAt != std::string::npos; uiAt = kText.find('<', uiAt + 1))
        if (uiAt + 2 < kText.size() && kText[uiAt + 2] == '|')
            return true;
    return false;
}
} // namespace

// Made on first use. ms_pkInstance is set only after the constructor has returned, so nothing the
// constructor runs may call this: it would start a second system.
CAppChattingSystem* CAppChattingSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppChattingSystem;
    return ms_pkInstance;
}

CAppChattingSystem::CAppChattingSystem()
{
    m_pkInputItem = m_kItems.Add("DID_CHAT_EDITBOX", eSTRING);
    if (m_pkInputItem)
    {
        m_pkInputObserver = new CAppChatInputObserver(m_pkInputItem);
        m_pkInputItem->AddObserver(m_pkInputObserver);
    }
    m_pkTabIndexItem = m_kItems.Add("DID_CHAT_UITABINDEX", eUINT);
    m_pkLanguageItem = m_kItems.Add("DID_CHAT_LANGUAGE", eBOOL);
    UpdateLanguageIndicator();
    for (std::uint32_t i = 0; i < LIST_COUNT; ++i)
        if (CAppDataItem* pkItem = m_kItems.Add(s_apcListItems[i], eSTRUCTLIST))
        {
            // One row per display row: its text, in its colour.
            m_apkLists[i] = static_cast<CAppStructListData*>(pkItem);
            auto* pkLayout = new CAppStructLayout;
            pkLayout->AddMember(eSTRING);
            m_apkLists[i]->SetLayout(pkLayout);
        }
    for (std::uint32_t i = 0; i < LIST_COUNT; ++i)
    {
        m_apkScrollRanges[i] = m_kItems.Add(s_apcScrollRangeItems[i], eUINT);
        m_apkPageStates[i] = m_kItems.Add(s_apcPageStateItems[i], eUINT);
    }
    ResetScrollRanges();
    // Fixed ALL-list filters: CHEAT, NOTIFY, DEBUG, SYSTEM, SPEAKER and REINFORCE on; the options set 0-5 and 13.
    for (std::uint32_t uiKind : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 9u, 10u, 11u, 12u, 14u})
        m_abAllFilter[uiKind] = true;
    // Must come before LoadColors, which skips kinds without a key in the colour file. Kinds 6 and
    // 7 therefore keep this transparent colour.
    for (std::uint32_t i = 0; i < KIND_COUNT; ++i)
        m_akColors[i] = m_akGMColors[i] = s_kNoColor;
    BuildCommandMaps();
    LoadColors();
}

CAppChattingSystem::~CAppChattingSystem()
{
    // The observer leaves its item as it goes.
    delete m_pkInputObserver;
}

// Asks for the existing instance and accepts null, because a notice must not create the chat
// system and may come while the constructor is still running.
void CAppChatInputObserver::OnNotify(std::int32_t, std::uint32_t, void*)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    const auto* pkText = static_cast<const CAppStringData*>(m_pkItem);
    const char* pcText = pkText ? pkText->GetText() : nullptr;
    if (pkChat && pcText)
        pkChat->OnInputTextChanged(pcText);
}

// --- Set-up ---

void CAppChattingSystem::LoadColors()
{
    std::string kPath = g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "";
    kPath += "ChattingSystem.ini";
    LoadColors(kPath.c_str());
}

// Can be called again to reread the colours. Rows already added keep the colour they were stored
// with.
void CAppChattingSystem::LoadColors(const char* pcPath)
{
    const NiColor kDefault(0.5f, 0.5f, 0.5f);
    for (std::uint32_t i = 0; i < KIND_COUNT; ++i)
    {
        // DEBUG has no key in the file and gets its fixed red before the key test would skip it.
        if (i == DEBUG)
        {
            m_akColors[i] = m_akGMColors[i] = s_kDebugColor;
            continue;
        }
        if (!s_apcColorKeys[i])
            continue;
        NiColor kUser;
        NiColor kGM;
        GetINI_RGB(kUser, pcPath, "COLOR", s_apcColorKeys[i], kDefault);
        GetINI_RGB(kGM, pcPath, "GMCOLOR", s_apcColorKeys[i], kDefault);
        // The file gives only red, green and blue; the alpha is set to opaque here.
        m_akColors[i] = NiColorA(kUser.r, kUser.g, kUser.b, 1.0f);
        m_akGMColors[i] = NiColorA(kGM.r, kGM.g, kGM.b, 1.0f);
    }
}

const NiColorA& CAppChattingSystem::GetColor(std::uint32_t uiKind) const
{
    return uiKind < KIND_COUNT ? m_akColors[uiKind] : s_kNoColor;
}

const NiColorA& CAppChattingSystem::GetGMColor(std::uint32_t uiKind) const
{
    return uiKind < KIND_COUNT ? m_akGMColors[uiKind] : s_kNoColor;
}

void CAppChattingSystem::SetFont(NiMBCFont* pkFont)
{
    m_spFont = pkFont;
}

// Only stores the size: rows already in the lists are not wrapped again. While the width is 0,
// AddLine drops what it is given.
void CAppChattingSystem::SetListExtent(std::uint16_t usWidth, std::uint16_t usHeight)
{
    m_usListWidth = usWidth;
    m_usListHeight = usHeight;
}

// Applies to lines that arrive later; rows already in the ALL list stay there. The topic lists do
// not ask this filter.
void CAppChattingSystem::SetAllFilter(std::uint32_t uiKind, bool bOn)
{
    if (uiKind < KIND_COUNT)
        m_abAllFilter[uiKind] = bOn;
}

double CAppChattingSystem::Now() const
{
    return m_pkWorld ? m_pkWorld->GetTime() : 0.0;
}

void CAppChattingSystem::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) const
{
    if (m_pkWorld)
        m_pkWorld->ShowMessage(pcKey, kArgs);
}

// --- Receiving ---

void CAppChattingSystem::ReceiveChatLine(const CAppChatLine* pkLine)
{
    if (!pkLine || !m_pkWorld || !m_pkWorld->HasAvatar())
        return;
    // The filters and colour tables cover kinds 0-14 only.
    const std::uint8_t ucKind = pkLine->m_ucKind;
    if (ucKind >= KIND_COUNT)
        return;
    const std::string kName = FieldText(pkLine->m_acName, sizeof pkLine->m_acName);
    const std::string kText = FieldText(pkLine->m_acText, sizeof pkLine->m_acText);
    // Checked before anything is shown, so a refused sender gets no balloon, centre line or row.
    // Lines without a name skip the check.
    if (!kName.empty() && m_pkWorld->IsRefused(kName.c_str()))
        return;
    // The name must be non-empty, or a system line would count as the player's own whenever the
    // avatar name is empty.
    const bool bOwn = !kName.empty() && kName == m_pkWorld->GetAvatarName();

    std::string kDisplay;
    if (ucKind <= SHOUT || ucKind == SPEAKER || ucKind == WHISPER)
    {
        // The name link, a blank and the text; the text is data, never a format.
        kDisplay = "<n|" + kName + "|" + std::to_string(pkLine->m_iSenderID) + "> " + kText;
        if (ucKind != WHISPER)
            m_pkWorld->ShowPlayerBalloon(kName.c_str(), kText.c_str());
        if (ucKind == SPEAKER)
        {
            SetInputMode(0, false);
            m_pkWorld->ShowCenterSpeaker((kName + " : " + kText).c_str());
        }
        // The player's own whisper carries the player's name as sender, so the name to remember is
        // taken from the current whisper target.
        if (ucKind == WHISPER && bOwn)
            AddWhisperName(GetWhisperTarget());
    }
    else
    {
        kDisplay = kText;
        if (ucKind == NOTIFY)
            m_pkWorld->ShowCenterNotice(kText.c_str());
    }
    AddLine(kDisplay.c_str(), ucKind, pkLine->m_ucIsGM);
    // Done before the scroll bars are moved below, because their values are clamped to the range
    // and the new rows must already be in it.
    RefreshScrollRanges();
    if (!bOwn)
        return;
    PostListAlign();
    // The player's own line: every scroll bar goes to the end of its own list (the value is clamped to the range).
    for (std::uint32_t i = 0; i < LIST_COUNT; ++i)
        if (m_apkScrollRanges[i])
            m_apkScrollRanges[i]->SetIntValue(static_cast<std::uint32_t>(m_akRows[i].size()));
    if (ucKind != WHISPER && ucKind != REINFORCE)
        m_pkWorld->ShowOwnBalloon(kText.c_str());
}

void CAppChattingSystem::PostListAlign()
{
    // The chat list follows the player's own new line: "CID_LISTCTRALIGN" with the chat window's id, mode 1 and
    // no extra value, run on the next idle pass.
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // The command belongs to this method until it is posted, which is why the failed SetRecord
    // below deletes it. After Post it is not touched again.
    CAppCommandBase* pkAlign = pkCommands ? pkCommands->CreateCommand("CID_LISTCTRALIGN") : nullptr;
    if (!pkAlign)
        return;
    const std::int32_t aiTarget[3] = {UIIDRegistry::GetInstance()->GetID("UID_CHATTINGWINDOW"), 1, -1};
    if (!pkAlign->SetRecord(aiTarget, sizeof aiTarget))
    {
        delete pkAlign;
        return;
    }
    CAppCommandQueue::GetInstance()->Post(0, pkAlign);
}

// Goes the full way through ReceiveChatLine, so without a world or an avatar the line is lost.
void CAppChattingSystem::AddSystemLine(std::uint8_t ucKind, const char* pcText)
{
    if (!pcText)
        return;
    CAppChatLine kLine;
    kLine.m_ucKind = ucKind;
    // The "%s" keeps a percent sign in the text from being read as a format. Longer text is cut to
    // 512 bytes and a NUL.
    std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "%s", pcText);
    ReceiveChatLine(&kLine);
}

void CAppChattingSystem::AddLine(const char* pcText, std::uint8_t ucKind, std::uint8_t ucIsGM)
{
    if (!pcText || !m_spFont || m_usListWidth == 0 || ucKind >= KIND_COUNT)
        return;
    const std::string kText = pcText;
    // The ALL list is decided apart from the topic lists: with PARTY filtered out here, a party
    // line still reaches LIST_PARTY.
    if (m_abAllFilter[ucKind])
        AppendToList(kText, ucKind, ucIsGM, LIST_ALL);
    switch (ucKind)
    {
    case PARTY:
        AppendToList(kText, ucKind, ucIsGM, LIST_PARTY);
        break;
    case GUILD:
        AppendToList(kText, ucKind, ucIsGM, LIST_GUILD);
        break;
    case TRADE:
        AppendToList(kText, ucKind, ucIsGM, LIST_TRADE);
        break;
    case WHISPER:
        AppendToList(kText, ucKind, ucIsGM, LIST_WHISPER);
        break;
    case NORMAL:
    case NOTIFY:
    case SYSTEM:
    case SPEAKER:
    case BATTLE:
    case REINFORCE:
        // These kinds concern every reader, so they are repeated in the four topic lists. Kinds
        // that reach the default, such as SHOUT, appear in the ALL list only.
        for (ChatList eList : {LIST_PARTY, LIST_GUILD, LIST_TRADE, LIST_WHISPER})
            AppendToList(kText, ucKind, ucIsGM, eList);
        break;
    default:
        break;
    }
}

void CAppChattingSystem::AddBattleLine(const char* pcText)
{
    // AddLine alone would still put a battle line in the topic lists when the filter is off.
    // Returning here keeps it out of all five.
    if (!m_abAllFilter[BATTLE])
        return;
    AddLine(pcText, BATTLE, 0);
    RefreshScrollRange(LIST_ALL);
}

std::uint32_t CAppChattingSystem::TextWidth(const std::string& kText) const
{
    return m_spFont && !kText.empty() ? m_spFont->GetTextWidth(kText.c_str(), 0) : 0;
}

void CAppChattingSystem::AppendToList(const std::string& kText, std::uint8_t ucKind, std::uint8_t ucIsGM,
                                      ChatList eList)
{
    // Only NORMAL and SHOUT have a separate look for a GM; other kinds use the user colour whoever
    // sent them.
    const NiColorA& kColor =
        ucIsGM && (ucKind == NORMAL || ucKind == SHOUT) ? m_akGMColors[ucKind] : m_akColors[ucKind];
    if (!HasTag(kText))
    {
        AddRows(kText, kColor, ucKind, eList);
        return;
    }
    // Tags are shown shorter than they are written: an approximate display text decides where the line is cut
    // so that no tag is split between two rows.
    std::string kRest = kText;
    // Three values move together: kShown is the estimate of what is displayed, uiScan is where the
    // next '<' is sought, and uiAfterTag is where the text behind the last tag begins. Each cut
    // resets them, since positions in the shortened kRest start again at 0.
    std::string kShown;
    std::size_t uiScan = 0;
    std::size_t uiAfterTag = 0;
    for (std::size_t uiAt = kRest.find('<'); uiAt != std::string::npos; uiAt = kRest.find('<', uiScan))
    {
        if (uiAt + 2 >= kRest.size() || kRest[uiAt + 2] != '|')
        {
            // Not a tag: the search goes on one character further, and the '<' stays in the text.
            uiScan = uiAt + 1;
            continue;
        }
        const std::size_t uiEnd = kRest.find('>', uiAt);
        if (uiEnd == std::string::npos)
            return; // an unterminated tag: the line is not shown
        if (kShown.empty())
            kShown = kRest.substr(0, uiAt);
        // The content lies between the '|' and the '>': "<n|Bob|7>" gives "Bob|7", of which the
        // 'n' case shows "Bob:".
        const std::string kContent = kRest.substr(uiAt + 3, uiEnd - uiAt - 3);
        switch (kRest[uiAt + 1])
        {
        case 'e':
        {
            // The lower bound of 1 prevents a division by zero when the font reports no width.
            // With a blank 4 wide, 18 / 4 + 1 adds 5 blanks.
            const std::uint32_t uiBlank = std::max<std::uint32_t>(TextWidth(" "), 1);
            kShown.append(18 / uiBlank + 1, ' ');
            break;
        }
        case 'i':
        {
            const char* pcName = nullptr;
            const int iKind = std::atoi(kContent.c_str());
            const std::size_t uiComma = kContent.find(',');
            if (uiComma != std::string::npos && iKind >= 0)
                pcName = CAppDataTableManager::Get()->GetItemName(
                    iKind, static_cast<std::uint16_t>(std::strtoul(kContent.c_str() + uiComma + 1, nullptr, 10)));
            kShown += "[" + std::string(pcName ? pcName : "") + "]";
            break;
        }
        case 'n':
            kShown += kContent.substr(0, kContent.find('|')) + ":";
            break;
        default:
            break;
        }
        // The line is cut in front of the tag that no longer fits. After the cut that tag stands
        // at position 0, and the test for uiAt > 0 then stops an endless loop when the tag alone
        // is wider than the list.
        if (TextWidth(kShown) > m_usListWidth && uiAt > 0)
        {
            AddRows(kRest.substr(0, uiAt), kColor, ucKind, eList);
            kRest.erase(0, uiAt);
            kShown.clear();
            uiScan = 0;
            uiAfterTag = 0;
            continue;
        }
        uiScan = uiEnd + 1;
        uiAfterTag = uiEnd + 1;
    }
    kShown += kRest.substr(uiAfterTag);
    // The tail behind the last tag is too wide, so the cut goes right after that tag. The two
    // position tests prevent an empty piece on either side; AddRows wraps a long tail further.
    if (TextWidth(kShown) > m_usListWidth && uiAfterTag > 0 && uiAfterTag < kRest.size())
    {
        AddRows(kRest.substr(0, uiAfterTag), kColor, ucKind, eList);
        AddRows(kRest.substr(uiAfterTag), kColor, ucKind, eList);
    }
    else
        AddRows(kRest, kColor, ucKind, eList);
}

// Lets a 2D string wrap the text at the list width, then stores one Row per line it made, all with
// the same colour and kind.
void CAppChattingSystem::AddRows(const std::string& kText, const NiColorA& kColor, std::uint8_t ucKind,
                                 ChatList eList)
{
    std::deque<Row>& kRows = m_akRows[eList];
    CAppStructListData* pkList = m_apkLists[eList];
    // Marks where the new rows begin, so that only they are copied to the data list below.
    const std::size_t uiBefore = kRows.size();
    NiRefPtr<NiMBCString2D> spText = new NiMBCString2D(m_spFont, 0, 0);
    spText->SetMaxExtent(m_usListWidth, 0xFFFF);
    spText->SetText(kText.c_str(), true);
    const std::uint32_t uiLines = spText->GetLineTextCount();
    // Text that yields no lines still gets one row, so the chat line does not vanish.
    if (uiLines == 0)
        kRows.push_back({kText, kColor, ucKind});
    for (std::uint32_t i = 0; i < uiLines; ++i)
    {
        const char* pcRow = spText->GetLineText(i).GetText();
        kRows.push_back({pcRow ? pcRow : "", kColor, ucKind});
    }
    if (pkList)
    {
        // Each new row is told as appended (event 1, the new count): a chatting list whose reader is at its end
        // follows it, one scrolled back keeps its rows.
        for (std::size_t i = uiBefore; i < kRows.size(); ++i)
            if (CAppStructData* pkRow = pkList->AddStruct())
            {
                pkRow->SetColoredString(0, kRows[i].m_kText.c_str(), kColor.r, kColor.g, kColor.b, kColor.a);
                pkList->Notify(1, pkList->GetCount(), nullptr);
            }
    }
    // The oldest rows go first.
    while (kRows.size() > MAX_ROWS)
    {
        kRows.pop_front();
        if (pkList && pkList->GetCount() > MAX_ROWS)
            pkList->RemoveAt(0);
    }
}

// Copies the object's table row and reads one fixed-width key from it, at OBJ_CHAT_KEY_OFFSET plus
// the line index times OBJ_CHAT_KEY_BYTES. False means that nothing was said.
bool CAppChattingSystem::RecvObjChat(std::uint32_t uiObjectID, std::uint32_t uiLineIndex)
{
    // Twelve keys per row: a higher line addresses nothing.
    if (uiLineIndex >= OBJ_CHAT_LINES || !m_pkWorld)
        return false;
    std::vector<std::uint8_t> kRow;
    if (!m_pkWorld->GetObjectChatRow(uiObjectID, kRow))
        return false;
    const std::size_t uiAt = OBJ_CHAT_KEY_OFFSET + OBJ_CHAT_KEY_BYTES * uiLineIndex;
    // The whole key field must lie inside the row, because a shorter row would be read past its
    // end.
    if (uiAt + OBJ_CHAT_KEY_BYTES > kRow.size())
        return false;
    // The length is bounded by the field, as a key that fills it has no NUL.
    const std::string kKey(reinterpret_cast<const char*>(kRow.data() + uiAt),
                           strnlen(reinterpret_cast<const char*>(kRow.data() + uiAt), OBJ_CHAT_KEY_BYTES));
    if (kKey.size() < 9)
        return false;
    return m_pkWorld->ShowObjectSpeech(uiObjectID, kKey.c_str());
}

// Empties the lists, whisper names, history and inputs, but leaves the filters, colours, font and
// list size as they were set.
void CAppChattingSystem::Reset()
{
    for (std::deque<Row>& kRows : m_akRows)
        kRows.clear();
    for (CAppStructListData* pkList : m_apkLists)
        if (pkList)
            pkList->RemoveAll();
    m_kWhisperNames.clear();
    m_kWhisperTarget.clear();
    m_kHistory.clear();
    m_uiHistoryIndex = 0;
    m_bHistoryBrowsing = false;
    m_kLastText.clear();
    m_uiRepeatCount = 0;
    // Lies far below any running time, so a trade shout made before the reset no longer looks
    // recent.
    m_dTradeShoutTime = -1.0e9;
    ClearInputs();
    if (m_spChatForm)
        m_spChatForm->SetShow(false);
    HideEmoticonForm();
    m_bMiniChat = false;
}
