// CAppClientGuildWorldLinks: the client's answers to the guild systems: their requests go out through the guild,
// character-data and party families' protocol managers (CAppGuildRequests), and what they ask of the world
// (CAppGuildWorld) is answered by the game message dispatcher, the stage, the avatar and its head display, the
// character status window, the party, the chat, the community's refuse list, the mail window, the inventory and the
// NPC portrait dialog. Installed with the guild system. Main thread only.
#pragma once

#include "CAppGuildRequests.h"
#include "CAppGuildWorld.h"

class CAppClientGuildWorldLinks : public CAppGuildRequests, public CAppGuildWorld
{
public:
    static void Install();
    static void Uninstall();

    bool SendCreateGuild(const char* pcName) override;
    bool SendDisbandGuild() override;
    bool SendRequestGuildList() override;
    bool SendUpgradeGuild(std::uint8_t ucInventoryIndex) override;
    bool SendChangeNotice(const char* pcText) override;
    bool SendSelectEmblem(std::uint32_t uiEmblem) override;
    bool SendJoinAsk(std::uint32_t uiGuildID, const char* pcText) override;
    bool SendAnswerCandidate(bool bAccept, std::uint32_t uiCandidateID) override;
    bool SendLeaveGuild() override;
    bool SendCancelJoinAsk() override;
    bool SendInvite(const char* pcName) override;
    bool SendAnswerInvitation(std::uint32_t uiFirstID, std::uint32_t uiSecondID, std::uint8_t ucAnswer,
                              const char* pcGuildName) override;
    bool SendKickMember(std::uint32_t uiMemberID) override;
    bool SendRequestInfoText(std::uint32_t uiID) override;
    bool SendMyInfoText(const char* pcText) override;
    bool SendChangeMemberGrade(std::int32_t iGrade, std::uint32_t uiMemberID) override;
    bool SendChangeMaster(std::uint32_t uiMemberID) override;
    bool SendAnswerTransfer(bool bRefuse) override;
    bool SendRequestGuildInfo(std::uint32_t uiGuildID) override;
    bool SendChangeIntro(const char* pcText) override;
    bool SendRequestMemberList() override;
    bool SendRequestCandidateList() override;
    bool SendPartyInvite(std::int32_t iSecondID, std::int32_t iObjectID) override;
    bool SendPartyMake(std::int32_t iSecondID, std::int32_t iObjectID) override;

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    bool IsPortWarStage() override;
    bool IsNpcDialogOpen() override;
    void SetNpcDialogStage(std::int32_t iStage) override;
    void SetNpcDialogText(const char* pcKey) override;
    double GetMoney() override;
    std::int32_t GetLevel(std::int32_t iKind) override;
    std::string GetAvatarName() override;
    bool HasAvatarActor() override;
    void SetAvatarGuild(std::int32_t iGrade, const std::string& kName, std::uint32_t uiEmblem) override;
    void SetAvatarHeadEmblem(std::uint32_t uiEmblem) override;
    void HideHeadEmblem(std::uint32_t uiObjectID) override;
    bool IsRefused(const char* pcName) override;
    bool HasPartyMembers() override;
    bool IsPartyLeader() override;
    void StartWhisper(const char* pcName) override;
    void MailTo(const char* pcName) override;
    bool FindGuildUpgradeItem(std::int32_t iPerformance, std::uint8_t& ucIndex, std::string& kName) override;
};
