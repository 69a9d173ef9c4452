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
    // A trail further than this from the camera is not made (world units).
    static constexpr float LAND_TRAIL_DISTANCE = 3000.0f;
    static constexpr float SEA_TRAIL_DISTANCE = 10000.0f;

    // A weapon trail's look: the first ribbon's shader, texture and base map, then the second ribbon's (an empty
    // second shader: one ribbon).
    struct TrailDescription
    {
        const char* m_apcNames[6] = {};
    };

    void Find(NiAVObject* pkModel);
    void Clear();
    NiAVObject* GetPoint(int32_t iIndex) const { return iIndex >= 0 && iIndex < COUNT ? m_apkPoints[iIndex] : nullptr; }
    // Starts a weapon trail (the effect manager owns it; it ends by its duration): "fire1"-"fire2", and with
    // "fire3" and "fire4" a second ribbon. Nothing without "fire1" and "fire2", without a camera, or when "fire1"
    // is further from the camera than the world's trail distance. True when a trail was handed to the manager.
    bool CreateTrail(const TrailDescription& kDescription, uint32_t uiOwnerID, float fDuration);
    // The trail ends by its duration; nothing to stop.
    void StopTrail() {}

private:
    NiAVObject* m_apkPoints[COUNT] = {};
};
