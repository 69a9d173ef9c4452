// CAppClientShipWorldLinks: the client's answers to what the ships read of the world (CAppShipWorldServices): the
// game options, the stage manager's world type and current state, the avatar's place, the frame timer's clock,
// the sea scene's ship-gun names, the NPC job titles of the string table, and the ship skills from the skill-action
// rows and the skill visual table. Installed with the other ship links (CAppClientShipLinks). Main thread.
#pragma once

#include "CAppShipWorldServices.h"

class CAppClientShipWorldLinks : public CAppShipWorldServices
{
public:
    bool IsCameraShakeOn() override;
    // The game options' distance (10000 without the options).
    float GetProjectileEffectDistance() override;
    bool IsAutoAcquisitionOn() override;
    int32_t GetWorldType() override;
    bool IsStageState(int32_t iState) override;
    bool GetAvatarPosition(NiVector3& kPosition) override;
    float GetTime() override;
    // Not built yet: false (the ships show a skill's fire and hits without its table entry).
    bool GetShipSkill(int32_t iKind, uint16_t usSkill, CAppShipSkill& kOut) override;
    bool GetShipGunKeys(char cClass, const char* apcOut[4]) override;
    // An NPC job's title from the string table (the key itself when the table has no text).
    const char* GetClassTitle(int32_t iClass) override;
};
