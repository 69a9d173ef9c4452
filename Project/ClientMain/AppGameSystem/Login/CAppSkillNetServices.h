// CAppSkillNetServices: what the skill lists, the skill-use checker and the skill windows ask of the skill messages the
// client sends: the level-up and reset of the parameter family, the cast cancel, toggle off and bonus-skill quiz of the
// act family, and the summoned pet's skill uses and forgetting. Every operation is pure: the client answers them with
// its skill net link (CAppClientSkillNetLinks), installed with the other skill links at start-up; its start-up check
// names the topic when it is missing (GetMissingSkillServices). While nothing is installed (a library's own test, a
// tool) a neutral stand-in answers and says so once in the debug log; tests derive their doubles from
// CAppSkillNetServicesStub of the login test support. Main thread only.
#pragma once

#include <cstdint>

class CAppSkillNetServices
{
public:
    virtual ~CAppSkillNetServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillNetServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillNetServices* pkServices);
    static bool IsInstalled();

    // Parameter family 41 {slot, table kind, row} and 36 {side}; act family 6 {0} (cast cancel) and 45 {slot}.
    virtual bool SendLevelUp(uint8_t ucSlot, uint8_t ucActType, uint16_t usRow) = 0;
    virtual bool SendSkillReset(uint8_t ucSide) = 0;
    virtual bool SendCastCancel() = 0;
    virtual bool SendToggleOff(uint8_t ucSlot) = 0;
    // The bonus-skill quiz: the answers (6, 78: answered 1 or timed out 0, the count, the faces) and the cancel (6,
    // 80).
    virtual bool SendBonusAnswers(uint8_t ucAnswered, const uint8_t* pucFaces, uint32_t uiCount) = 0;
    virtual bool SendBonusCancel() = 0;
    // Act family 120 {target's second id, u8 position} and 121 {x, y, z, u8 position}.
    virtual bool SendPetSkillOnTarget(uint32_t uiSecondID, uint8_t ucPosition) = 0;
    virtual bool SendPetSkillAtPosition(float fX, float fY, float fZ, uint8_t ucPosition) = 0;
    // Parameter family 46 {u8 pet slot, u16 the skill position that slot holds}: the pet forgets that skill.
    virtual bool SendDropPetSkill(uint8_t ucSlot, uint16_t usPosition) = 0;
};
