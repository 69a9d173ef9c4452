// CAppClientGuildLinks: the client's answers to what the guild and character-data families ask of the guild
// systems (CAppGuildServices): the guild window (CAppGuildSystem), the guild list, the member and applicant lists,
// and the NPC dialog through the guild world links. A character object's guild display is the name line of its
// head display. Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppGuildServices.h"

class CAppClientGuildLinks : public CAppGuildServices
{
public:
    static void Install();
    static void Uninstall();

    void OnCreateGuildResult(const char* pMsg, std::uint32_t uiLength) override;
    void ResetGuild() override;
    void SetLeaveLock(bool bLocked) override;
    void ApplySelectedEmblem() override;
    void OnJoinAskSent() override;
    void ShowInviteAsk(std::uint32_t uiFirstID, std::uint32_t uiSecondID, const std::string& kInviter,
                       const std::string& kGuild) override;
    void OnInviteResult(std::uint32_t uiResult, const std::string& kName) override;
    void ShowTransferAsk(const std::string& kRequester) override;
    void ShowGuildIntroduce(std::uint32_t uiGuildID, const std::string& kText) override;
    void RefreshGuildView() override;
    void ShowGuildView(bool bShow) override;
    void ReleaseAll() override;
    void OnUpgraded() override;
    bool IsNpcDialogOpen() override;
    void SetNpcDialogScript(std::int32_t iStage, const char* pcKey) override;
    void AddListEntry(const CAppGuildListEntry& kEntry) override;
    void RemoveListEntry(std::uint32_t uiGuildID) override;
    void OnGuildListPageLoaded() override;
    bool LoadGuildRecord(const char* pMsg, std::uint32_t uiLength, bool bSendBlocked) override;
    bool LoadMemberList(const char* pMsg, std::uint32_t uiLength) override;
    bool LoadCandidateList(const char* pMsg, std::uint32_t uiLength) override;
    CAppGuildMember* FindMember(std::uint32_t uiID) override;
    void AddMember(const CAppGuildMember& kMember) override;
    void RemoveMember(std::uint32_t uiID) override;
    void ClearMembers() override;
    void RefreshMemberList() override;
    void RequestMemberList() override;
    void CloseMemberWindows() override;
    bool IsMemberShown(std::uint32_t uiID) override;
    void ShowMemberInfo(std::uint32_t uiID, const std::string& kText) override;
    void ShowChannelError() override;
    CAppGuildCandidate* FindCandidate(std::uint32_t uiID) override;
    void AddCandidate(const CAppGuildCandidate& kCandidate) override;
    void RemoveCandidate(std::uint32_t uiID) override;
    void ClearCandidates() override;
    void RequestCandidateList() override;
    void ShowCandidateText(std::uint32_t uiID, const std::string& kText) override;
    // The user actor's head display hides its guild line; another object, or none, has nothing to hide.
    void HideGuildDisplay(std::uint32_t uiObjectID) override;
};
