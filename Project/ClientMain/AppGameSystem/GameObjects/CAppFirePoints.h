// CAppFirePoints: the four fire points of an actor model, the nodes named "fire1" to "fire4" below it (null when
// absent), where projectiles and weapon trails start. One per callback actor, made on first use; Find looks the
// nodes up again after a weapon model changes. Not owning: the nodes belong to the model. Main thread.
#pragma once

#include <cstdint>

class NiAVObject;

class CAppFirePoints
{
public:
    static constexpr int32_t COUNT = 4;

    void Find(NiAVObject* pkModel);
    NiAVObject* GetPoint(int32_t iIndex) const { return iIndex >= 0 && iIndex < COUNT ? m_apkPoints[iIndex] : nullptr; }
    // Weapon trails come with the attack events; until then a trail starts nothing.
    void CreateTrail(const char* /*pcDescription*/, uint32_t /*uiOwnerID*/, float /*fDuration*/) {}
    void StopTrail() {}

private:
    NiAVObject* m_apkPoints[COUNT] = {};
};
