// CAppChattingSystem: the chat lines the client has received, in arrival order, and the current whisper target.
// This form keeps the lines (at most MAX_LINES, the oldest dropped first) and the NPC and monster speech it was
// told of; the chat window draws from them. An AppSingletonBase singleton created on first use; main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "AppSingletonBase.h"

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
    void SetWhisperTarget(const char* pcName) { m_kWhisperTarget = pcName ? pcName : ""; }
    const char* GetWhisperTarget() const { return m_kWhisperTarget.c_str(); }

private:
    CAppChattingSystem() = default;

    std::deque<CAppChatLineInfo> m_kLines;
    std::deque<ObjectLine> m_kObjectLines;
    std::string m_kWhisperTarget;
};
