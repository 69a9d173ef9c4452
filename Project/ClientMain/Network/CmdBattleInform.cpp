/*
 * Names the battle reports and, when one is run, passes it to the battle system.
 */
#include "CmdBattleInform.h"

#include "CAppBattleServices.h"

const char* CmdBattleInform::GetName(Kind eKind)
{
    // Indexed by Kind, so the order must follow the enum: eTvtFinishInform is 8 and picks the
    // ninth name. A new kind needs its name at the same position.
    static const char* const s_apcNames[eKindCount] = {
        "CmdWarDieInform",       "CmdWarFinishInform",    "CmdWarPvpAskInform",   "CmdWarPvpStartInform",
        "CmdWarPvpFinishInform", "CmdWarTvtAnswerInform", "CmdWarTvtStartInform", "CmdWarTvtMemberInform",
        "CmdTvtFinishInform",    "CmdTvtMemberOutInform", "CmdTvtRingOffInform",  "CmdTvtCountLiveMemberInform"};
    return eKind < eKindCount ? s_apcNames[eKind] : "";
}

const char* CmdBattleInform::GetName() const
{
    return GetName(m_eKind);
}

bool CmdBattleInform::AddMember(const CAppTvtMemberEntry& kEntry)
{
    if (m_kMembers.size() >= MAX_MEMBERS)
        return false;
    m_kMembers.push_back(kEntry);
    return true;
}

std::int32_t CmdBattleInform::Execute()
{
    // The fighter's death report changes nothing on its own; the battle system takes every other kind.
    if (m_eKind == eWarDieInform)
        return 0;
    // Without a battle system the report is dropped, and the result is still 0.
    if (CAppBattleServices* pkServices = CAppBattleServices::Get())
        pkServices->OnBattleInform(*this);
    return 0;
}
