// CAppSkillVisualView: what the actor skill controller reads of a skill's visuals (the skill visual table's
// entries implement it): the cast and release animation of a weapon class with their text-key events, the weapon
// trail names and the projectile shot. The entries live as long as their table. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "CAppAttackEvent.h"

namespace AppTextKeyXml
{
class CAppTextKeyEventBinding;
}

// A skill's projectile shot: the nodes it flies between, how many projectiles share one result, and the event
// names. The texts belong to the visual.
struct CAppSkillShot
{
    const char* m_pcFireNode = nullptr;
    const char* m_pcHitNode = nullptr;
    int32_t m_iCount = 0;
    float m_fSpeed = 0.0f;
    int32_t m_iProjectileType = 0;
    bool m_bTracer = false;
    CAppAttackEvent::Names m_kNames;
};

// One cast or release event of a skill: an effect (type 0) or a sound (type 1) on the actor (target 0), on each of
// its act targets (1) or at its act position (2), at the named dummy node. The texts belong to the visual.
struct CAppSkillEffectEvent
{
    int32_t m_iType = 0;
    const char* m_pcName = nullptr;
    int32_t m_iTarget = 0;
    const char* m_pcDummy = nullptr;
    bool m_bLooping = false;
};

class CAppSkillVisualView
{
public:
    virtual ~CAppSkillVisualView() = default;
    // The cast (or release) animation of the weapon class: its sequence id, -1 without one; its text-key events
    // (null without them) in pkTextKeys.
    virtual int32_t FindMotion(bool bRelease, int32_t iWeaponClass,
                               const AppTextKeyXml::CAppTextKeyEventBinding*& pkTextKeys) const = 0;
    // The three names (texture, main shader, base map) of weapon trail entry 0 or 1; false without that entry.
    virtual bool GetTrailNames(int32_t iSlot, const char* apcNames[3]) const = 0;
    // The projectile shot; false without one.
    virtual bool GetShot(CAppSkillShot& kShot) const = 0;
    // The cast (or release) events in order; false past the last.
    virtual bool GetEffectEvent(bool bRelease, std::size_t uiIndex, CAppSkillEffectEvent& kEvent) const = 0;
};
