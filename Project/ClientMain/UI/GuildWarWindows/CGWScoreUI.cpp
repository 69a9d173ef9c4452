/*
 * Keeps the score window's data in arrays indexed by side (0 defence, 1 offence) and pushes all of
 * it to the UI from one place. Each setter stores its values and then calls Refresh, which
 * rewrites names, points, emblem visibility and base icons from the members. SetScores and
 * SetGuilds take the offence first while SetCapturedPoints takes the defence first, and the
 * compiler cannot notice two swapped numbers.
 */
#include "CGWScoreUI.h"

#include <algorithm>
#include <cstdio>

#include "CGWTerritoryData.h"
#include "UIForm.h"

namespace
{
// Index 0 is the defending guild, 1 the attacking guild.
const char* const GW_SCORE_NAME_ITEMS[2] = {"DID_GW_MAIN_DEFENCE_GUILD_NAME", "DID_GW_MAIN_OFFENCE_GUILD_NAME"};
const char* const GW_SCORE_POINT_ITEMS[2] = {"DID_GW_MAIN_DEFENCE_GUILD_POINT", "DID_GW_MAIN_OFFENCE_GUILD_POINT"};
const char* const GW_SCORE_EMBLEMS[2] = {"UID_DEFENCE_GUILD_EMBLEM", "UID_OFFENCE_GUILD_EMBLEM"};
// Formats filled with the icon number 1 to 5; the longest result, "UID_DEFENCE_BASE_5", has 18
// characters and fits Refresh's 32-byte buffer.
const char* const GW_SCORE_BASES[2] = {"UID_DEFENCE_BASE_%d", "UID_OFFENCE_BASE_%d"};

} // namespace

CGWScoreUI::CGWScoreUI() : CUIBase(3), m_auiEmblems{GW_NO_EMBLEM, GW_NO_EMBLEM}
{
    for (std::uint32_t uiSide = 0; uiSide < 2; ++uiSide)
    {
        m_kItems.Add(GW_SCORE_NAME_ITEMS[uiSide], eSTRING, "");
        m_kItems.Add(GW_SCORE_POINT_ITEMS[uiSide], eUINT);
    }
    if (UIForm* pkForm = FindForm())
        pkForm->SetPassThrough(true);
    // Comes after the Add calls because it writes to those items by name.
    Refresh();
}

void CGWScoreUI::Refresh()
{
    for (std::uint32_t uiSide = 0; uiSide < 2; ++uiSide)
    {
        if (UIObjectBase* pkEmblem = FindControl(GW_SCORE_EMBLEMS[uiSide]))
            pkEmblem->SetShow(EmblemNumber(m_auiEmblems[uiSide]) >= 0);
        m_kItems.SetText(GW_SCORE_NAME_ITEMS[uiSide], m_akNames[uiSide].c_str());
        m_kItems.SetUInt(GW_SCORE_POINT_ITEMS[uiSide], m_auiScores[uiSide]);
        // The cap keeps 5 - uiLit below from wrapping round: 6 captured points count as 5 and
        // light every icon, 2 points light icons 4 and 5.
        const std::uint32_t uiLit = std::min<std::uint32_t>(m_auiCaptured[uiSide], 5);
        for (std::uint32_t uiNumber = 1; uiNumber <= 5; ++uiNumber)
        {
            // n points light icons 5, 4, ... down to 6 - n.
            const bool bLit = uiNumber > 5 - uiLit;
            // Recorded before the control is looked up, so IsBaseLit also answers for an icon the
            // layout lacks.
            m_abLit[uiSide][uiNumber - 1] = bLit;
            char acName[32];
            std::snprintf(acName, sizeof(acName), GW_SCORE_BASES[uiSide], static_cast<int>(uiNumber));
            if (UIObjectBase* pkBase = FindControl(acName))
                pkBase->SetShow(bLit);
        }
    }
}

void CGWScoreUI::SetScores(std::uint32_t uiOffence, std::uint32_t uiDefence)
{
    m_auiScores[1] = uiOffence;
    m_auiScores[0] = uiDefence;
    Refresh();
}

void CGWScoreUI::GetScores(std::uint32_t& uiOffence, std::uint32_t& uiDefence) const
{
    uiOffence = m_auiScores[1];
    uiDefence = m_auiScores[0];
}

void CGWScoreUI::SetCapturedPoints(std::uint32_t uiDefence, std::uint32_t uiOffence)
{
    m_auiCaptured[0] = uiDefence;
    m_auiCaptured[1] = uiOffence;
    Refresh();
}

void CGWScoreUI::SetGuilds(const std::string& kOffence, std::uint32_t uiOffenceEmblem, const std::string& kDefence,
                           std::uint32_t uiDefenceEmblem)
{
    m_akNames[1] = kOffence;
    m_akNames[0] = kDefence;
    m_auiEmblems[1] = uiOffenceEmblem;
    m_auiEmblems[0] = uiDefenceEmblem;
    Refresh();
}

bool CGWScoreUI::IsBaseLit(std::uint32_t uiSide, std::uint32_t uiNumber) const
{
    return uiSide < 2 && uiNumber >= 1 && uiNumber <= 5 && m_abLit[uiSide][uiNumber - 1];
}

void CGWScoreUI::Reset()
{
    m_auiEmblems[0] = m_auiEmblems[1] = GW_NO_EMBLEM;
    m_akNames[0].clear();
    m_akNames[1].clear();
    m_auiScores[0] = m_auiScores[1] = 0;
    m_auiCaptured[0] = m_auiCaptured[1] = 0;
    Refresh();
}
