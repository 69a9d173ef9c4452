// CAppAreaNavigator: walks the local player automatically to a target in another map. StartNavigation finds the
// cheapest chain of maps from the current map to the target's map over the navigation table's 26 x 26 travel
// costs and starts the first leg; each leg walks the avatar to the portal leading to the next map of the chain
// (to the harbour master when the island changes), and in the target's own map to the target itself. The town idle
// state calls NextLeg again when a new map is entered while the navigation is active.
//
// The cost matrix is copied once from the table's rows 0..25 at construction. Costs of 10000 or more, and sums
// reaching 10000, count as no connection. Missing rows end the navigation (the first leg tells the player why).
// An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include "AppSingletonBase.h"

#include <cstdint>
#include <string>

struct CAppMapNaviRecord;
class CAppMapInfo;

class CAppAreaNavigator : public AppSingletonBase<CAppAreaNavigator>
{
public:
    static constexpr std::int32_t AREA_COUNT = 26;
    static constexpr std::int32_t NO_CONNECTION = 10000;

    // Where the navigation table's rows come from, by row position (null: the data-table manager's table).
    using RowSource = const CAppMapNaviRecord* (*)(std::uint16_t usPos);
    static void SetRowSource(RowSource pfnSource);

    // What the navigator walks to: a map code and a position in that map.
    struct Target
    {
        std::string m_kMapCode;
        float m_fX = 0.0f;
        float m_fY = 0.0f;
    };

    CAppAreaNavigator();
    ~CAppAreaNavigator() override;
    static CAppAreaNavigator* GetInstance();

    // Computes the route to the target (copied) and starts the first leg.
    void StartNavigation(const Target& kTarget);
    // The next leg: towards the next map of the route, or to the target in its own map.
    void NextLeg();
    void Reset();
    bool IsActive() const { return m_bActive; }

    // Read-back: the route (target first, start last), the current route position and the cost matrix.
    std::int32_t GetRouteEntry(std::int32_t i) const { return i >= 0 && i < AREA_COUNT ? m_aiRoute[i] : -1; }
    std::int32_t GetRoutePosition() const { return m_iRoutePos; }
    std::int32_t GetCost(std::int32_t iFrom, std::int32_t iTo) const { return m_aaiCost[iFrom][iTo]; }
    std::int32_t GetDistance(std::int32_t i) const { return m_aiDistance[i]; }

private:
    static const CAppMapNaviRecord* Row(std::int32_t iPos);
    // The row of a map code (compared without regard to case) among rows 0..25 whose index is 0..25.
    static const CAppMapNaviRecord* FindRow(const char* pcCode);
    void ComputeRoute(std::int32_t iStart, std::int32_t iTarget);
    void MoveTo(float fX, float fY);
    void GiveUp(const char* pcKey);

    std::int32_t m_aaiCost[AREA_COUNT][AREA_COUNT] = {};
    std::int32_t m_iStart = -1;
    std::int32_t m_iTarget = -1;
    std::int32_t m_aiVisited[AREA_COUNT] = {};
    std::int32_t m_aiDistance[AREA_COUNT] = {};
    std::int32_t m_aiPredecessor[AREA_COUNT] = {};
    std::int32_t m_aiRoute[AREA_COUNT] = {};
    std::int32_t m_iRoutePos = 0;
    bool m_bActive = false;
    bool m_bHasTarget = false;
    Target m_kTarget;
    std::string m_kTargetCode;
};
