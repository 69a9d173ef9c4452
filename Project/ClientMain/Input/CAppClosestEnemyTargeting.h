// CAppClosestEnemyTargeting: the key that selects the nearest hostile actor as target; each further press selects
// the next one farther away within range (3000 on land, 10000 at sea), and after the farthest the cycle starts
// again at the nearest. CAppClosestEnemyQuery is the one search over the object registry.
//
// AppSingletonBase singleton created on first use and destroyed with the game singletons. Main thread only.
#pragma once

#include "AppSingletonBase.h"
#include "NiVector3.h"

#include <cstdint>

class CAppObjectBase;

class CAppClosestEnemyQuery
{
public:
    CAppClosestEnemyQuery(const NiVector3& kOrigin, float fMinDistance, float fRange);
    virtual ~CAppClosestEnemyQuery() = default;

    // The map type of the port war, where hostility is the camps' alone.
    static constexpr int32_t PORT_WAR_MAP_TYPE = 6;

    // Counts a hostile, living actor within range and keeps the nearest one beyond the minimum distance (at equal
    // distances the one met last). Always false, so that every object is seen.
    virtual bool Test(CAppObjectBase* pkObject);
    // The current map is the port war's.
    static bool IsPortWarMap();

    NiVector3 m_kOrigin;
    float m_fMinDistance;
    float m_fBestDistance = -1.0f;
    float m_fRange;
    int32_t m_iBestId = -1;
    int32_t m_iCount = 0;
};

class CAppClosestEnemyTargeting : public AppSingletonBase<CAppClosestEnemyTargeting>
{
public:
    static constexpr float LAND_RANGE = 3000.0f;
    static constexpr float SEA_RANGE = 10000.0f;

    static CAppClosestEnemyTargeting* GetInstance();

    // Selects the next enemy of the cycle; nothing without an avatar or an enemy in range.
    void SelectNext();
    // The next press starts at the nearest enemy again (after a kill).
    void ResetCycle() { m_fLastDistance = 0.0f; }

    float GetRange() const { return m_fRange; }
    int32_t GetLastTargetId() const { return m_iLastTargetId; }
    int32_t GetCandidateCount() const { return m_iCandidateCount; }

private:
    CAppClosestEnemyTargeting() = default;

    float m_fLastDistance = 0.0f;
    float m_fRange = LAND_RANGE;
    int32_t m_iLastTargetId = 0;
    int32_t m_iCandidateCount = 0;
};
