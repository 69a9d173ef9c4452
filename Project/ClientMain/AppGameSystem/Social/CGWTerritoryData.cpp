/*
 * Holds the fixed text keys of the territories and the records that other code reads and changes
 * through pointers. Create makes the object or resets the present one, and Initialize fills in the
 * texts, which the constructor alone does not do. The getters return null for an index out of
 * range, and AcceptTaxRate relies on GetOwner for that check.
 */
#include "CGWTerritoryData.h"

namespace
{
// The index is the territory number in all three tables, so their order must match. Spellings
// differ between the tables, so one key cannot be built from another.
const char* const GW_NAME_KEYS[CGWTerritoryData::TERRITORY_COUNT] = {"GW_SYSTEM_ROXBURY", "GW_SYSTEM_CASTLEHALL",
                                                                     "GW_SYSTEM_GLOSTERN", "GW_SYSTEM_CHERRYTOWN"};
const char* const GW_REQUEST_KEYS[CGWTerritoryData::TERRITORY_COUNT] = {
    "GW_SYSTEM_ROXBURYREQ", "GW_SYSTEM_CASTLEHALLREQ", "GW_SYSTEM_GLOSTERNREQ", "GW_SYSTEM_CHERRYTOWNREQ"};
const char* const GW_HARBOUR_KEYS[CGWTerritoryData::TERRITORY_COUNT] = {"GW_ROXBERY_HARBOR", "GW_CASTLEHALL_HARBOR",
                                                                        "GW_GLOSTON_HARBOR", "GW_CHERRYTOWN_HARBOR"};
constexpr std::int32_t GW_GRADE_MASTER = 5;
} // namespace

CGWTerritoryData::CGWTerritoryData()
{
    ms_pkInstance = this;
}

CGWTerritoryData::~CGWTerritoryData() = default;

CGWTerritoryData* CGWTerritoryData::Create()
{
    // The constructor sets ms_pkInstance, which is why the result of new is not kept and the
    // pointer is valid below.
    if (ms_pkInstance)
        ms_pkInstance->Reset();
    else
        new CGWTerritoryData;
    ms_pkInstance->Initialize();
    return ms_pkInstance;
}

void CGWTerritoryData::Initialize()
{
    for (std::uint32_t i = 0; i < TERRITORY_COUNT; ++i)
    {
        m_akTerritories[i].m_kNameKey = GW_NAME_KEYS[i];
        m_akTerritories[i].m_kRequestKey = GW_REQUEST_KEYS[i];
        m_akTerritories[i].m_kMapImage = "GW_infomap.png";
    }
    ResetReservation();
    for (CGWSideRecord& kSide : m_akSides)
        kSide = CGWSideRecord();
}

void CGWTerritoryData::Reset()
{
    Initialize();
}

void CGWTerritoryData::ResetReservation()
{
    // The 4 here and the side 2 below lie just past the valid indexes, so GetTerritory and GetSide
    // return null for them.
    m_kReservation.m_uiTerritory = NO_TERRITORY;
    m_kReservation.m_uiSide = 2;
    m_kReservation.m_fStartWait = 0.0f;
    m_kReservation.m_fBattleLength = 0.0f;
    m_kReservation.m_fAfterLength = 0.0f;
    m_kReservation.m_uiState = 2;
    m_kReservation.m_sHour = 0;
    m_kReservation.m_sMinute = 0;
}

CGWTerritoryRecord* CGWTerritoryData::GetTerritory(std::uint32_t uiTerritory)
{
    return uiTerritory < TERRITORY_COUNT ? &m_akTerritories[uiTerritory] : nullptr;
}

CGWOwnerRecord* CGWTerritoryData::GetOwner(std::uint32_t uiTerritory)
{
    return uiTerritory < TERRITORY_COUNT ? &m_akOwners[uiTerritory] : nullptr;
}

std::vector<CGWRankEntry>* CGWTerritoryData::GetRanking(std::uint32_t uiTerritory)
{
    return uiTerritory < TERRITORY_COUNT ? &m_akRankings[uiTerritory] : nullptr;
}

CGWSideRecord* CGWTerritoryData::GetSide(std::uint32_t uiSide)
{
    return uiSide < 2 ? &m_akSides[uiSide] : nullptr;
}

const char* CGWTerritoryData::GetHarbourKey(std::uint32_t uiTerritory)
{
    return uiTerritory < TERRITORY_COUNT ? GW_HARBOUR_KEYS[uiTerritory] : "";
}

CGWTerritoryData::eManageAccess CGWTerritoryData::CheckManageAccess(std::uint32_t uiTerritory,
                                                                    const std::string& kOwnGuild,
                                                                    std::int32_t iOwnGrade) const
{
    if (uiTerritory >= TERRITORY_COUNT)
        return eManageNoAuthority;
    const CGWOwnerRecord& kOwner = m_akOwners[uiTerritory];
    // Without this check a grade 5 player with no guild name would match an unowned territory, as
    // two empty names are equal.
    if (kOwner.m_kGuildName.empty() || kOwnGuild.empty())
        return eManageNoAuthority;
    // The grade is tested before the guild, so a lower grade in a foreign guild also gets
    // eManageNotTheLeader.
    if (iOwnGrade != GW_GRADE_MASTER)
        return eManageNotTheLeader;
    return kOwnGuild == kOwner.m_kGuildName ? eManageAllowed : eManageNoAuthority;
}

bool CGWTerritoryData::AcceptTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate)
{
    CGWOwnerRecord* pkOwner = GetOwner(uiTerritory);
    // The maximum itself is accepted; while it is still the default 0, only a rate of 0 passes. On
    // success m_uiNewTaxRate changes and m_uiTaxRate does not.
    if (!pkOwner || uiRate > pkOwner->m_uiMaxTaxRate)
        return false;
    pkOwner->m_uiNewTaxRate = uiRate;
    return true;
}
