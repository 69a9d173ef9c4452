// CAppSkillPetServices: what the skill lists, the skill-use checker and the skill windows ask of the summoned pet's
// skills: its record and skill slots, its world object and action state, its slot rules and the pet command bar. Every
// operation is pure: the client answers them with its skill pet link (CAppClientSkillPetLinks), installed with the
// other skill links at start-up; its start-up check names the topic when it is missing (GetMissingSkillServices). While
// nothing is installed (a library's own test, a tool) a neutral stand-in answers and says so once in the debug log;
// tests derive their doubles from CAppSkillPetServicesStub of the login test support. Main thread only.
#pragma once

#include <cstdint>

class CAppObjectBase;

class CAppSkillPetServices
{
public:
    virtual ~CAppSkillPetServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillPetServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillPetServices* pkServices);
    static bool IsInstalled();

    // The summoned pet's record: type, kind and level; false without one.
    virtual bool GetPetInfo(int32_t& iType, int32_t& iKind, int32_t& iLevel) = 0;
    // The summoned pet's skill in slot 0-4 (0xFFFF empty); false without a pet record.
    virtual bool GetPetSkillSlot(int32_t iSlot, uint16_t& usPosition) = 0;
    // The record's slot 0-4 takes the pet-list position (0xFFFF empties it).
    virtual void SetPetSkillSlot(int32_t iSlot, uint16_t usPosition) = 0;
    // The pet's world object (null when it is not in the world) and its action state (-1 without).
    virtual CAppObjectBase* GetPetObject() = 0;
    virtual int32_t GetPetActionState() = 0;
    // The pet record's slot k (1-5): the pet level it needs and its open flag; false without a pet record.
    virtual bool GetPetSlotRule(int32_t iSlot, int32_t& iLevel, int32_t& iOpen) = 0;
    // The pet command bar's selection (iMark 0) or armed (1) mark on the pet slot's icon, 255 for none.
    virtual void MarkPetCommandBar(int32_t iMark, uint8_t ucSlot) = 0;
    virtual void SetPetCommandBarCooldown(uint8_t ucSlot, float fTotal) = 0;
    // The command bar rebuilds its pet-skill icons.
    virtual void RefreshPetCommandBar() = 0;
};
