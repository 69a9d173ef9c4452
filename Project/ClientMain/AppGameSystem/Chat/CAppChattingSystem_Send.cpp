// The chat's send path: input modes, command and emote words, the repeat and trade/shout guards, the keyword
// filter on outgoing text, whisper names, the chat input's keys and the sent history.
#include "CAppChattingSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppTextUtil.h"
#include "CAppStringTable.h"
#include "CAppWordFilter.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "windows.h"

namespace
{
// Turns what the player types into chat, whisper, speaker or cheat sends and local actions.
// SendInputText splits off text starting with "!" as a cheat and hands the rest to
// SendChatMessage, which checks the input mode, runs command or emote words, applies the guards,
// and only then filters, cuts and sends. Word lookups depend on the maps filled by
// BuildCommandMaps, so it has to run before typed words are recognised. The input mode is shared
// state: it picks the send route, the guard and the box that FocusInput chooses. Key handling
// moves the focus and keeps the history, but does not send.
constexpr std::uint32_t VK_ENTER_KEY = 0x0D;
constexpr std::uint32_t VK_ESCAPE_KEY = 0x1B;
constexpr std::uint32_t VK_UP_KEY = 0x26;
constexpr std::uint32_t VK_DOWN_KEY = 0x28;
constexpr double REPEAT_SECONDS = 1.0;
constexpr double TRADE_SHOUT_SECONDS = 3.0;

// The string-table keys of the mode words, three per mode 0-5 (the third is not a typed prefix).
const char* const s_aapcModeWords[6][3] = {
    {"GENERALCHAT_CMD1", "GENERALCHAT_CMD2", "GENERALCHAT_CMD3"},
    {"PARTYCHAT_CMD1", "PARTYCHAT_CMD2", "PARTYCHAT_CMD3"},
    {"GUILDCHAT_CMD1", "GUILDCHAT_CMD2", "GUILDCHAT_CMD3"},
    {"SALECHAT_CMD1", "SALECHAT_CMD2", "SALECHAT_CMD3"},
    {"SHOUTCHAT_CMD1", "SHOUTCHAT_CMD2", "SHOUTCHAT_CMD3"},
    {"WHISPERCHAT_CMD1", "WHISPERCHAT_CMD2", "WHISPERCHAT_CMD3"}};
// The position in this list is the number handed to PerformSocialAction, so reordering entries
// changes which emote a word plays. BuildCommandMaps loops over exactly 14 entries and must change
// with the list.
const char* const s_apcEmoteWords[] = {"GREET_COMMAND",  "SMILE_COMMAND",  "SAD_COMMAND",   "HANDCLAP_COMMAND",
                                       "HAPPY_COMMAND",  "ANGRY_COMMAND",  "AFFIRM_COMMAND", "DENIAL_COMMAND",
                                       "KNEE_COMMAND",   "SHAME_COMMAND",  "TEMPT_COMMAND",  "PRAY_COMMAND",
                                       "SALUTE_COMMAND", "BOW_COMMAND"};

// The string table's text of a key, or null when the key is missing.
const char* StringOf(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    // A text equal to its own key counts as missing, as does an empty one; otherwise raw key names
    // or an empty string would become typed commands.
    return pcText && *pcText && std::strcmp(pcText, pcKey) != 0 ? pcText : nullptr;
}

// Only the space character counts as blank, and an empty string is blank because the loop never
// runs. A tab makes the text non-blank.
bool IsBlank(const char* pcText)
{
    for (const char* pc = pcText; *pc; ++pc)
        if (*pc != ' ')
            return false;
    return true;
}

// The box's current colour is passed back in, so changing the text keeps the colour of the input
// mode.
void SetBoxText(UIEditBox* pkBox, const char* pcText)
{
    if (pkBox)
        pkBox->SetText(pcText, 0, pkBox->GetTextColor());
}

// Never returns null, so callers can dereference the result to test for emptiness. The pointer
// comes from the box, so copy the text before changing the box.
const char* BoxText(const UIEditBox* pkBox)
{
    const char* pcText = pkBox ? pkBox->GetText() : nullptr;
    return pcText ? pcText : "";
}
} // namespace

void CAppChattingSystem::BuildCommandMaps()
{
    // Cleared first, so a second call rebuilds the maps without leaving old words behind.
    m_kCommandWords.clear();
    m_kEmoteWords.clear();
    m_kPrefixWords.clear();
    for (std::int32_t iMode = 0; iMode < 6; ++iMode)
        for (std::int32_t iWord = 0; iWord < 3; ++iWord)
            if (const char* pcWord = StringOf(s_aapcModeWords[iMode][iWord]))
            {
                m_kCommandWords.emplace(pcWord, iMode);
                // The third word of a mode works only when entered as a whole line through
                // ExecuteCommandWord; OnInputTextChanged does not react to it while the player
                // types.
                if (iWord < 2)
                    m_kPrefixWords.emplace(pcWord, iMode);
            }
    for (std::int32_t i = 0; i < 14; ++i)
        if (const char* pcWord = StringOf(s_apcEmoteWords[i]))
            m_kEmoteWords.emplace(pcWord, i);
}

// Rewrites the buffer in place: ANSI code page to UTF-16, word replacement, then back. Without a
// filter, or when a conversion yields nothing, the text stays as it was.
void CAppChattingSystem::FilterOutgoingText(char* pcText, std::size_t uiSize)
{
    const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    if (!pcText || uiSize == 0 || !pkFilter)
        return;
    const int iLength = static_cast<int>(strnlen(pcText, uiSize));
    // The first call only measures. The length is given explicitly, so the count has no
    // terminator, and an empty text gives 0 and leaves here.
    const int iWide = MultiByteToWideChar(CP_ACP, 0, pcText, iLength, nullptr, 0);
    if (iWide <= 0)
        return;
    std::u16string kWide(static_cast<std::size_t>(iWide), u'\0');
    MultiByteToWideChar(CP_ACP, 0, pcText, iLength, kWide.data(), iWide);
    const std::u16string kFiltered = pkFilter->ReplaceForbiddenWords(kWide);
    // Unchanged text skips the conversion back, so characters that do not survive the round trip
    // are not altered needlessly.
    if (kFiltered == kWide)
        return;
    const int iBytes = WideCharToMultiByte(CP_ACP, 0, kFiltered.data(), static_cast<int>(kFiltered.size()), nullptr,
                                           0, nullptr, nullptr);
    if (iBytes <= 0)
        return;
    std::string kBack(static_cast<std::size_t>(iBytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, kFiltered.data(), static_cast<int>(kFiltered.size()), kBack.data(), iBytes,
                        nullptr, nullptr);
    // The replaced text may be longer than the original; snprintf keeps it within the buffer and
    // terminated. The "%s" keeps percent signs in chat from being read as formats.
    std::snprintf(pcText, uiSize, "%s", kBack.c_str());
}

std::string CAppChattingSystem::CutForSending(const char* pcText)
{
    std::string kText = pcText ? pcText : "";
    if (kText.size() <= MAX_SEND_BYTES)
        return kText;
    // Whole characters only: a lead byte whose trail byte would be cut goes too.
    std::size_t uiKeep = 0;
    for (std::size_t i = 0; i < kText.size();)
    {
        // A lead byte at the very end has no trail byte and counts as one. If the limit were 5,
        // three two-byte characters would stop at i = 4, since 4 + 2 exceeds 5, and 4 bytes would
        // be kept.
        const std::size_t uiChar = IsDBCSLeadByte(static_cast<BYTE>(kText[i])) && i + 1 < kText.size() ? 2 : 1;
        if (i + uiChar > MAX_SEND_BYTES)
            break;
        i += uiChar;
        uiKeep = i;
    }
    kText.resize(uiKeep);
    return kText;
}

// Returns true when the sender accepts the text. A slash command returns false even though it took
// effect, because nothing was sent.
bool CAppChattingSystem::SendChatMessage(const char* pcText, std::uint8_t ucSpeakerSlot)
{
    if (!pcText)
        return false;
    // Without a world there is no party either, so the send is refused with the same message.
    if (m_iInputMode == PARTY && !(m_pkWorld && m_pkWorld->HasPartyMembers()))
    {
        ShowMessage("NONPARTY");
        return false;
    }
    if (m_iInputMode == GUILD && !(m_pkWorld && m_pkWorld->GetOwnGuildID() != -1))
    {
        ShowMessage("NONGUILD");
        return false;
    }
    if (IsBlank(pcText))
        return false;
    if (m_pkInput)
        m_pkInput->RestoreText();
    // A word without "/" takes effect and is sent as well, in the mode it was typed in.
    const std::int32_t iMode = m_iInputMode;
    // The word must be executed before the slash is tested: with the operands swapped, words
    // without "/" would no longer take effect.
    if (ExecuteCommandWord(pcText) && pcText[0] == '/')
        return false;

    char acText[TEXT_BYTES];
    std::snprintf(acText, sizeof acText, "%s", pcText);
    // Runs only when called, so text refused by a guard is never filtered. Filtering comes before
    // cutting because replacement can change the length.
    const auto Filtered = [&acText]()
    {
        FilterOutgoingText(acText, sizeof acText);
        // The message's one-byte length cannot carry more.
        return CutForSending(acText);
    };
    switch (iMode)
    {
    case NORMAL:
    case PARTY:
    case GUILD:
        // The guard compares the text as typed, not the filtered copy.
        if (!CheckRepeat(pcText))
            return false;
        return m_pkSender && m_pkSender->SendChat(iMode, Filtered().c_str());
    case TRADE:
    // Trade and shout share one timer, so a trade message also delays the next shout.
    case SHOUT:
        if (!CheckTradeShoutInterval())
            return false;
        return m_pkSender && m_pkSender->SendChat(iMode, Filtered().c_str());
    case WHISPER:
    {
        // Copied into a string, as GetWhisperTarget returns a pointer into the box or the member.
        const std::string kTarget = GetWhisperTarget();
        if (kTarget.empty())
        {
            ShowMessage("INSERTWHISPERNAME");
            return false;
        }
        if (m_pkWorld && m_pkWorld->IsRefused(kTarget.c_str()))
        {
            ShowMessage("PCREFUSE_RECORD_MSG1", {kTarget});
            return false;
        }
        // Checked after the name and refusal tests, so a whisper stopped by those does not count
        // as a repeat.
        if (!CheckRepeat(pcText))
            return false;
        return m_pkSender && m_pkSender->SendWhisper(Filtered().c_str(), kTarget.c_str());
    }
    case SPEAKER_MODE:
        // SendInputText passes this value, so speaker text needs a caller that supplies a real
        // slot.
        if (ucSpeakerSlot == NO_SPEAKER_SLOT)
            return false;
        return m_pkSender && m_pkSender->SendSpeakerChat(Filtered().c_str(), ucSpeakerSlot);
    default:
        return true;
    }
}

bool CAppChattingSystem::SendInputText(const char* pcText)
{
    if (!pcText)
        return false;
    bool bSent = false;
    // Every "!" is dropped and commas become spaces: "!give,item,3" is sent as "give item 3". This
    // route skips the mode checks, the guards and the word filter.
    if (pcText[0] == '!')
    {
        std::string kCommand;
        for (const char* pc = pcText; *pc; ++pc)
            if (*pc != '!')
                kCommand.push_back(*pc == ',' ? ' ' : *pc);
        bSent = SendCheatText(kCommand.c_str());
    }
    else
        bSent = SendChatMessage(pcText, NO_SPEAKER_SLOT);
    // The focus is released whether or not the send succeeded.
    if (m_bEnterChat && m_pkInput)
        if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer(); pkFocus && pkFocus->IsFocus(m_pkInput))
            pkFocus->SetFocus(nullptr);
    return bSent;
}

bool CAppChattingSystem::SendCheatText(const char* pcText)
{
    // A command cut short is another command: too long is refused.
    if (!pcText || std::strlen(pcText) >= MAX_SEND_BYTES)
        return false;
    return m_pkSender && m_pkSender->SendCheat(pcText);
}

bool CAppChattingSystem::ExecuteCommandWord(const char* pcText)
{
    if (!pcText)
        return false;
    // The whole text is looked up, so a command word followed by more text is ordinary chat. Mode
    // words win over emote words.
    if (const auto kMode = m_kCommandWords.find(pcText); kMode != m_kCommandWords.end())
    {
        SetInputMode(kMode->second, true);
        return true;
    }
    if (const auto kEmote = m_kEmoteWords.find(pcText); kEmote != m_kEmoteWords.end())
    {
        if (m_pkWorld)
            m_pkWorld->PerformSocialAction(kEmote->second);
        return true;
    }
    return false;
}

bool CAppChattingSystem::CheckRepeat(const char* pcText)
{
    const double dNow = Now();
    const std::string kText = pcText ? pcText : "";
    if (kText == m_kLastText)
    {
        ++m_uiRepeatCount;
        // The same text at 0.0, 0.5 and 0.8 seconds gives counts 1, 2 and 3: the first two pass,
        // the third is refused. A refusal leaves the time alone, so waiting is measured from the
        // last recorded send.
        if (dNow - m_dLastTextTime < REPEAT_SECONDS)
            return m_uiRepeatCount <= 2;
        m_dLastTextTime = dNow;
        return true;
    }
    m_kLastText = kText;
    m_dLastTextTime = dNow;
    m_uiRepeatCount = 1;
    return true;
}

bool CAppChattingSystem::CheckTradeShoutInterval()
{
    const double dNow = Now();
    // A refused try does not restart the wait: after a send at 10.0, 12.9 is refused and 13.0
    // passes.
    if (dNow - m_dTradeShoutTime < TRADE_SHOUT_SECONDS)
        return false;
    m_dTradeShoutTime = dNow;
    return true;
}

void CAppChattingSystem::SetInputMode(std::int32_t iMode, bool bFocus)
{
    m_iInputMode = iMode;
    // Speaker mode has no label, colour or input head to show, and leaves the focus alone.
    if (iMode == SPEAKER_MODE)
        return;
    ShowInputMode(iMode);
    if (bFocus)
        FocusInput(false);
}

bool CAppChattingSystem::OnInputTextChanged(const char* pcText)
{
    const std::string kText = pcText ? pcText : "";
    // Reacts at the moment the space is typed after a slash word, as in "/p ". The slash stays
    // part of the word looked up.
    if (kText.size() < 2 || kText[0] != '/' || kText.back() != ' ')
        return false;
    const std::string kWord = kText.substr(0, std::min<std::size_t>(kText.size() - 1, TEXT_BYTES - 1));
    const auto kMode = m_kPrefixWords.find(kWord);
    if (kMode == m_kPrefixWords.end())
        return false;
    // The mode is set first because FocusInput reads it: switching to whisper with no name moves
    // to the name box.
    SetInputMode(kMode->second, false);
    if (m_pkInput)
        m_pkInput->RestoreText();
    FocusInput(false);
    return true;
}

void CAppChattingSystem::SetWhisperTarget(const char* pcName)
{
    // Stored even without a box; SetInputControls writes it into the box once one is bound.
    m_kWhisperTarget = pcName ? pcName : "";
    if (!m_pkWhisperBox)
        return;
    // The input method keeps its own copy of the box it is attached to.
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer(); pkIme && pkIme->IsAttached(m_pkWhisperBox))
        pkIme->SetEditText(m_kWhisperTarget.c_str());
    SetBoxText(m_pkWhisperBox, m_kWhisperTarget.c_str());
}

const char* CAppChattingSystem::GetWhisperTarget() const
{
    // Once a box exists its text wins, so a name the player typed there is used without being
    // stored.
    return m_pkWhisperBox ? BoxText(m_pkWhisperBox) : m_kWhisperTarget.c_str();
}

void CAppChattingSystem::AddWhisperName(const char* pcName)
{
    if (!pcName || !*pcName)
        return;
    // A known name keeps its place, so the list is ordered by first use and the oldest name is
    // dropped when it overflows.
    if (std::find(m_kWhisperNames.begin(), m_kWhisperNames.end(), pcName) != m_kWhisperNames.end())
        return;
    m_kWhisperNames.emplace_back(pcName);
    if (m_kWhisperNames.size() > MAX_WHISPER_NAMES)
        m_kWhisperNames.erase(m_kWhisperNames.begin());
    UpdateWhisperButtons();
}

void CAppChattingSystem::SetInputControls(UIEditBox* pkInput, UIEditBox* pkMiniInput, UIEditBox* pkWhisperBox)
{
    m_pkInput = pkInput;
    m_pkMiniInput = pkMiniInput;
    m_pkWhisperBox = pkWhisperBox;
    if (m_pkWhisperBox)
        SetBoxText(m_pkWhisperBox, m_kWhisperTarget.c_str());
}

std::string CAppChattingSystem::InputText() const
{
    return BoxText(m_pkInput);
}

void CAppChattingSystem::ClearInputs()
{
    if (m_pkInput)
    {
        SetBoxText(m_pkInput, "");
        m_pkInput->RestoreText();
    }
    if (m_pkWhisperBox)
        SetBoxText(m_pkWhisperBox, "");
}

bool CAppChattingSystem::IsInputFocused() const
{
    const UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
    return pkFocus && m_pkInput && pkFocus->IsFocus(m_pkInput);
}

void CAppChattingSystem::FocusInput(bool bRestore)
{
    UIEditBox* pkTarget = m_pkInput;
    // Mini chat takes precedence, even in whisper mode with an empty name.
    if (m_bMiniChat)
        pkTarget = m_pkMiniInput;
    else if (m_iInputMode == WHISPER && m_pkWhisperBox && !*BoxText(m_pkWhisperBox))
        pkTarget = m_pkWhisperBox;
    if (!pkTarget)
        return;
    AttachInput(pkTarget);
    if (bRestore)
        pkTarget->RestoreText();
}

bool CAppChattingSystem::OnKeyDown(std::uint32_t uiKey, std::uint32_t uiKeyData)
{
    // Auto-repeats (the upper word's repeat bits) are not handled.
    if ((uiKeyData >> 16) > KEY_REPEAT_LIMIT)
        return false;
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    switch (uiKey)
    {
    case VK_ENTER_KEY:
    {
        UIObjectBase* pkFocused = pkFocus->GetFocus();
        const bool bEditFocused = pkFocused && NiIsKindOf(UIEditBox::ms_kTypeRecord, pkFocused);
        if (!bEditFocused)
        {
            FocusInput(false);
            return true;
        }
        // With a name entered, Enter moves on to the message. With an empty name box neither
        // branch applies, and the key is consumed with the focus unchanged.
        if (m_pkWhisperBox && pkFocused == m_pkWhisperBox && *BoxText(m_pkWhisperBox))
        {
            if (m_pkInput)
                pkFocus->SetFocus(m_pkInput);
        }
        else if (m_pkInput && pkFocused == m_pkInput)
        {
            const std::string kText = InputText();
            if (kText.empty())
                pkFocus->SetFocus(nullptr);
            else
            {
                // The oldest line goes before the new one is added, so the history never exceeds
                // its limit. Repeated lines are kept.
                if (m_kHistory.size() >= MAX_HISTORY)
                    m_kHistory.pop_front();
                m_kHistory.push_back(kText);
                m_uiHistoryIndex = m_kHistory.size() - 1;
                m_bHistoryBrowsing = false;
            }
        }
        return true;
    }
    case VK_ESCAPE_KEY:
        // Escape is claimed only while the chat input has the focus, so otherwise it stays
        // available to other handlers.
        if (!IsInputFocused())
            return false;
        pkFocus->SetFocus(nullptr);
        return true;
    case VK_UP_KEY:
    case VK_DOWN_KEY:
        RecallHistory(uiKey == VK_UP_KEY);
        // Reported as unhandled even when a line was recalled.
        return false;
    default:
        return false;
    }
}

void CAppChattingSystem::RecallHistory(bool bUp)
{
    if (m_kHistory.empty() || !IsInputFocused())
        return;
    const std::size_t uiCount = m_kHistory.size();
    // The first press after a new entry shows the newest line, for Up and Down alike. With three
    // lines, further Ups go from index 2 to 1, 0 and back to 2, while Down from 2 wraps to 0.
    if (!m_bHistoryBrowsing)
    {
        m_uiHistoryIndex = uiCount - 1;
        m_bHistoryBrowsing = true;
    }
    else if (bUp)
        m_uiHistoryIndex = m_uiHistoryIndex == 0 ? uiCount - 1 : m_uiHistoryIndex - 1;
    else
        m_uiHistoryIndex = m_uiHistoryIndex + 1 >= uiCount ? 0 : m_uiHistoryIndex + 1;
    const char* pcLine = m_kHistory[m_uiHistoryIndex].c_str();
    // Through the input method, which keeps its own copy; the box keeps its colour.
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer(); pkIme && pkIme->IsAttached(m_pkInput))
        pkIme->SetEditText(pcLine);
    SetBoxText(m_pkInput, pcLine);
}
