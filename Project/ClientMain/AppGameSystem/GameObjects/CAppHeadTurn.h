// CAppHeadTurn: turns the head bone ("Bip01 Head") of a callback actor's model toward the movement direction:
// the direction kind (the local avatar's movement keys, 0 whenever the actor moves or stops) gives a target angle
// and the head turns toward it at TURN_RATE radians per second about its local x axis. Held by value in callback
// actors; the bone belongs to the model. Main thread.
#pragma once

#include <cstdint>

class NiAVObject;

class CAppHeadTurn
{
public:
    static constexpr float TURN_RATE = 10.0f;
    static constexpr int32_t INITIAL_KIND = 15;

    // The head bone of the model (null: nothing turns).
    void SetBone(NiAVObject* pkBone) { m_pkBone = pkBone; }
    // Kinds 0, 2, 6, 11, 14: straight; 1, 7, 12: -pi/4; 3: -60 degrees; 4, 10, 13: +pi/4; 9: +60 degrees; others
    // keep the target.
    void SetKind(int32_t iKind);
    // Backward movement (kinds 4 to 8).
    bool IsBackward() const { return m_iKind >= 4 && m_iKind <= 8; }
    void Update(float fTime, float fDelta);

    int32_t GetKind() const { return m_iKind; }
    float GetTargetAngle() const { return m_fTarget; }
    float GetAngle() const { return m_fAngle; }

private:
    NiAVObject* m_pkBone = nullptr;
    int32_t m_iKind = INITIAL_KIND;
    float m_fTarget = 0.0f;
    float m_fAngle = 0.0f;
};
