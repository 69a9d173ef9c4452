// CAppAttackEventTarget: one target of an attack event: where the projectile starts, the actor (id and hit node)
// or the position it flies to, and the attack results it carries (owned until handed to the projectile). A target
// carries at most MAX_RESULTS results; more are dropped. Main thread.
#pragma once

#include <cstdint>

class CAppAttackResult;
class NiAVObject;

class CAppAttackEventTarget
{
public:
    static constexpr int32_t MAX_RESULTS = 60;

    CAppAttackEventTarget() = default;
    ~CAppAttackEventTarget();
    CAppAttackEventTarget(const CAppAttackEventTarget&) = delete;
    CAppAttackEventTarget& operator=(const CAppAttackEventTarget&) = delete;

    // Id -1, no nodes, no results (results still held are deleted).
    void Reset();
    void SetPositionTarget(NiAVObject* pkStart, float fX, float fY, float fZ);
    void SetActorTarget(NiAVObject* pkStart, int32_t iTargetID, NiAVObject* pkHit);
    void GetPositionTarget(NiAVObject*& pkStart, float afPosition[3]) const;
    void GetActorTarget(NiAVObject*& pkStart, int32_t& iTargetID, NiAVObject*& pkHit) const;
    int32_t GetResultCount() const { return m_iResultCount; }
    CAppAttackResult* GetResult(int32_t iIndex) const
    {
        return iIndex >= 0 && iIndex < m_iResultCount && iIndex < MAX_RESULTS ? m_apkResults[iIndex] : nullptr;
    }
    // Takes ownership; the new result count. A result beyond MAX_RESULTS is deleted unshown.
    int32_t AddResult(CAppAttackResult* pkResult);
    // Hands every result to the caller (the target keeps none).
    int32_t TakeResults(CAppAttackResult* apkOut[MAX_RESULTS]);

private:
    int32_t m_iTargetID = -1;
    NiAVObject* m_pkStart = nullptr;
    NiAVObject* m_pkHit = nullptr;
    float m_afPosition[3] = {};
    int32_t m_iResultCount = 0;
    CAppAttackResult* m_apkResults[MAX_RESULTS] = {};
};
