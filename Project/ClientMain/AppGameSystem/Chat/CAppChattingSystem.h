// CAppChattingSystem: the client's chat. It receives every chat line (players' lines from the server, system
// texts of the client, GM command results), routes each into the ALL list and the tab lists (whisper, party,
// guild, trade) in its kind's colour, cuts long lines into display rows at the list's width and keeps at most
// MAX_ROWS rows per list. It owns the send path of the chat input: the input mode, the command and emote words,
// the repeat and trade/shout guards, the keyword filter on outgoing text, the whisper target and names, the sent
// history and the chat input's keys; monsters and pets speak through it (RecvObjChat). The chat windows, options,
// links and log are in CAppChattingSystem_Windows.cpp and CAppChattingSystem_Links.cpp; the views beside the input
// (mode select, help, emotes, whisper names, emoticons, options), the mini chat and the language mark in
// CAppChattingSystem_Views.cpp; the speaker input box in CAppChattingSystem_Speaker.cpp.
//
// The chat reaches the rest of the client through CAppChatSender and CAppChatWorld (CAppChatServices.h), which
// the client installs; without them nothing is sent and no line is received. An AppSingletonBase singleton created
// on first use; main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppChatLine.h"
#include "CAppDataItem.h"
#include "CAppDataItemSet.h"
#include "CAppChatServices.h"
#include "NiColorA.h"
#include "NiRefPtr.h"
#include "UIRect.h"

class CAppStructListData;
class NiMBCFont;
class UIEditBox;
class UIEditMessageBox;
class UIListControl;
class UIObjectBase;
struct CAppIconItemInfo;

// Watches the chat input's text ("DID_CHAT_EDITBOX") for a typed mode prefix.
class CAppChatInputObserver : public CAppDataObserver
{
public:
    explicit CAppChatInputObserver(CAppDataItem* pkItem) : m_pkItem(pkItem) {}
    void OnNotify(std::int32_t iEvent, std::uint32_t uiIndex, void* pvExtra) override;

private:
    CAppDataItem* m_pkItem;
};

class CAppChattingSystem : public AppSingletonBase<CAppChattingSystem>
{
public:
    enum ChatKind : std::uint8_t
    {
        NORMAL = 0,
        PARTY = 1,
        GUILD = 2,
        TRADE = 3,
        SHOUT = 4,
        WHISPER = 5,
        CHEAT = 8,
        NOTIFY = 9,
        DEBUG = 10,
        SYSTEM = 11,
        SPEAKER = 12,
        BATTLE = 13,
        REINFORCE = 14
    };
    static constexpr std::uint32_t KIND_COUNT = 15;
    // The lists, in the order of the tab index "DID_CHAT_UITABINDEX".
    enum ChatList : std::uint32_t
    {
        LIST_ALL = 0,
        LIST_WHISPER = 1,
        LIST_PARTY = 2,
        LIST_GUILD = 3,
        LIST_TRADE = 4,
        LIST_COUNT = 5
    };
    // The scroll bars of the lists, in the lists' order.
    static constexpr const char* LIST_SCROLL_BARS[LIST_COUNT] = {
        "UID_ALL_CHSCROLL", "UID_WISP_CHSCROLL", "UID_PARTY_CHSCROLL", "UID_GUILD_CHSCROLL", "UID_TRADE_CHSCROLL"};
    static constexpr std::size_t MAX_ROWS = 1024;
    static constexpr std::size_t MAX_WHISPER_NAMES = 5;
    static constexpr std::size_t MAX_HISTORY = 10;
    // The chat messages carry a one-byte text length.
    static constexpr std::size_t MAX_SEND_BYTES = 255;
    // Key-down messages whose upper parameter word is above this are auto-repeats.
    static constexpr std::uint32_t KEY_REPEAT_LIMIT = 0x3E80;
    // The chat input's speaker mode, and the slot that stands for no speaker item.
    static constexpr std::int32_t SPEAKER_MODE = 12;
    static constexpr std::uint8_t NO_SPEAKER_SLOT = 255;
    // The speaker box's question and the commands its buttons run.
    static constexpr const char* SPEAKER_QUESTION_KEY = "SPEAKER_MSG00";
    static constexpr const char* SPEAKER_OK_COMMAND = "CID_OK_SPEAKER_ITEM";
    static constexpr const char* SPEAKER_CANCEL_COMMAND = "CID_CANCEL_SPEAKER_ITEM";
    // Outgoing texts are at most this many bytes with their terminator.
    static constexpr std::size_t TEXT_BYTES = 512;
    // Object speech: twelve 12-byte keys from byte 16 of the object chat table's row.
    static constexpr std::uint32_t OBJ_CHAT_LINES = 12;
    static constexpr std::uint32_t OBJ_CHAT_KEY_OFFSET = 16;
    static constexpr std::uint32_t OBJ_CHAT_KEY_BYTES = 12;

    // One display row of a list: its text (with its tags) and colour, and the kind of its line.
    struct Row
    {
        std::string m_kText;
        NiColorA m_kColor;
        std::uint8_t m_ucKind;
    };

    static CAppChattingSystem* GetInstance();
    ~CAppChattingSystem() override;

    // --- Set-up ---
    // Not owned; null: nothing is sent / no line is received.
    void SetSender(CAppChatSender* pkSender) { m_pkSender = pkSender; }
    void SetWorld(CAppChatWorld* pkWorld) { m_pkWorld = pkWorld; }
    CAppChatWorld* GetWorld() const { return m_pkWorld; }
    // Reads "%sChattingSystem.ini" of the settings folder, or the file given ([COLOR] and [GMCOLOR]).
    void LoadColors();
    void LoadColors(const char* pcPath);
    const NiColorA& GetColor(std::uint32_t uiKind) const;
    const NiColorA& GetGMColor(std::uint32_t uiKind) const;
    // The command and emote words from the string table.
    void BuildCommandMaps();
    // The font and the list area used to cut lines into rows; lines are dropped until both are set.
    void SetFont(NiMBCFont* pkFont);
    void SetListExtent(std::uint16_t usWidth, std::uint16_t usHeight);
    // The ALL-list filter of a kind (0-14) and the leave-the-input-after-sending flag.
    bool GetAllFilter(std::uint32_t uiKind) const { return uiKind < KIND_COUNT && m_abAllFilter[uiKind]; }
    void SetAllFilter(std::uint32_t uiKind, bool bOn);
    bool IsEnterChat() const { return m_bEnterChat; }
    void SetEnterChat(bool bOn) { m_bEnterChat = bOn; }

    // --- Receiving ---
    // The receive path: dropped without the avatar, from a refused sender, or of a kind above 14.
    void ReceiveChatLine(const CAppChatLine* pkLine);
    // Posts the chat list's realignment ("CID_LISTCTRALIGN") after a line of the player's own.
    void PostListAlign();
    // A line of the client's own (no sender); null does nothing.
    void AddSystemLine(std::uint8_t ucKind, const char* pcText);
    // Routes one formatted line into the lists of its kind.
    void AddLine(const char* pcText, std::uint8_t ucKind, std::uint8_t ucIsGM);
    // A combat result line: only while the BATTLE filter is on.
    void AddBattleLine(const char* pcText);
    // Monster and pet speech: line N (0-11) of the object's chat table row; false when nothing is shown.
    bool RecvObjChat(std::uint32_t uiObjectID, std::uint32_t uiLineIndex);
    const std::deque<Row>& GetRows(ChatList eList) const { return m_akRows[eList < LIST_COUNT ? eList : LIST_ALL]; }
    // The struct list a list control shows ("DID_CHAT_LISTBOX" and the four tab lists).
    CAppStructListData* GetListItem(ChatList eList) const { return eList < LIST_COUNT ? m_apkLists[eList] : nullptr; }
    // The log-out reset: every list, the whisper names and target, the history and the input emptied.
    void Reset();

    // --- Sending ---
    // The send path in the current mode; true when the text was taken (sent, or a mode that sends nothing).
    bool SendChatMessage(const char* pcText, std::uint8_t ucSpeakerSlot);
    // The chat input's entered text: "!..." is a GM command (every "!" removed, "," turned into blanks), anything
    // else goes through SendChatMessage; then, with ENTERCHAT, the input loses the focus.
    bool SendInputText(const char* pcText);
    bool SendCheatText(const char* pcText);
    // The whole text as a mode or emote word: switches the mode or performs the emote; false when it is neither.
    bool ExecuteCommandWord(const char* pcText);
    // False when the same text came a third time within one second.
    bool CheckRepeat(const char* pcText);
    // False within 3 s of the last trade or shout line.
    bool CheckTradeShoutInterval();
    // Masks the keyword filter's words of the text in place (at most uiSize bytes with the terminator).
    static void FilterOutgoingText(char* pcText, std::size_t uiSize);
    // Cuts the text at the last whole character within MAX_SEND_BYTES bytes.
    static std::string CutForSending(const char* pcText);

    void SetInputMode(std::int32_t iMode, bool bFocus);
    std::int32_t GetInputMode() const { return m_iInputMode; }
    // The typed-prefix check of the chat input: "/" + a CMD1 or CMD2 word + a blank switches the mode.
    bool OnInputTextChanged(const char* pcText);

    void SetWhisperTarget(const char* pcName);
    const char* GetWhisperTarget() const;
    void AddWhisperName(const char* pcName);
    const std::vector<std::string>& GetWhisperNames() const { return m_kWhisperNames; }

    // A key-down message of the chat input (virtual key, the message's parameter word); true when handled.
    bool OnKeyDown(std::uint32_t uiKey, std::uint32_t uiKeyData);
    void RecallHistory(bool bUp);
    const std::deque<std::string>& GetHistory() const { return m_kHistory; }
    bool IsInputFocused() const;
    void FocusInput(bool bRestore);
    // The controls of the chat input (null: not there); BindUI finds them in the game's layouts.
    void SetInputControls(UIEditBox* pkInput, UIEditBox* pkMiniInput, UIEditBox* pkWhisperBox);
    // Shows the mini chat form (true) or the chat form (false) in the other's place, hiding the other: the form
    // taking over is shown when the other was; FocusInput then takes the shown form's input.
    void SetMiniChat(bool bMini);
    bool IsMiniChat() const { return m_bMiniChat; }
    // "DID_CHAT_LANGUAGE" takes the input method's native conversion state (notified when it changed).
    void UpdateLanguageIndicator();

    // --- Windows and options ---
    // Binds the chat controls of the game's layouts (missing ones are left out): the default font, the inputs,
    // the speaker box, the chat form, the five lists (whose area lines are cut at), page 0 and the options.
    void BindUI();
    // Rows = the ALL list's loaded rows + 6 per page; the chat form grows 96 pixels per page; the five page-state
    // items ("DID_CHATPAGESTATE" and the tabs') take the page.
    void SetPageState(std::int32_t iPage);
    // The page, kept only in the page-state item; -1 without the item.
    std::int32_t GetPageState() const;
    // The size button: the next page, back to 0 after the last (4 up to 768 pixels high, 8 above 1024, else 7).
    void StepPage(std::int32_t iScreenHeight);
    // A screen below 1024 pixels high shows at most page 5.
    void OnScreenHeightChanged(std::int32_t iScreenHeight);
    // Stores the row count, then refreshes the five scroll ranges.
    void SetVisibleRows(std::int32_t iRows);
    std::int32_t GetVisibleRows() const { return m_iVisibleRows; }
    // A list's scroll-range item ("DID_UISCROLLRANGE" and the tabs'): the range (rows, max(lines, rows), 1), its
    // scroll bar refreshed from it, and the list control's top row as its value.
    void RefreshScrollRange(ChatList eList);
    void RefreshScrollRanges();
    CAppDataItem* GetScrollRangeItem(ChatList eList) const
    {
        return eList < LIST_COUNT ? m_apkScrollRanges[eList] : nullptr;
    }
    CAppDataItem* GetPageStateItem(ChatList eList) const
    {
        return eList < LIST_COUNT ? m_apkPageStates[eList] : nullptr;
    }
    // The shown tab (0 ALL, 1 whisper, 2 party, 3 guild, 4 trade) in "DID_CHAT_UITABINDEX", which the chat form's
    // tab control writes and its tab pane follows.
    void SetTabIndex(std::uint32_t uiTab);
    ChatList GetTabIndex() const;
    // A click on a row of the shown list: a player's line starts a whisper to its name; true when it did.
    bool OnListItemClicked(std::int32_t iRow);
    // A whisper-list button (0-4): its name becomes the whisper target; true when it did.
    bool SelectWhisperListEntry(std::uint32_t uiIndex);
    // The account's "%s%s.ini" [CHAT_OPTION]: the ALL filters of kinds 0-5 and 13, and ENTERCHAT.
    void LoadChatOption();
    void SaveChatOption();
    // The side views beside the chat input; with bClose the view is hidden and stops being the open popup, else
    // it is toggled and, when shown, becomes the open popup (the chat help hides the emote list).
    void ToggleInputModeSelectForm(bool bClose);
    void ToggleChatHelpForm(bool bClose);
    void ToggleActionHelpForm(bool bClose);
    void ToggleWhisperListForm(bool bClose);
    // Toggles the option form; shown, its check boxes take the stored options (unsaved changes are dropped).
    void ToggleOptionForm();
    bool IsEmoticonFormShown() const;
    void HideEmoticonForm();
    // The chat form's vertical alignment offset (the dock moves it), laid out again.
    void SetChatFormOffsetY(std::int16_t sOffset);

    // --- Links, emoticons, item notices and the log ---
    // Appends the item tag of an item's record (its kind, its index in the first word; a pet item's pet record
    // from the detail block); nothing for no item.
    static void EncodeItemLink(const CAppIconItemInfo* pkInfo, std::string& kOut);
    // Fills the record from an item tag's content as an inventory icon of the item has it (kind, index, class;
    // a pet item's pet record from the pet section); false when the tag names no item or is malformed.
    static bool DecodeItemLink(const char* pcContent, CAppIconItemInfo& kInfo);
    // The row as the log writes it: name tags as "NAME:", item tags as "[name]", emoticons and others dropped.
    static std::string PlainText(const std::string& kText);
    // The emoticon tag after the text of the input (or of the shown speaker box).
    bool InsertEmoticon(std::int32_t iNumber);
    // The item tag after the text of the input (or of the shown speaker box), when it fits.
    bool InsertItemLink(const CAppIconItemInfo* pkInfo);
    // A clicked item tag: the item information window for the item it describes; false when nothing is shown.
    bool ShowItemLinkInfo(const char* pcContent);
    // A clicked name tag: the player menu for another player; false for the player's own name.
    bool OnNameLinkClicked(const char* pcContent);
    // The upgrade (mode 0) or option-fusion (mode 1) notice of levels 8-10 as a REINFORCE chat line.
    bool PostItemNotice(std::int32_t iMode, const CAppIconItemInfo* pkInfo);
    // Writes the ALL list as text to "ChattingLog\<account>_[date][time].txt" beside the program; false when
    // the file cannot be written. The path written is kept for the caller.
    bool SaveChatLog(std::string* pkPath = nullptr);

    // --- Speaker input box ---
    // Makes the box (hidden, with the question text of the string table) when the game's layouts are bound;
    // false without an edit template.
    bool BindSpeakerInput();
    // The box, made again when it was closed since it was bound; null before binding or without a template.
    UIEditMessageBox* GetSpeakerInput();
    // Shows the box for the speaker item: OK runs the OK command with the inventory index, cancel the cancel
    // command with the box id; the edit box takes the focus. False when there is no box.
    bool ShowSpeakerInput(std::uint8_t ucInvenIndex);
    // Hides the box and, unless kept, empties its text.
    void HideSpeakerInput(bool bKeepText);
    bool IsSpeakerInputShown();
    // The box's typed text; false when there is no box.
    bool GetSpeakerText(std::string& kText);

private:
    CAppChattingSystem();
    // Every scroll range (1, 1, 1) with the value -1, as before any list was shown.
    void ResetScrollRanges();
    UIEditMessageBox* MakeSpeakerInput();
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs = {}) const;
    void AppendToList(const std::string& kText, std::uint8_t ucKind, std::uint8_t ucIsGM, ChatList eList);
    void AddRows(const std::string& kText, const NiColorA& kColor, std::uint8_t ucKind, ChatList eList);
    std::uint32_t TextWidth(const std::string& kText) const;
    double Now() const;
    std::string InputText() const;
    void ClearInputs();
    void UpdateWhisperButtons();
    std::string AccountFilePart() const;
    std::string ChatOptionPath() const;
    UIEditBox* LinkTarget() const;
    // BindUI's view part: the mode buttons' colours, the resize anchors, the emoticon array.
    void BindViews();
    // The mode's label on the mode button and its head text before both inputs, in the mode's colour.
    void ShowInputMode(std::int32_t iMode);
    // The input method and the keyboard focus on the box (null: both leave the chat).
    static void AttachInput(UIEditBox* pkBox);

    CAppChatSender* m_pkSender = nullptr;
    CAppChatWorld* m_pkWorld = nullptr;

    CAppDataItemSet m_kItems;
    CAppStructListData* m_apkLists[LIST_COUNT] = {};
    CAppDataItem* m_pkInputItem = nullptr;
    CAppChatInputObserver* m_pkInputObserver = nullptr;
    CAppDataItem* m_pkTabIndexItem = nullptr;
    CAppDataItem* m_pkLanguageItem = nullptr;
    CAppDataItem* m_apkScrollRanges[LIST_COUNT] = {};
    CAppDataItem* m_apkPageStates[LIST_COUNT] = {};
    std::deque<Row> m_akRows[LIST_COUNT];
    bool m_abAllFilter[KIND_COUNT] = {};
    bool m_bEnterChat = true;
    NiColorA m_akColors[KIND_COUNT];
    NiColorA m_akGMColors[KIND_COUNT];
    NiRefPtr<NiMBCFont> m_spFont;
    std::uint16_t m_usListWidth = 0;
    std::uint16_t m_usListHeight = 0;

    // Word -> mode (the chat commands), word -> emote; the typed-prefix map holds only CMD1 and CMD2.
    std::map<std::string, std::int32_t> m_kCommandWords;
    std::map<std::string, std::int32_t> m_kEmoteWords;
    std::map<std::string, std::int32_t> m_kPrefixWords;

    std::int32_t m_iInputMode = 0;
    std::string m_kWhisperTarget;
    std::vector<std::string> m_kWhisperNames;
    // The repeat guard and the trade/shout time (seconds of the client's running time).
    std::string m_kLastText;
    double m_dLastTextTime = 0.0;
    std::uint32_t m_uiRepeatCount = 0;
    double m_dTradeShoutTime = -1.0e9;
    // The sent history, oldest first; the index of the line shown and whether browsing has started.
    std::deque<std::string> m_kHistory;
    std::size_t m_uiHistoryIndex = 0;
    bool m_bHistoryBrowsing = false;

    NiRefPtr<UIEditBox> m_pkInput;
    NiRefPtr<UIEditBox> m_pkMiniInput;
    NiRefPtr<UIEditBox> m_pkWhisperBox;
    bool m_bMiniChat = false;

    NiRefPtr<UIObjectBase> m_spChatForm;
    NiRefPtr<UIObjectBase> m_spMiniChatForm;
    UIRect m_kFormRect;
    NiRefPtr<UIListControl> m_aspListControls[LIST_COUNT];
    std::int32_t m_iBaseRows = 0;
    std::int32_t m_iVisibleRows = 1;

    // The speaker box (its id and the box, so that a reused id is not taken for it) and whether it was bound.
    std::int32_t m_iSpeakerBox = -1;
    UIEditMessageBox* m_pkSpeakerBox = nullptr;
    bool m_bSpeakerBound = false;
};
