/*
 * Shows the outcome of a battle for both sides and counts down the wait that follows. ShowResult
 * resets the window, copies the result, ranks the members, picks out the player's entry and starts
 * the wait before it makes the window visible. Refresh writes all of this into items whose names
 * are built from the side, so one loop serves both guilds. Update then advances the wait on each
 * call and has ShowWait rewrite the clock about once a second. Sides are numbered in two ways:
 * records use 0 for attacking, while the own side uses 1 for it.
 */
#include "CGWResultUI.h"

#include <algorithm>

#include "CAppStructData.h"

namespace
{
// Item names by record side: 0 attacking (offence), 1 defending (defence).
const char* const GW_RESULT_SIDES[2] = {"OFFENCE", "DEFENCE"};

// Side 1 with "POINT" gives "DID_GW_RESULT_DEFENCE_POINT". The side indexes a table of two, so it
// must be 0 or 1. The constructor and Refresh both build names here, which keeps them equal.
std::string GWResultItem(std::uint32_t uiSide, const char* pcSuffix)
{
    return std::string("DID_GW_RESULT_") + GW_RESULT_SIDES[uiSide] + "_" + pcSuffix;
}

// The order must match akValues in Refresh, which pairs the two arrays by index.
const char* const GW_RESULT_OWN_ITEMS[] = {"MY_RANK", "MY_NAME", "MY_LAND_LV", "MY_SEA_LV", "MY_CLASS", "MY_POINT"};
} // namespace

CGWResultUI::CGWResultUI() : CUIBase(4)
{
    for (std::uint32_t uiSide = 0; uiSide < 2; ++uiSide)
    {
        m_kItems.Add(GWResultItem(uiSide, "RESULT").c_str(), eUINT);
        m_kItems.Add(GWResultItem(uiSide, "GUILD_NAME").c_str(), eSTRING, "");
        m_kItems.Add(GWResultItem(uiSide, "POINT").c_str(), eUINT);
        m_kItems.Add(GWResultItem(uiSide, "GET_GUILD_POINT").c_str(), eUINT);
        m_kItems.Add(GWResultItem(uiSide, "LIST_RANGE").c_str(), eUINT);
        if (auto* pkList =
                static_cast<CAppStructListData*>(m_kItems.Add(GWResultItem(uiSide, "LIST").c_str(), eSTRUCTLIST)))
        {
            auto* pkLayout = new CAppStructLayout;
            // Columns as Refresh fills them: rank, name, land level, slash, sea level, empty text,
            // points.
            for (nsDataType eType : {eUINT, eSTRING, eUINT, eSTRING, eUINT, eSTRING, eUINT})
                pkLayout->AddMember(eType);
            pkList->SetLayout(pkLayout);
        }
        for (const char* pcOwn : GW_RESULT_OWN_ITEMS)
            m_kItems.Add(GWResultItem(uiSide, pcOwn).c_str(), eSTRING, "");
    }
    m_kItems.Add("DID_GW_RESULT_WAIT_TIME_MIN", eSTRING, "00");
    m_kItems.Add("DID_GW_RESULT_WAIT_TIME_SEC", eSTRING, "00");
    CenterForm();
}

void CGWResultUI::ShowResult(const CGWBattleResult& kResult, std::uint32_t uiOwnSide, const std::string& kOwnName,
                             float fWaitTotal)
{
    // Clears the former own entry, which would otherwise remain when the name is not found below,
    // and the second counter, so the clock's first rewrite comes a full second later.
    Reset();
    m_kResult = kResult;
    for (std::vector<CGWResultMember>& kMembers : m_kResult.m_akMembers)
    {
        // Highest points first; equal points keep the message's order.
        std::stable_sort(kMembers.begin(), kMembers.end(),
                         [](const CGWResultMember& kA, const CGWResultMember& kB)
                         { return kA.m_ucPoints > kB.m_ucPoints; });
        // Ranks are plain positions, so equal points still get different ranks: points 3, 7, 3 are
        // sorted to 7, 3, 3 and ranked 1, 2, 3.
        for (std::size_t i = 0; i < kMembers.size(); ++i)
            kMembers[i].m_uiRank = static_cast<std::uint32_t>(i + 1);
    }
    // The search for the own entry has to follow the ranking, because m_kOwn is a copy and must
    // already carry its rank.
    m_uiOwnSide = uiOwnSide;
    // Own side 1 (attacking) is record side 0, own side 0 (defending) record side 1.
    if (uiOwnSide <= 1)
        for (const CGWResultMember& kMember : m_kResult.m_akMembers[1 - uiOwnSide])
            if (kMember.m_kName == kOwnName)
                m_kOwn = kMember;
    m_fWaitTotal = fWaitTotal;
    m_fWaitElapsed = 0.0f;
    m_fWaitRemaining = fWaitTotal;
    Refresh();
    SetVisible(true);
}

void CGWResultUI::Refresh()
{
    // The two codes mirror each other: result 0 gives the attackers 1 and the defenders 2, result
    // 1 the reverse, and any other value gives 0 for both.
    const std::uint32_t uiOffence = m_kResult.m_uiResult == 0 ? 1 : m_kResult.m_uiResult == 1 ? 2 : 0;
    const std::uint32_t uiDefence = m_kResult.m_uiResult == 0 ? 2 : m_kResult.m_uiResult == 1 ? 1 : 0;
    m_kItems.SetUInt(GWResultItem(0, "RESULT").c_str(), uiOffence);
    m_kItems.SetUInt(GWResultItem(1, "RESULT").c_str(), uiDefence);
    for (std::uint32_t uiSide = 0; uiSide < 2; ++uiSide)
    {
        m_kItems.SetText(GWResultItem(uiSide, "GUILD_NAME").c_str(), m_kResult.m_akGuild[uiSide].c_str());
        m_kItems.SetUInt(GWResultItem(uiSide, "POINT").c_str(), m_kResult.m_auiGuildPoints[uiSide]);
        m_kItems.SetUInt(GWResultItem(uiSide, "GET_GUILD_POINT").c_str(), m_kResult.m_auiGuildPoints[uiSide]);
        const std::vector<CGWResultMember>& kMembers = m_kResult.m_akMembers[uiSide];
        if (auto* pkList = static_cast<CAppStructListData*>(m_kItems.Find(GWResultItem(uiSide, "LIST").c_str())))
        {
            pkList->RemoveAll();
            for (const CGWResultMember& kMember : kMembers)
                if (CAppStructData* pkRow = pkList->AddStruct())
                {
                    pkRow->SetUInt(0, kMember.m_uiRank);
                    pkRow->SetString(1, kMember.m_kName.c_str());
                    pkRow->SetUInt(2, kMember.m_ucLandLevel);
                    pkRow->SetString(3, "/");
                    pkRow->SetUInt(4, kMember.m_ucSeaLevel);
                    pkRow->SetString(5, "");
                    pkRow->SetUInt(6, kMember.m_ucPoints);
                }
            pkList->Notify(0, 0, nullptr);
        }
        // Rows beyond ten: 14 members give 4, ten or fewer give 0, which also keeps the unsigned
        // subtraction from wrapping.
        m_kItems.SetRange(GWResultItem(uiSide, "LIST_RANGE").c_str(),
                          kMembers.size() > 10 ? static_cast<std::uint32_t>(kMembers.size() - 10) : 0);
        // The own entry goes to the own side's items; the other side's are cleared.
        const bool bOwn = m_uiOwnSide <= 1 && uiSide == 1 - m_uiOwnSide && !m_kOwn.m_kName.empty();
        // Class 21 is left blank even for the own entry; other classes are shown as their number.
        const std::string akValues[] = {bOwn ? std::to_string(m_kOwn.m_uiRank) : "",
                                        bOwn ? m_kOwn.m_kName : "",
                                        bOwn ? std::to_string(m_kOwn.m_ucLandLevel) : "",
                                        bOwn ? std::to_string(m_kOwn.m_ucSeaLevel) : "",
                                        bOwn && m_kOwn.m_ucClass != 21 ? std::to_string(m_kOwn.m_ucClass) : "",
                                        bOwn ? std::to_string(m_kOwn.m_ucPoints) : ""};
        for (std::size_t i = 0; i < std::size(GW_RESULT_OWN_ITEMS); ++i)
            m_kItems.SetText(GWResultItem(uiSide, GW_RESULT_OWN_ITEMS[i]).c_str(), akValues[i].c_str());
    }
    ShowWait();
}

// Fractions of a second are cut off: 125.9 seconds remaining show as 02 and 05. The clamp to zero
// comes before the cast, since converting a negative float to an unsigned type is undefined.
void CGWResultUI::ShowWait()
{
    const auto uiSeconds = static_cast<std::uint32_t>(std::max(m_fWaitRemaining, 0.0f));
    m_kMinutes = TwoDigits(uiSeconds / 60);
    m_kSeconds = TwoDigits(uiSeconds % 60);
    m_kItems.SetText("DID_GW_RESULT_WAIT_TIME_MIN", m_kMinutes.c_str());
    m_kItems.SetText("DID_GW_RESULT_WAIT_TIME_SEC", m_kSeconds.c_str());
}

void CGWResultUI::Update(float, float fDeltaTime)
{
    // The elapsed time does not yet include this frame, so the delta is subtracted separately. The
    // result stops at zero however long the window stays open.
    m_fWaitRemaining = std::max(m_fWaitTotal - m_fWaitElapsed - fDeltaTime, 0.0f);
    m_fWaitElapsed += fDeltaTime;
    m_fSecond += fDeltaTime;
    if (m_fSecond < 1.0f)
        return;
    // Dropping the excess does not make the clock drift, as the remaining time comes from
    // m_fWaitElapsed. With a wait of 60 and frames of 0.4 seconds, the third call reaches 1.2 and
    // shows 58, from 58.8 remaining.
    m_fSecond = 0.0f;
    ShowWait();
}

// Own side 2 stands for neither side, so Refresh clears the own items of both. The zero wait sets
// the clock to 00 and 00. Visibility is not changed here.
void CGWResultUI::Reset()
{
    m_uiOwnSide = 2;
    m_kResult = CGWBattleResult();
    m_kOwn = CGWResultMember();
    m_fWaitTotal = m_fWaitElapsed = m_fWaitRemaining = m_fSecond = 0.0f;
    Refresh();
}
