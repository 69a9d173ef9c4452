// CAppShipWorldServices: what the ships read of the world around them: the game options (camera shake,
// projectile effect distance, automatic acquisition at sea), the stage (world type, current state), the local
// player's avatar, the clock, and the tables (ship skills, the sea scene's ship-gun names, NPC job titles).
// Every operation is pure: the client answers them with its ship world link; tests and tools install their own
// (CAppShipServices.h). Main thread.
#pragma once

#include <cstdint>

class NiVector3;

// What a ship skill (special weapon or multi-hit skill) shows: its hits and their total time, and the effect and
// sound names of its fire, cast, projectile and hit.
struct CAppShipSkill
{
    int32_t m_iHitCount = 1;
    int32_t m_iTotalMs = 0;
    const char* m_pcFireEffect = "";
    const char* m_pcFireSound = "";
    const char* m_pcCastEffect = "";
    const char* m_pcCastSound = "";
    const char* m_pcProjectile = "";
    const char* m_pcHitNode = "";
    const char* m_pcHitEffect = "";
    const char* m_pcHitSound = "";
};

class CAppShipWorldServices
{
public:
    virtual ~CAppShipWorldServices() = default;

    virtual bool IsCameraShakeOn() = 0;
    virtual float GetProjectileEffectDistance() = 0;
    // The options' automatic acquisition at sea.
    virtual bool IsAutoAcquisitionOn() = 0;
    // GetWorldType's sea and sea tutorial.
    static constexpr int32_t SEA_WORLD = 2;
    static constexpr int32_t SEA_TUTORIAL_WORLD = 5;
    virtual int32_t GetWorldType() = 0;
    // The current stage's state id is this one.
    virtual bool IsStageState(int32_t iState) = 0;
    // The local player's avatar's place; false without an avatar.
    virtual bool GetAvatarPosition(NiVector3& kPosition) = 0;
    virtual float GetTime() = 0;
    // The ship skill of (kind, skill index); false when the tables have none.
    virtual bool GetShipSkill(int32_t iKind, uint16_t usSkill, CAppShipSkill& kOut) = 0;
    // The ship-gun texts of the sea scene for a size class letter: FIRE_EFFECT_x, FIRE_SOUND_x, DAMAGE_EFFECT_x,
    // DAMAGE_SOUND_x; false for another letter.
    virtual bool GetShipGunKeys(char cClass, const char* apcOut[4]) = 0;
    // An NPC job's title; null without one.
    virtual const char* GetClassTitle(int32_t iClass) = 0;
};
