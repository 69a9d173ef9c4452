// CAppGuildMemberInfoSystem: the member list of the own guild and the member info window
// (UID_GUILDINVITE_PCINFO_VIEW): what the player sees about one member, the master's grade changes, hand-over and
// expulsion, and the everyday actions on a member (whisper, mail, party invitation). The list is published as
// DID_GUILDMEMBERLISTDATA (grade order, name, land level, "/", sea level, class text, online state),
// DID_GUILDMEMBERCOUNT and DID_GUILDMEMBERDATARANGE (8 rows visible); the grade combo box reads
// DID_GUILDSELECTMEMBERGRADE and DID_GUILDPCINFO_CURGRADE.
//
// Members are owned by the list; a member pointer stays valid until that member leaves the list. Created with
// CAppGuildSystem; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppGuildMember.h"

class CAppStructListData;

class CAppGuildMemberInfoSystem : public AppSingletonBase<CAppGuildMemberInfoSystem>
{
public:
    static constexpr std::int32_t VISIBLE_ROWS = 8;
    static constexpr const char* INFO_FORM = "UID_GUILDINVITE_PCINFO_VIEW";
    static constexpr const char* MASTER_FORM = "UID_GUILDMASTER_CHANGE_VIEW";

    static CAppGuildMemberInfoSystem* GetInstance();
    // The registration of the system's command names, run by the constructor (the command library installs it
    // before the system is made; null registers nothing).
    using CommandRegistration = void (*)();
    static void SetCommandRegistration(CommandRegistration pfnRegister) { ms_pfnRegisterCommands = pfnRegister; }
    ~CAppGuildMemberInfoSystem() override;

    // Queries.
    CAppGuildMember* FindMember(std::uint32_t uiID) const;
    CAppGuildMember* GetMemberAt(std::int32_t iIndex) const;
    std::int32_t GetMemberCount() const { return static_cast<std::int32_t>(m_kMembers.size()); }
    // The shown member's id, -1 when none is shown.
    std::int32_t GetSelectedMemberID() const;
    const CAppGuildMember* GetShownMember() const { return m_pkShown; }
    // Online members of grade 2 or above.
    std::int32_t CountOnlineAboveBasic() const;
    bool IsListRequested() const { return m_bRequested; }

    // The list.
    // Asks for the list (17, 86) once, never for an applicant.
    void RequestMemberList();
    // The character data's member list: u8 count at +4, 81-byte records from +5, appended (an online member
    // already listed is skipped). The player's own record gives the own member id, a grade-5 record the master's
    // name. A count running past the payload takes nothing (false).
    bool LoadMemberList(const char* pMsg, std::uint32_t uiLength);
    // Appends a member whose id is not listed.
    void AddMember(const CAppGuildMember& kMember);
    void RemoveMember(std::uint32_t uiID);
    void RenameMember(std::uint32_t uiID, const std::string& kName);
    void ClearMembers();
    void RefreshMemberList();

    // The window.
    // Asks for the self-introduction of the member at the row (27, 47).
    void RequestMemberInfo(std::int32_t iRow);
    // Shows the member (listed only) with the received text in the info window.
    void ShowMemberInfo(std::uint32_t uiID, const std::string& kText);
    void CloseMemberViews();
    // "GUILD_ERR_CHANNEL" with the shown member's name.
    void OnChannelError();

    // The master's actions on the shown member.
    // Row 0-4 of the combo box: "GUILD_LEADER" ... "BASIC_GUILDMEMBER" becomes the chosen grade text.
    void SetChosenGrade(std::int32_t iRow);
    const std::string& GetChosenGrade() const { return m_kChosenGrade; }
    // The grade box for the chosen text, or the hand-over form for the master's text.
    void ChangeMemberGrade();
    void SendMemberGrade();
    // Sends the hand-over when the typed word is the confirmation word and the agreement box is checked.
    void SendChangeMaster();
    void OpenKickBox();
    void SendMemberKick();

    // Everyday actions on the shown member.
    void WhisperMember();
    void MailMember();
    void InviteMemberToParty();

private:
    CAppGuildMemberInfoSystem();

    static inline CommandRegistration ms_pfnRegisterCommands = nullptr;
    void FillInfoWindow(const CAppGuildMember& kMember, const std::string& kText);

    std::vector<std::unique_ptr<CAppGuildMember>> m_kMembers;
    bool m_bRequested = false;
    CAppGuildMember* m_pkShown = nullptr;
    std::string m_kChosenGrade;
    CAppDataItemSet m_kItems;
    CAppStructListData* m_pkList = nullptr;
};
