// CGWTerritoryData: what the client knows about the four guild-war territories and the current battle: per
// territory its texts, entry limits and conquering guild, its owner and tax, its ranking list; the reservation
// block of the battle (territory, side, chosen members, portal names, phase lengths, wall, state, clock) and the
// two side records of the running battle. One object behind one pointer: the client's start-up list creates it,
// the log-out loading state resets it, the shut-down list deletes it. Territory indexes from messages are checked
// by the callers (0-3; 4 means none). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"

struct CGWTerritoryRecord
{
    std::string m_kNameKey;
    std::string m_kRequestKey;
    std::string m_kMapImage;
    std::uint32_t m_uiMinMembers = 0;
    std::uint32_t m_uiMaxMembers = 0;
    std::uint32_t m_uiTimeLimit = 0; // seconds
    std::string m_kConquerGuild;
};

// Emblem words: the tab in the low byte, the index in the high 16 bits; tab 255 and index -1 mean none.
constexpr std::uint32_t GW_NO_EMBLEM = 0xFFFF00FFu;

struct CGWOwnerRecord
{
    std::string m_kGuildName;
    std::uint32_t m_uiEmblem = GW_NO_EMBLEM;
    std::uint32_t m_uiTaxRate = 0;
    std::uint32_t m_uiNewTaxRate = 0;
    std::uint32_t m_uiMoney = 0;
    std::uint32_t m_uiMaxTaxRate = 0;
};

struct CGWRankEntry
{
    std::uint32_t m_uiValue = 0; // kept, not shown
    std::uint32_t m_uiEmblem = GW_NO_EMBLEM;
    std::string m_kGuildName;
    std::uint32_t m_uiPoints = 0;
};

struct CGWReservation
{
    std::uint32_t m_uiTerritory = 4;
    std::uint32_t m_uiSide = 2;
    std::vector<std::uint32_t> m_kMembers;
    std::string m_kBattleGroup;
    std::string m_kHomeGroup;
    std::string m_kBattlePortal;
    std::string m_kHomePortal;
    float m_fStartWait = 0.0f;
    float m_fBattleLength = 0.0f;
    float m_fAfterLength = 0.0f;
    float m_afWall[3] = {0.0f, 0.0f, 0.0f};
    std::uint32_t m_uiState = 2; // 2 none, 0 reserved, 1 called in
    std::int16_t m_sHour = 0;
    std::int16_t m_sMinute = 0;
};

struct CGWSideRecord
{
    std::string m_kGuildName;
    std::u16string m_kGuildNameUnits;
    std::uint32_t m_uiEmblem = GW_NO_EMBLEM;
    std::uint32_t m_uiCleared = 0;
    std::uint32_t m_uiCapturedPoints = 0;
};

class CGWTerritoryData : public AppSingletonBase<CGWTerritoryData>
{
public:
    static constexpr std::uint32_t TERRITORY_COUNT = 4;
    static constexpr std::uint32_t NO_TERRITORY = 4;
    static constexpr std::size_t RANKING_MAX = 10;

    CGWTerritoryData();
    ~CGWTerritoryData() override;
    // The object or null before the start-up list made it.
    static CGWTerritoryData* GetInstance() { return ms_pkInstance; }
    // The start-up list's slot: a present object is Reset then Initialized, else a new one is made.
    static CGWTerritoryData* Create();

    // Both set the territory texts and reset the reservation block and the side records; territory numbers,
    // owners and ranking lists keep their values.
    virtual void Initialize();
    virtual void Reset();

    // Null for an index outside 0-3.
    CGWTerritoryRecord* GetTerritory(std::uint32_t uiTerritory);
    CGWOwnerRecord* GetOwner(std::uint32_t uiTerritory);
    std::vector<CGWRankEntry>* GetRanking(std::uint32_t uiTerritory);
    // Side 0 the defending guild, 1 the attacking guild; null otherwise.
    CGWSideRecord* GetSide(std::uint32_t uiSide);
    CGWReservation& GetReservation() { return m_kReservation; }
    void ResetReservation();

    // The territory's harbour text key ("" outside 0-3).
    static const char* GetHarbourKey(std::uint32_t uiTerritory);

    // Tax management of the territory (the current town's): who may open the window.
    enum eManageAccess
    {
        eManageAllowed,
        eManageNoAuthority,  // no territory, no owner, no guild, or the leader of another guild
        eManageNotTheLeader, // a guild member who is not a guild leader
    };
    eManageAccess CheckManageAccess(std::uint32_t uiTerritory, const std::string& kOwnGuild,
                                    std::int32_t iOwnGrade) const;
    // A new rate is accepted when it is not above the maximum (the owner's new rate becomes it).
    bool AcceptTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate);

private:
    CGWTerritoryRecord m_akTerritories[TERRITORY_COUNT];
    CGWOwnerRecord m_akOwners[TERRITORY_COUNT];
    std::vector<CGWRankEntry> m_akRankings[TERRITORY_COUNT];
    CGWReservation m_kReservation;
    CGWSideRecord m_akSides[2];
};
