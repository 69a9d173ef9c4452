// CAppChattingSystem: the chat lines the client has received, in arrival order, and the current whisper target.
// This form keeps the lines (at most MAX_LINES, the oldest dropped first) and the NPC and monster speech it was
// told of; the chat window draws from them. It also owns the speaker input box: the edit variant of the message
// boxes, made hidden when the game's layouts are bound and shown by the speaker item; the message-box manager
// owns the box, and a box closed with all the others is made again when next needed. Its requests go out
// through the installed CAppChatSender (none: nothing is sent). An AppSingletonBase singleton created on first
// use; main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "AppSingletonBase.h"

class UIEditMessageBox;

// The chat's requests of the chat family; the client installs one (tests a recording one).
class CAppChatSender
{
public:
    virtual ~CAppChatSender() = default;
    // The speaker text with the speaker item's inventory slot; false when refused.
    virtual bool SendSpeakerChat(const char* pcText, std::uint8_t ucSlot) = 0;
};

// One received chat line.
struct CAppChatLineInfo
{
    std::uint8_t m_ucKind = 0;
    char m_acName[27] = {};
    char m_acText[513] = {};
    std::uint8_t m_ucIsGM = 0;
    std::uint32_t m_uiSenderID = 0;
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
    static constexpr std::size_t MAX_LINES = 200;
    // The chat input's speaker mode, and the slot that stands for no speaker item.
    static constexpr std::int32_t SPEAKER_MODE = 12;
    static constexpr std::uint8_t NO_SPEAKER_SLOT = 255;
    // The speaker box's question and the commands its buttons run.
    static constexpr const char* SPEAKER_QUESTION_KEY = "SPEAKER_MSG00";
    static constexpr const char* SPEAKER_OK_COMMAND = "CID_OK_SPEAKER_ITEM";
    static constexpr const char* SPEAKER_CANCEL_COMMAND = "CID_CANCEL_SPEAKER_ITEM";
    // Outgoing texts are at most this many bytes with their terminator.
    static constexpr std::size_t TEXT_BYTES = 512;

    // An NPC's or monster's line: who says it and the index of the line in its speech table.
    struct ObjectLine
    {
        std::uint32_t m_uiObjectID;
        std::uint32_t m_uiLineIndex;
    };

    static CAppChattingSystem* GetInstance();
    ~CAppChattingSystem() override;

    void RecvChat(const CAppChatLineInfo& kLine);
    void RecvObjChat(std::uint32_t uiObjectID, std::uint32_t uiLineIndex);

    const std::deque<CAppChatLineInfo>& GetLines() const { return m_kLines; }
    const std::deque<ObjectLine>& GetObjectLines() const { return m_kObjectLines; }
    // The character left the world: no chat lines, no speech, no whisper target.
    void ClearLines()
    {
        m_kLines.clear();
        m_kObjectLines.clear();
        m_kWhisperTarget.clear();
    }
    void SetWhisperTarget(const char* pcName) { m_kWhisperTarget = pcName ? pcName : ""; }
    const char* GetWhisperTarget() const { return m_kWhisperTarget.c_str(); }

    // --- Speaker input box ---
    // Makes the box (hidden, with the question text of the string table) when the game's layouts are bound;
    // false without an edit template.
    bool BindSpeakerInput();
    // The box, made again when it was closed since it was bound; null before binding or without a template.
    UIEditMessageBox* GetSpeakerInput();
    // Shows the box for the speaker item: OK runs the OK command with the inventory index, cancel the cancel
    // command with the box id (each button's earlier links replaced); the edit box takes the focus. False when
    // there is no box.
    bool ShowSpeakerInput(std::uint8_t ucInvenIndex);
    // Hides the box and, unless kept, empties its text.
    void HideSpeakerInput(bool bKeepText);
    bool IsSpeakerInputShown();
    // The box's typed text; false when there is no box.
    bool GetSpeakerText(std::string& kText);

    // --- Input mode and sending ---
    void SetInputMode(std::int32_t iMode, bool bFocus);
    std::int32_t GetInputMode() const { return m_iInputMode; }
    // Sends the text in the current input mode. The speaker mode sends the filtered text with the speaker slot
    // (none: false); a missing or blank text is false. The other modes belong to the chat input, which this
    // form does not have: false, nothing sent.
    bool SendChatMessage(const char* pcText, std::uint8_t ucSpeakerSlot);
    // Stars the name filter's words of the text in place (at most uiSize bytes with the terminator).
    static void FilterOutgoingText(char* pcText, std::size_t uiSize);
    // Not owned; null: nothing is sent.
    void SetSender(CAppChatSender* pkSender) { m_pkSender = pkSender; }

private:
    CAppChattingSystem() = default;
    UIEditMessageBox* MakeSpeakerInput();

    std::deque<CAppChatLineInfo> m_kLines;
    std::deque<ObjectLine> m_kObjectLines;
    std::string m_kWhisperTarget;
    // The speaker box (its id and the box, so that a reused id is not taken for it) and whether it was bound.
    std::int32_t m_iSpeakerBox = -1;
    UIEditMessageBox* m_pkSpeakerBox = nullptr;
    bool m_bSpeakerBound = false;
    std::int32_t m_iInputMode = 0;
    CAppChatSender* m_pkSender = nullptr;
};
