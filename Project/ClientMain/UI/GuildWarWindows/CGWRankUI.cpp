/*
 * Shows a guild ranking in the order the list arrives, without sorting it. The first entry fills
 * the separate first-place items, the next nine fill the rows for ranks 2 to 10, and later entries
 * are not shown. SetRanking and Reset change the stored list and call Refresh, which builds
 * m_akRows and the first-place values and then copies them into the data items.
 */
#include "CGWRankUI.h"

#include <cstdio>

#include "CAppStructData.h"
#include "UIObjectBase.h"

namespace
{
// Pads the number to three digits: 7 gives "emb007". The buffer holds even the longest 32-bit
// value with its sign.
std::string GWRankIcon(std::int32_t iNumber)
{
    char acCode[16];
    std::snprintf(acCode, sizeof(acCode), "emb%03d", iNumber);
    return acCode;
}
} // namespace

CGWRankUI::CGWRankUI() : CUIBase(7)
{
    m_kItems.Add("DID_GW_RANK_1ST_GUILD_NAME", eSTRING, "");
    m_kItems.Add("DID_GW_RANK_1ST_GUILD_POINT", eUINT);
    if (auto* pkList = static_cast<CAppStructListData*>(m_kItems.Add("DID_GW_RANK_RANKING_LIST", eSTRUCTLIST)))
    {
        // The order of these types fixes the column numbers Refresh writes: 0 rank, 1 icon, 2
        // name, 3 points. Change both together.
        auto* pkLayout = new CAppStructLayout;
        for (nsDataType eType : {eUINT, eICON, eSTRING, eUINT})
            pkLayout->AddMember(eType);
        pkList->SetLayout(pkLayout);
        // The nine rows are made once here; Refresh overwrites them in place and never adds or
        // removes one.
        for (int i = 0; i < 9; ++i)
            pkList->AddStruct();
    }
    CenterForm();
    Refresh();
}

void CGWRankUI::SetRanking(const std::vector<CGWRankEntry>& kList)
{
    m_kList = kList;
    Refresh();
}

void CGWRankUI::Refresh()
{
    m_kFirstName.clear();
    m_uiFirstPoints = 0;
    UIObjectBase* pkEmblem = FindControl("UID_GW_RANK_1ST_GUILD_EMBLEM");
    if (pkEmblem)
        pkEmblem->SetShow(false);
    // Every row goes back to its defaults first, so a shorter list leaves nothing of the former
    // one. Row 0 holds rank 2 and row 8 rank 10.
    for (std::size_t i = 0; i < 9; ++i)
        m_akRows[i] = Row{static_cast<std::uint32_t>(i + 2), GWRankIcon(0), false, "", 0};
    if (!m_kList.empty())
    {
        m_kFirstName = m_kList[0].m_kGuildName;
        m_uiFirstPoints = m_kList[0].m_uiPoints;
        if (pkEmblem && EmblemNumber(m_kList[0].m_uiEmblem) >= 0)
            pkEmblem->SetShow(true);
        // List entry i goes to row i - 1, since entry 0 is the first place: entry 3, the fourth
        // guild, lands in row 2, whose rank is 4.
        for (std::size_t i = 1; i < m_kList.size() && i < 10; ++i)
        {
            Row& kRow = m_akRows[i - 1];
            const std::int32_t iNumber = EmblemNumber(m_kList[i].m_uiEmblem);
            // A negative emblem number means no icon is shown; the name then falls back to
            // "emb000" and the flag hides it.
            kRow.m_kIcon = GWRankIcon(iNumber >= 0 ? iNumber : 0);
            kRow.m_bIconShown = iNumber >= 0;
            kRow.m_kName = m_kList[i].m_kGuildName;
            kRow.m_uiPoints = m_kList[i].m_uiPoints;
        }
    }
    m_kItems.SetText("DID_GW_RANK_1ST_GUILD_NAME", m_kFirstName.c_str());
    m_kItems.SetUInt("DID_GW_RANK_1ST_GUILD_POINT", m_uiFirstPoints);
    if (auto* pkList = static_cast<CAppStructListData*>(m_kItems.Find("DID_GW_RANK_RANKING_LIST")))
    {
        for (std::uint32_t i = 0; i < 9 && i < pkList->GetCount(); ++i)
        {
            CAppStructData* pkRow = pkList->GetAt(i);
            pkRow->SetUInt(0, m_akRows[i].m_uiRank);
            pkRow->SetIcon(1, m_akRows[i].m_kIcon.c_str(), 0, nullptr, 0.0f, 0.0f, m_akRows[i].m_bIconShown);
            pkRow->SetString(2, m_akRows[i].m_kName.c_str());
            pkRow->SetUInt(3, m_akRows[i].m_uiPoints);
        }
        pkList->Notify(0, 0, nullptr);
    }
}

void CGWRankUI::Reset()
{
    m_kList.clear();
    Refresh();
}
