// CAppSteeringFan: the green ring sector that shows a click-steering turn. From radius 200 to 2000 around the
// ship, it spans from the bow towards the clicked direction in 0.1 rad steps and shrinks as the ship turns; it
// pulses in alpha. The user ship control owns it and hangs its shape under the battle-mode root while a click
// steer is under way. Main thread only.
#pragma once

#include <cstdint>

#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppShipBase;
class NiNode;
class NiTriShape;
class NiTriShapeDynamicData;

class CAppSteeringFan
{
public:
    static constexpr int32_t MAX_VERTICES = 300;
    static constexpr float INNER_RADIUS = 200.0f;
    static constexpr float OUTER_RADIUS = 2000.0f;
    static constexpr float ANGLE_STEP = 0.1f;

    explicit CAppSteeringFan(CAppShipBase* pkShip);
    ~CAppSteeringFan();
    CAppSteeringFan(const CAppSteeringFan&) = delete;
    CAppSteeringFan& operator=(const CAppSteeringFan&) = delete;

    void SetDirection(const NiVector3& kDirection) { m_kDirection = kDirection; }
    const NiVector3& GetDirection() const { return m_kDirection; }
    NiTriShape* GetShape() const { return m_spShape; }
    NiTriShapeDynamicData* GetData() const { return m_spData; }
    bool IsAttached() const { return m_bAttached; }
    // Hangs the shape under the node (no-op when already attached or without a node).
    void Attach(NiNode* pkRoot);
    // Takes the shape off its parent.
    void Detach();
    // Rebuilds the sector for the ship's present heading; detaches it when the click lies straight ahead or the
    // turn is too small to draw (3 vertices or fewer).
    void Update(float fDeltaTime);

    // The pulse counter shared by every fan (tests start it from a known value).
    static void SetPulse(int8_t cPulse) { ms_cPulse = cPulse; }

private:
    CAppShipBase* m_pkShip;
    NiRefPtr<NiTriShapeDynamicData> m_spData;
    NiRefPtr<NiTriShape> m_spShape;
    NiVector3 m_kDirection{0.0f, 0.0f, 0.0f};
    bool m_bAttached = false;
    static inline int8_t ms_cPulse = 0;
};
