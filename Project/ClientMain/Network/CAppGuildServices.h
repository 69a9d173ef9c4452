// CAppGuildServices: what the guild family (27) asks of the guild systems: the guild window and its dialogs, the
// list of all guilds, the member list with its member windows, the list of applicants, the NPC dialog's guild
// steps and the guild display of character objects. The own guild's data is CAppGuildInfo's. Every operation is
// answered by the client's link for this topic; tests install recording fakes. No services installed: the
// family's handlers take no message (false). Main thread only (handlers run inside the network manager's update).
#pragma once

#include <cstdint>
#include <string>

#include "CAppGuildCandidate.h"
#include "CAppGuildListEntry.h"
#include "CAppGuildMember.h"

class CAppGuildServices
{
public:
    virtual ~CAppGuildServices() = default;

    // The installed services, or null.
    static CAppGuildServices* Get();
    // Installs them (null removes them); the caller keeps ownership.
    static void Set(CAppGuildServices* pkServices);

    // The guild window and its dialogs.
    // The whole answer to a guild creation (u32 result, the guild's record; at least 109 bytes).
    virtual void OnCreateGuildResult(const char* pMsg, std::uint32_t uiLength) = 0;
    virtual void ResetGuild() = 0;
    virtual void SetLeaveLock(bool bLocked) = 0;
    // The emblem window's selectors become the avatar's and the own guild's emblem.
    virtual void ApplySelectedEmblem() = 0;
    // The application window hides and the guild chosen in the list is forgotten.
    virtual void OnJoinAskSent() = 0;
    virtual void ShowInviteAsk(std::uint32_t uiFirstID, std::uint32_t uiSecondID, const std::string& kInviter,
                               const std::string& kGuild) = 0;
    virtual void OnInviteResult(std::uint32_t uiResult, const std::string& kName) = 0;
    virtual void ShowTransferAsk(const std::string& kRequester) = 0;
    virtual void ShowGuildIntroduce(std::uint32_t uiGuildID, const std::string& kText) = 0;
    virtual void RefreshGuildView() = 0;
    virtual void ShowGuildView(bool bShow) = 0;
    // The guild list is cleared as well and the window references dropped.
    virtual void ReleaseAll() = 0;
    // The NPC dialog back to its first stage, the congratulation shown, the chosen upgrade item forgotten.
    virtual void OnUpgraded() = 0;

    // The NPC dialog's guild steps: whether one is open, and its stage (-1 keeps it) with the text of the key as
    // its script.
    virtual bool IsNpcDialogOpen() = 0;
    virtual void SetNpcDialogScript(std::int32_t iStage, const char* pcKey) = 0;

    // The list of all guilds; a page's entries have been added (the list counts as loaded).
    virtual void AddListEntry(const CAppGuildListEntry& kEntry) = 0;
    virtual void RemoveListEntry(std::uint32_t uiGuildID) = 0;
    virtual void OnGuildListPageLoaded() = 0;

    // The character data's guild blocks: the own guild's record (17, 85; under the send-block flag only the
    // applicant list is asked for again), the member list (17, 87) and the applicant list (17, 89). False when the
    // block is refused (short, or a count running past its end).
    virtual bool LoadGuildRecord(const char* pMsg, std::uint32_t uiLength, bool bSendBlocked) = 0;
    virtual bool LoadMemberList(const char* pMsg, std::uint32_t uiLength) = 0;
    virtual bool LoadCandidateList(const char* pMsg, std::uint32_t uiLength) = 0;

    // The member list: a listed member (null when not listed) stays valid until the list changes.
    virtual CAppGuildMember* FindMember(std::uint32_t uiID) = 0;
    virtual void AddMember(const CAppGuildMember& kMember) = 0;
    virtual void RemoveMember(std::uint32_t uiID) = 0;
    virtual void ClearMembers() = 0;
    virtual void RefreshMemberList() = 0;
    virtual void RequestMemberList() = 0;
    virtual void CloseMemberWindows() = 0;
    // Whether the member window shows this character.
    virtual bool IsMemberShown(std::uint32_t uiID) = 0;
    virtual void ShowMemberInfo(std::uint32_t uiID, const std::string& kText) = 0;
    // "GUILD_ERR_CHANNEL" with the shown member's name.
    virtual void ShowChannelError() = 0;

    // The applicants.
    virtual CAppGuildCandidate* FindCandidate(std::uint32_t uiID) = 0;
    virtual void AddCandidate(const CAppGuildCandidate& kCandidate) = 0;
    virtual void RemoveCandidate(std::uint32_t uiID) = 0;
    virtual void ClearCandidates() = 0;
    virtual void RequestCandidateList() = 0;
    virtual void ShowCandidateText(std::uint32_t uiID, const std::string& kText) = 0;

    // The object of the character, when it exists, hides the display element it holds for its guild.
    virtual void HideGuildDisplay(std::uint32_t uiObjectID) = 0;
};
