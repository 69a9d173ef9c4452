// CAppClientSkillRequestLinks: the client's answers to what the skills ask of the action request gate's skill requests
// (act family 4, 10, 11, 12, 14) and its pending act, and the combat reservation (CAppSkillRequestServices): the action
// request gate and the combat reservation of the object links. Installed with the other skill links
// (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillRequestServices.h"

class CAppClientSkillRequestLinks : public CAppSkillRequestServices
{
public:
    bool RequestCast(int32_t iActType, uint8_t ucSlot, const CAppObjectBase* pkTarget, float fX, float fY,
                     float fZ) override;
    bool RequestTargetSkill(int32_t iActType, uint32_t uiSecondID, uint32_t uiTargetID, float fX, float fY, float fZ,
                            const std::vector<uint8_t>& kBullets, uint8_t ucSlot) override;
    bool RequestGroundSkill(int32_t iActType, float fX, float fY, float fZ, const std::vector<uint8_t>& kBullets,
                            uint8_t ucSlot) override;
    bool RequestNavalPosition(float fX, float fY, float fZ, int32_t iActType, int32_t iWeapon,
                              const std::vector<uint8_t>& kShells, uint8_t ucSlot) override;
    bool RequestNavalSkill(int32_t iActType, uint8_t ucSlot, int32_t iMode, uint32_t uiTargetID) override;
    bool IsActPending() override;
    void ClearActPending() override;
    void ClearReservation() override;
};
