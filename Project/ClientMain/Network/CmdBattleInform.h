// CmdBattleInform: the battle commands the duel and team battle family (25) builds from the server's reports: a
// fighter died, a duel or team battle started, was answered, lost a member, rang off or finished, the team's
// members and its count of living members. One class carries every kind (its name is the command's name) with the
// values of its message; running it hands them to the battle system (CAppBattleServices::OnBattleInform). Posted
// to lane 1 of the command queue, or run at once while the world is the sea, as its handler says. Not registered
// by name. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "CAppCommandBase.h"

// One team member entry of a team battle's member report (62 bytes on the wire).
struct CAppTvtMemberEntry
{
    std::uint8_t m_ucA = 0;
    std::uint8_t m_ucB = 0;
    std::uint16_t m_usC = 0;
    char m_acName[25] = {}; // the 24-byte field, always terminated
    std::uint16_t m_usD = 0;
    std::uint8_t m_ucE = 0;
    std::uint32_t m_uiF = 0;
};

class CmdBattleInform : public CAppCommandBase
{
    AppDeclareCommand(CmdBattleInform, CAppCommandBase)

        public : enum Kind : std::uint8_t
    {
        eWarDieInform,
        eWarFinishInform,
        eWarPvpAskInform,
        eWarPvpStartInform,
        eWarPvpFinishInform,
        eWarTvtAnswerInform,
        eWarTvtStartInform,
        eWarTvtMemberInform,
        eTvtFinishInform,
        eTvtMemberOutInform,
        eTvtRingOffInform,
        eTvtCountLiveMemberInform,
        eKindCount
    };
    static constexpr std::uint32_t VALUE_CNT = 10;
    static constexpr std::size_t MAX_MEMBERS = 6;

    CmdBattleInform() = default;
    explicit CmdBattleInform(Kind eKind) : m_eKind(eKind) {}

    Kind GetKind() const { return m_eKind; }
    // The command's name, e.g. "CmdWarPvpStartInform".
    const char* GetName() const;
    static const char* GetName(Kind eKind);

    // Integer values in message order; floats (positions, rates) in their own order.
    void SetValue(std::uint32_t uiIndex, std::uint32_t uiValue)
    {
        if (uiIndex < VALUE_CNT)
            m_auiValues[uiIndex] = uiValue;
    }
    std::uint32_t GetValue(std::uint32_t uiIndex) const { return uiIndex < VALUE_CNT ? m_auiValues[uiIndex] : 0; }
    void SetFloat(std::uint32_t uiIndex, float fValue)
    {
        if (uiIndex < 4)
            m_afFloats[uiIndex] = fValue;
    }
    float GetFloat(std::uint32_t uiIndex) const { return uiIndex < 4 ? m_afFloats[uiIndex] : 0.0f; }
    // Keeps at most MAX_MEMBERS entries; false for one more.
    bool AddMember(const CAppTvtMemberEntry& kEntry);
    const std::vector<CAppTvtMemberEntry>& GetMembers() const { return m_kMembers; }

    std::int32_t Execute() override;

private:
    Kind m_eKind = eWarDieInform;
    std::uint32_t m_auiValues[VALUE_CNT] = {};
    float m_afFloats[4] = {};
    std::vector<CAppTvtMemberEntry> m_kMembers;
};
