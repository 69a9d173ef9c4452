// CAppGuildCandidateSystem: the applicants of the own guild (players whose join request is pending), in arrival
// order, published as DID_CANDIDATELISTDATA (name, land level, "/", sea level, class text per applicant),
// DID_GUILDCANDIDATECOUNT and DID_GUILDCANDIDATESCROLLRANGE (12 rows visible), and the applicant whose
// self-introduction the guild window shows. The list is asked for once until it is cleared and reloaded whole by
// each list message. Created with CAppGuildSystem; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppGuildCandidate.h"

class CAppStructListData;

class CAppGuildCandidateSystem : public AppSingletonBase<CAppGuildCandidateSystem>
{
public:
    static constexpr std::int32_t VISIBLE_ROWS = 12;

    static CAppGuildCandidateSystem* GetInstance();
    // The registration of the system's command names, run by the constructor (the command library installs it
    // before the system is made; null registers nothing).
    using CommandRegistration = void (*)();
    static void SetCommandRegistration(CommandRegistration pfnRegister) { ms_pfnRegisterCommands = pfnRegister; }
    ~CAppGuildCandidateSystem() override;

    // Asks for the list (17, 88) unless it was asked for or loaded since the last clear.
    void RequestCandidateList();
    // The character data's applicant list: u8 count at +4, 64-byte records from +5; the list is replaced. A count
    // running past the payload takes nothing (false).
    bool LoadCandidateList(const char* pMsg, std::uint32_t uiLength);
    // Appends an applicant whose id is not listed yet.
    void AddCandidate(const CAppGuildCandidate& kCandidate);
    // The first applicant with the id leaves; the shown introduction is cleared when it was this applicant's.
    void RemoveCandidate(std::uint32_t uiID);
    void ClearCandidates();
    void RefreshCandidateList();

    CAppGuildCandidate* FindCandidate(std::uint32_t uiID) const;
    CAppGuildCandidate* GetCandidateAt(std::int32_t iIndex) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_kCandidates.size()); }
    // Asks for the self-introduction of the applicant at the row (27, 47).
    void RequestCandidateInfo(std::int32_t iRow);
    // The guild window's introduction text shows the applicant's text (-1: none).
    void SetCandidateInfo(std::int32_t iID, const std::string& kText);
    std::int32_t GetInfoID() const { return m_iInfoID; }
    bool IsListRequested() const { return m_bListState; }

private:
    CAppGuildCandidateSystem();

    static inline CommandRegistration ms_pfnRegisterCommands = nullptr;

    std::vector<std::unique_ptr<CAppGuildCandidate>> m_kCandidates;
    bool m_bListState = false;
    std::int32_t m_iInfoID = -1;
    CAppDataItemSet m_kItems;
    CAppStructListData* m_pkList = nullptr;
};
