// CAppClientObjectCommandLinks: the client's answer to what the commands ask of the world objects
// (ObjectCommandTarget): the avatar's busy test from its own states, the skill controller and the action request
// gate; the follow mode of the ocean system's user ship control; the push-back after a hit as the knock-back
// entry of a character or the push record of a ship, which the next hit result plays. Installed while the UI
// managers exist. Main thread, and the loader thread under the global lock.
#pragma once

#include "ObjectCommandTarget.h"

class CAppClientObjectCommandLinks : public ObjectCommandTarget
{
public:
    bool IsAvatarBusy(const CAppActorBase& kAvatar) override;
    void UpdateShipFollow() override;
    void PushBackAfterDamage(CAppObjectBase& kObject, std::int32_t iValue1, std::int32_t iValue2,
                             const NiVector3& kPoint1, const NiVector3& kPoint2) override;
    // Duel and party battle (family 25): the duel stance and the end poses are stand-ins too.
    void SetDuelStance(CAppActorBase& kActor, bool bOn) override;
    void PlayDuelEndPose(CAppActorBase& kActor, bool bWon) override;
};
