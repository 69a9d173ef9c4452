// ObjectCommandTarget: the face of the world-object operations that the commands drive and that the game object
// and ship systems do not offer themselves: the avatar's busy test before it sits down, the user ship control's
// follow mode, and the push-back of a character or ship after a hit. The commands reach the object registry, the
// actor manager and the objects' own operations directly; only what those lack comes through here.
//
// The client installs its link at start-up; tests install a recording double. Without an installed target
// nothing moves and the avatar counts as busy. Main thread, and the loader thread under the global lock for the
// commands posted there (PushBackAfterDamage).
#pragma once

#include <cstdint>

class CAppActorBase;
class CAppObjectBase;
class NiVector3;

class ObjectCommandTarget
{
public:
    virtual ~ObjectCommandTarget() = default;

    static ObjectCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(ObjectCommandTarget* pkTarget);

    // Whether one of the avatar's blocking states or its busy action keeps it from sitting down.
    virtual bool IsAvatarBusy(const CAppActorBase& kAvatar) = 0;
    // The user ship control takes up the avatar ship's follow target (its follow mode and display).
    virtual void UpdateShipFollow() = 0;
    // A character or ship is pushed back after a hit by the server's two values and two points; the avatar ship
    // also remembers that it was pushed.
    virtual void PushBackAfterDamage(CAppObjectBase& kObject, std::int32_t iValue1, std::int32_t iValue2,
                                     const NiVector3& kPoint1, const NiVector3& kPoint2) = 0;

    // Duel and party battle (family 25): a player's duel stance on or off, and the winner's (bWon) or loser's
    // pose a player character or ship takes at the end of a fight.
    virtual void SetDuelStance(CAppActorBase& kActor, bool bOn) = 0;
    virtual void PlayDuelEndPose(CAppActorBase& kActor, bool bWon) = 0;
};
