// CAppGuildMsgProtocolManager: family 27, the guild: creating and dissolving a guild, the list of all guilds,
// applications and invitations, leaving and expelling, member grades, the master's transfer, the guild's notice,
// introduction, emblem and upgrade, and the player's own introduction. The handlers keep the own guild's data in
// CAppGuildInfo and hand the rest to the guild systems (CAppGuildServices); messages for the player go out by
// string-table key through the game messages (CAppChatGameServices).
//
// Texts travel as UTF-16 (apostrophes as U+FEFE); received names and texts are read within their fields. A
// request marked with a port-war guard shows its "FAILURE" box while the current stage is the port-war stage,
// sends nothing and returns true; the text and name limits refuse with false. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppMsgProtocolManager.h"

class CAppGuildMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 27;
    static constexpr std::uint32_t NAME_UNITS = 27;       // a character name field, 54 bytes
    static constexpr std::uint32_t GUILD_NAME_UNITS = 19; // a guild name field, 38 bytes
    static constexpr std::uint32_t SUMMARY_SIZE = 108;
    static constexpr std::uint32_t LIST_ENTRY_SIZE = 100;
    static constexpr std::uint32_t MEMBER_SIZE = 81;
    static constexpr std::uint32_t CANDIDATE_SIZE = 64;
    static constexpr std::uint32_t MAX_TEXT = 128;        // notice, application and own introduction
    static constexpr std::uint32_t MAX_INTRODUCTION = 64; // the guild's introduction

    CAppGuildMsgProtocolManager();

    static CAppGuildMsgProtocolManager* Get();

    bool SendCreateGuild(const char* pcName);
    bool SendDissolveGuild();
    bool SendRequestGuildList();
    bool SendUpgradeGuild(std::uint8_t ucItemPosition);
    bool SendChangeGuildNotice(const char* pcText);
    bool SendSelectGuildEmblem(std::uint32_t uiEmblem);
    bool SendGuildJoinAsk(std::uint32_t uiGuildID, const char* pcText);
    bool SendAnswerGuildCandidate(bool bAccept, std::uint32_t uiCharacterID);
    bool SendLeaveGuild();
    bool SendCancelGuildJoinAsk();
    bool SendGuildInvite(const char* pcName);
    // Answers 1 and 2 (refusals) first show "JOINGUILD_FAIL_MSG2" with the guild's name.
    bool SendAnswerGuildInvite(std::uint32_t uiFirstID, std::uint32_t uiSecondID, std::uint8_t ucAnswer,
                               const char* pcGuildName);
    bool SendGuildMemberKick(std::uint32_t uiCharacterID);
    bool SendRequestMemberInfoText(std::uint32_t uiCharacterID);
    bool SendChangeMyInfoText(const char* pcText);
    bool SendChangeGuildMemberGrade(std::uint32_t uiGrade, std::uint32_t uiCharacterID);
    bool SendChangeGuildMaster(std::uint32_t uiCharacterID);
    // Answers the pending transfer ask (false accepts).
    bool SendAnswerGuildTransfer(bool bRefuse);
    // The id becomes the introduction request that the answer is shown for.
    bool SendRequestGuildIntroduce(std::uint32_t uiGuildID);
    bool SendChangeGuildIntroduce(const char* pcText);

    // The last ask to take over the master's office, and the last introduction request.
    static std::uint32_t GetPendingTransferID();
    static const std::string& GetPendingTransferName();
    static std::uint32_t GetIntroduceRequestID();

    // The string-table key of a member grade's name ("WAIT_GUILDMEMBER" for any grade but 1 to 5).
    static const char* MemberGradeKey(std::int32_t iGrade);
    // The string-table key of a class index's name, or null.
    static const char* ClassKey(std::uint32_t uiClass);

    static bool RecvCreateGuildResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDissolveGuildResult(const char* pMsg, std::uint32_t uiLength);
    // Entries are read only when the count fits the payload.
    static bool RecvGuildList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildListAdd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildDissolved(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildListRemove(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildGradeChanged(const char* pMsg, std::uint32_t uiLength);
    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvUpgradeGuildResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildNotice(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSelectGuildEmblemResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildEmblem(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildJoinAskResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildCandidateAdd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAnswerGuildCandidateResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildJoinAskAnswered(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildMemberAdd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildMemberRemove(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildMemberLogin(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLeaveGuildResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCancelGuildJoinAskResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildCandidateRemove(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildInviteResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildInvite(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAnswerGuildInviteResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildMemberKickResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberInfoText(const char* pMsg, std::uint32_t uiLength);
    static bool RecvChangeMyInfoTextResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildMemberGradeChanged(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildMemberValue(const char* pMsg, std::uint32_t uiLength);
    static bool RecvChangeGuildMasterResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildTransferAsk(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildTransferAnswer(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildIntroduce(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildIntroduceChanged(const char* pMsg, std::uint32_t uiLength);
    static bool RecvObjectGuildInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildMemberName(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildMemberClass(const char* pMsg, std::uint32_t uiLength);

private:
    // Shows the key's box and answers true when the current stage is the port-war stage.
    static bool IsGuardedInPortWar(const char* pcKey);

    static const CAppMsgHandlerEntry ms_akHandlers[];
};
