// CAppSkillRequestServices: what the skill lists, the skill-use checker and the skill windows ask of the action request
// gate's skill requests (act family 4, 10, 11, 12, 14) and its pending act, and the combat reservation. Every operation
// is pure: the client answers them with its skill request link (CAppClientSkillRequestLinks), installed with the other
// skill links at start-up; its start-up check names the topic when it is missing (GetMissingSkillServices). While
// nothing is installed (a library's own test, a tool) a neutral stand-in answers and says so once in the debug log;
// tests derive their doubles from CAppSkillRequestServicesStub of the login test support. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CAppObjectBase;

class CAppSkillRequestServices
{
public:
    // "No position": FLT_MAX in all three coordinates.
    static const float NO_POSITION;

    virtual ~CAppSkillRequestServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillRequestServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillRequestServices* pkServices);
    static bool IsInstalled();

    virtual bool RequestCast(int32_t iActType, uint8_t ucSlot, const CAppObjectBase* pkTarget, float fX, float fY,
                             float fZ) = 0;
    virtual bool RequestTargetSkill(int32_t iActType, uint32_t uiSecondID, uint32_t uiTargetID, float fX, float fY,
                                    float fZ, const std::vector<uint8_t>& kBullets, uint8_t ucSlot) = 0;
    virtual bool RequestGroundSkill(int32_t iActType, float fX, float fY, float fZ,
                                    const std::vector<uint8_t>& kBullets, uint8_t ucSlot) = 0;
    virtual bool RequestNavalPosition(float fX, float fY, float fZ, int32_t iActType, int32_t iWeapon,
                                      const std::vector<uint8_t>& kShells, uint8_t ucSlot) = 0;
    virtual bool RequestNavalSkill(int32_t iActType, uint8_t ucSlot, int32_t iMode, uint32_t uiTargetID) = 0;
    // An act request pending at the gate, and its clearing.
    virtual bool IsActPending() = 0;
    virtual void ClearActPending() = 0;
    // The combat reservation cleared.
    virtual void ClearReservation() = 0;
};
