// CAppGuildRequests: the requests the guild systems send: the guild family (27), the character data's member and
// applicant lists (17, 86 and 88) and the party invitation of a guild member (11). The client answers them with
// its protocol managers (the guild links); tests install recording fakes. Each answers false when nothing was
// sent (no connection, a text above its limit). Main thread only.
#pragma once

#include <cstdint>

class CAppGuildRequests
{
public:
    virtual ~CAppGuildRequests() = default;

    // The installed requests, or null (the guild systems then send nothing).
    static CAppGuildRequests* Get();
    static void Set(CAppGuildRequests* pkRequests);

    virtual bool SendCreateGuild(const char* pcName) = 0;
    virtual bool SendDisbandGuild() = 0;
    virtual bool SendRequestGuildList() = 0;
    virtual bool SendUpgradeGuild(std::uint8_t ucInventoryIndex) = 0;
    virtual bool SendChangeNotice(const char* pcText) = 0;
    virtual bool SendSelectEmblem(std::uint32_t uiEmblem) = 0;
    virtual bool SendJoinAsk(std::uint32_t uiGuildID, const char* pcText) = 0;
    virtual bool SendAnswerCandidate(bool bAccept, std::uint32_t uiCandidateID) = 0;
    virtual bool SendLeaveGuild() = 0;
    virtual bool SendCancelJoinAsk() = 0;
    virtual bool SendInvite(const char* pcName) = 0;
    // The answer byte: 0 accepts, 1 refuses.
    virtual bool SendAnswerInvitation(std::uint32_t uiFirstID, std::uint32_t uiSecondID, std::uint8_t ucAnswer,
                                      const char* pcGuildName) = 0;
    virtual bool SendKickMember(std::uint32_t uiMemberID) = 0;
    virtual bool SendRequestInfoText(std::uint32_t uiID) = 0;
    virtual bool SendMyInfoText(const char* pcText) = 0;
    virtual bool SendChangeMemberGrade(std::int32_t iGrade, std::uint32_t uiMemberID) = 0;
    virtual bool SendChangeMaster(std::uint32_t uiMemberID) = 0;
    virtual bool SendAnswerTransfer(bool bRefuse) = 0;
    virtual bool SendRequestGuildInfo(std::uint32_t uiGuildID) = 0;
    virtual bool SendChangeIntro(const char* pcText) = 0;
    virtual bool SendRequestMemberList() = 0;
    virtual bool SendRequestCandidateList() = 0;
    // A party invitation (the player leads a party) or a new party with the member.
    virtual bool SendPartyInvite(std::int32_t iSecondID, std::int32_t iObjectID) = 0;
    virtual bool SendPartyMake(std::int32_t iSecondID, std::int32_t iObjectID) = 0;
};
