// CGWRequestUI (key 1): the entry request: the territory's limits and the guild members of the player's group
// value (online, grade 1 or above) as rows to select, at most 24; the enter command sends the selection.
#pragma once

#include <map>
#include <vector>

#include "CAppGuildMember.h"
#include "CUIBase.h"

class CGWRequestUI : public CUIBase
{
public:
    static constexpr std::size_t MAX_SELECTED = 24;

    CGWRequestUI();

    void Update(float, float) override {}
    void Reset() override;
    const char* GetFormID() const override { return "UID_GW_REQUEST_FORM"; }
    const char* GetLayoutFileName() const override { return "GW_Request.xml"; }

    // Title, limits, time limit in minutes, the guild's members and the player's own name; refreshed.
    void Set(const std::string& kTitle, std::uint32_t uiMin, std::uint32_t uiMax, std::uint32_t uiMinutes,
             const std::vector<CAppGuildMember>& kMembers, const std::string& kOwnName);
    void Refresh();
    // Toggles the row's member in the selection (a 25th is refused); false when the row has no member.
    bool SelectRow(std::size_t uiRow);

    std::vector<std::uint32_t> GetSelectedIDs() const;
    std::size_t GetRowCount() const { return m_kShown.size(); }
    bool IsRowSelected(std::size_t uiRow) const { return uiRow < m_kFlags.size() && m_kFlags[uiRow]; }
    std::uint32_t GetLoggedIn() const { return m_uiLoggedIn; }

private:
    std::string m_kTitle;
    std::uint32_t m_uiMin = 0;
    std::uint32_t m_uiMax = 0;
    std::uint32_t m_uiMinutes = 0;
    std::vector<CAppGuildMember> m_kMembers;
    std::string m_kOwnName;
    std::vector<CAppGuildMember> m_kShown;
    std::vector<bool> m_kFlags;
    std::map<std::string, std::uint32_t> m_kSelected;
    std::uint32_t m_uiLoggedIn = 0;
};
