// CAppChatMsgProtocolManager: family 9, everything typed or shown as text between players: chat lines of every
// channel, whispers, the speaker broadcast, the echo of cheat commands, social actions, head notices and the
// party board built from them, scheduled notices and the speech of NPCs and monsters. Received chat lines go to
// CAppChattingSystem; the other systems are reached through CAppChatGameServices.
//
// Texts are multi-byte, sent behind a one-byte length with their terminator, so a text is at most 255 bytes (a
// longer one is refused, nothing sent). Names travel as 27 UTF-16 units. While the family is suspended (a change
// of server in progress) every send but SendCheat returns true without sending and every handler of the table
// does nothing.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

struct CAppScheduledNoticeInfo;

class CAppChatMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 9;
    static constexpr std::uint32_t MAX_TEXT = 255;

    CAppChatMsgProtocolManager();

    static void SetSuspended(bool bSuspended) { ms_bSuspended = bSuspended; }
    static bool IsSuspended() { return ms_bSuspended; }

    // A scheduled notice record (685 bytes as sent; the reader stops after its lines): u32 id, two 64-bit times,
    // u32 interval, u8 line count, lines of 33 UTF-16 units. False when it runs past the payload or claims more
    // than ten lines.
    static constexpr std::uint32_t NOTICE_RECORD_SIZE = 685;
    static bool ReadScheduledNotice(const char* pMsg, std::uint32_t uiLength, CAppScheduledNoticeInfo& kNotice);

    // (9, 3): type (1 or 2) and the text in a 21-byte field (22 bytes).
    bool SendHeadNotice(std::uint8_t ucType, const char* pcText);
    // (9, 4): the own head notice taken down; one byte that carries nothing.
    bool SendHeadNoticeClose();
    bool SendPartyBoardOpen();
    bool SendPartyBoardClose();
    // (9, 10): u32 kind, the text.
    bool SendChat(std::uint32_t uiKind, const char* pcText);
    // (9, 11): the speaker item's inventory slot, the text; slot 255 (no item) sends nothing.
    bool SendSpeakerChat(const char* pcText, std::uint8_t ucSlot);
    // (9, 20): the target's name, the text. A text the keyword filter holds is shown as filtered and not sent
    // (true); a target name with "NULL" or a blank is refused (false).
    bool SendWhisper(const char* pcText, const char* pcTarget);
    // (9, 30): the cheat text; also sent while the family is suspended. Sets the all-win mark when the text holds
    // "allwin 1", clears it otherwise.
    bool SendCheat(const char* pcText);
    // (9, 60): the social action's index.
    bool SendSocialAction(std::uint16_t usAction);

    static bool IsAllWinMarked() { return ms_bAllWin; }

    static bool RecvHeadNoticeResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvHeadNoticeStart(const char* pMsg, std::uint32_t uiLength);
    static bool RecvHeadNoticeEnd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyBoardList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyBoardUpdate(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCheatResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWhisperResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvChat(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSocialAction(const char* pMsg, std::uint32_t uiLength);
    static bool RecvScheduledNoticeAdd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvScheduledNoticeReplace(const char* pMsg, std::uint32_t uiLength);
    static bool RecvScheduledNoticeRemove(const char* pMsg, std::uint32_t uiLength);
    static bool RecvObjChat(const char* pMsg, std::uint32_t uiLength);

private:
    // Sends u8 length, text, terminator behind the prefix; false for a text over MAX_TEXT bytes.
    bool SendText(std::uint8_t ucSubtype, const std::uint8_t* pucPrefix, std::uint32_t uiPrefix, const char* pcText);

    // The handler, or nothing (true) while the family is suspended.
    template <Handler HANDLER> static bool WhenActive(const char* pMsg, std::uint32_t uiLength)
    {
        return ms_bSuspended || HANDLER(pMsg, uiLength);
    }

    static const CAppMsgHandlerEntry ms_akHandlers[];
    static inline bool ms_bSuspended = false;
    static inline bool ms_bAllWin = false;
};
