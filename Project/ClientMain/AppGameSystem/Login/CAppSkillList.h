// CAppSkillList: the skill objects of one area of play (land combat skills of a class group, naval skills, pet
// skills) at up to 64 list positions, with the skills whose timers still run. A skill's slot number (u8, 255 none,
// given by the server, the key of every request) differs from its list position (which orders the icons).
// The kinds differ in how they are filled and how a use becomes a request (CAppSkillServices).
//
// Owns its skill objects; owned by the skill window. Main thread only. Lookups that find nothing answer null or
// -1 and change nothing; positions from outside are checked against the list's count.
#pragma once

#include <cstdint>
#include <vector>

class CAppObjectBase;
class CAppSkillObjectBase;
struct CAppSkillActionRecord;
struct CAppSkillActionResRecord;

class CAppSkillList
{
public:
    static constexpr int32_t MAX_SKILLS = 64;

    CAppSkillList() = default;
    virtual ~CAppSkillList();
    CAppSkillList(const CAppSkillList&) = delete;
    CAppSkillList& operator=(const CAppSkillList&) = delete;

    virtual void Clear();
    // Ticks the running skills' timers and drops those whose timers all ended.
    virtual void Update(float fNow, float fDelta);
    virtual void Use(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget) = 0;
    // By the skill's type: 0 and 2 on a target, 1 refused ("ERR_PASSIVESKILLCANTUSE"), 3 at a position, 4 by the
    // record's target kind.
    virtual void UseByType(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                           int32_t iMode, int32_t iWeapon);
    virtual void ExecuteOnTarget(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                                 int32_t iMode, int32_t iWeapon) = 0;
    virtual void ExecuteAtPosition(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                                   int32_t iMode, int32_t iWeapon) = 0;
    virtual void ExecuteByTargetKind(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY,
                                     float fZ, int32_t iMode, int32_t iWeapon) = 0;

    int32_t GetCount() const { return m_iCount; }
    // Null outside 0..count-1.
    CAppSkillObjectBase* GetAt(int32_t iIndex) const;
    const CAppSkillActionRecord* GetSkillRecordAt(int32_t iIndex) const;
    const CAppSkillActionResRecord* GetResourceRecordAt(int32_t iIndex) const;
    // Null for slot 255 even when an unlearnt skill carries it.
    CAppSkillObjectBase* FindBySlot(uint8_t ucSlot) const;
    int32_t FindIndexByGroupCode(const char* pcCode) const;
    // The developer tools' append; refused (false) once the list holds 64 positions.
    bool Append(uint8_t ucSlot, CAppSkillObjectBase* pkSkill);

    // The developer skill tools' test skill: the skill at the position is freed and the given one, owned by the list
    // from now on, put there; false (the given one deleted) outside the 64 positions.
    bool ReplaceAt(int32_t iIndex, CAppSkillObjectBase* pkSkill);

    // A skill object of the class its record's skill type asks for; null without a record.
    static CAppSkillObjectBase* CreateSkillObject(int32_t iActType, const char* pcLevelCode);
    // The record (and its row) whose level code or group code is the text.
    static const CAppSkillActionRecord* FindRecord(int32_t iActType, const char* pcCode, uint16_t* pusRow = nullptr);
    // The record's target kind (0-5) and skill type (0-5).
    static int32_t TargetKindOf(const CAppSkillActionRecord* pkRecord);
    static int32_t SkillTypeOf(const CAppSkillActionRecord* pkRecord);

    CAppSkillObjectBase* LearnSkill(int32_t iActType, uint8_t ucSlot, uint16_t usRow);
    // The freed position or -1.
    int32_t RemoveBySlot(uint8_t ucSlot);
    CAppSkillObjectBase* RebuildAt(int32_t iIndex);
    CAppSkillObjectBase* LevelUp(uint8_t ucSlot, uint16_t usRow);

    // Called with each skill object the list is about to free (cleared, replaced, removed, rebuilt), while it is
    // still whole, so that whoever points at it (the skill window's selection) lets go first. Null for none.
    using RemovalHook = void (*)(void* pvOwner, const CAppSkillObjectBase* pkSkill);
    void SetRemovalHook(RemovalHook pfnHook, void* pvOwner)
    {
        m_pfnRemovalHook = pfnHook;
        m_pvRemovalOwner = pvOwner;
    }

    void AddRunning(CAppSkillObjectBase* pkSkill);
    void AddRunningBySlot(uint8_t ucSlot);
    void StartCooldown(uint8_t ucSlot, int32_t iRemainingMs);
    void ClearRunning() { m_kRunning.clear(); }
    const std::vector<CAppSkillObjectBase*>& GetRunning() const { return m_kRunning; }

protected:
    // Puts a new skill at a position (count grows to cover it); false past 64.
    bool Place(int32_t iIndex, CAppSkillObjectBase* pkSkill);
    void CollectQuickSlots(const CAppSkillObjectBase* pkSkill, std::vector<int32_t>& kSlots);
    void Relink(const std::vector<int32_t>& kSlots, CAppSkillObjectBase* pkSkill);
    void ForgetRunning(const CAppSkillObjectBase* pkSkill);
    // Every skill object of the list is freed here: off the running list, the removal hook told, deleted.
    void DestroySkill(CAppSkillObjectBase* pkSkill);

    int32_t m_iCount = 0;
    CAppSkillObjectBase* m_apkSkills[MAX_SKILLS] = {};
    std::vector<CAppSkillObjectBase*> m_kRunning;
    RemovalHook m_pfnRemovalHook = nullptr;
    void* m_pvRemovalOwner = nullptr;
};
