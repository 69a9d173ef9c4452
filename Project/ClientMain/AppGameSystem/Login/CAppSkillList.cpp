/*
 * Owns the skill objects of one list in a fixed array and creates, replaces, uses and deletes them
 * by the rows of the skill tables. LearnSkill finds a skill's position by its group code and swaps
 * the object there when the level code differs. Because a swap deletes the old object, LevelUp and
 * RebuildAt first collect its quick slots and link them again afterwards. A second list of
 * borrowed pointers holds the skills whose timers Update advances, and DestroySkill takes an
 * object off it before deletion.
 */
#include "CAppSkillList.h"

#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppDataTableManager.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"

#include <algorithm>
#include <cstring>

namespace
{
// The compare stops at 12 bytes because a code that fills the whole field has no terminating zero.
bool SameCode(const char (&acField)[12], const char* pcCode)
{
    return pcCode && std::strncmp(acField, pcCode, sizeof acField) == 0;
}

// The level code of a skill object's record ("" without one).
const char* LevelCodeOf(const CAppSkillObjectBase* pkSkill)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    return pkRecord ? pkRecord->m_kHead.m_acCode : "";
}
} // namespace

// Clear still calls the quick slot services and the removal hook, so the hook's owner must be
// alive when the list is destroyed.
CAppSkillList::~CAppSkillList()
{
    Clear();
}

void CAppSkillList::Clear()
{
    // The quick slots drop their links to a skill before it goes.
    std::vector<int32_t> kSlots;
    // Walks the whole array and not just m_iCount entries, so an object beyond the count is
    // deleted too.
    for (CAppSkillObjectBase*& pkSkill : m_apkSkills)
    {
        if (pkSkill)
            CollectQuickSlots(pkSkill, kSlots);
        DestroySkill(pkSkill);
        pkSkill = nullptr;
    }
    m_kRunning.clear();
    m_iCount = 0;
}

void CAppSkillList::Update(float fNow, float fDelta)
{
    const std::size_t uiCount = m_kRunning.size();
    for (std::size_t i = 0; i < uiCount; i++)
    {
        // Only active and load skills are advanced; an entry of another kind stays in the list
        // untouched.
        CAppSkillObjectBase* pkSkill = m_kRunning[i];
        if (!pkSkill || (pkSkill->GetObjectKind() != GOK_ACTIVE_SKILL && pkSkill->GetObjectKind() != GOK_LOAD_SKILL))
            continue;
        pkSkill->Update(fNow, fDelta);
        float fTotal2 = 0.0f, fElapsed2 = 0.0f, fInterval = 0.0f, fRepeat = 0.0f;
        pkSkill->GetSecondCooldown(fTotal2, fElapsed2);
        pkSkill->GetRepeatTimer(fInterval, fRepeat);
        // A skill leaves only when both cooldowns are done and its second cooldown and repeat
        // interval are zero. It is nulled here and erased after the loop, so the erasing does not
        // shift the entries still to be visited.
        if (pkSkill->IsCooldownDone() && pkSkill->IsSecondCooldownDone() && fTotal2 == 0.0f && fElapsed2 == 0.0f &&
            fInterval == 0.0f)
            m_kRunning[i] = nullptr;
    }
    m_kRunning.erase(std::remove(m_kRunning.begin(), m_kRunning.end(), nullptr), m_kRunning.end());
}

void CAppSkillList::UseByType(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                              int32_t iMode, int32_t iWeapon)
{
    if (!pkSkill)
        return;
    // Types 0 and 2 go to the target, 3 to a position, and 4 is decided by the target kind. Type 5
    // and a missing record (-1) do nothing.
    switch (SkillTypeOf(pkSkill->GetSkillData()))
    {
    case 0:
    case 2:
        ExecuteOnTarget(pkSkill, pkTarget, fX, fY, fZ, iMode, iWeapon);
        break;
    case 1:
        CAppSkillWorldServices::Get().ShowMessage("ERR_PASSIVESKILLCANTUSE");
        break;
    case 3:
        ExecuteAtPosition(pkSkill, pkTarget, fX, fY, fZ, iMode, iWeapon);
        break;
    case 4:
        ExecuteByTargetKind(pkSkill, pkTarget, fX, fY, fZ, iMode, iWeapon);
        break;
    default:
        break;
    }
}

CAppSkillObjectBase* CAppSkillList::GetAt(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < m_iCount && iIndex < MAX_SKILLS ? m_apkSkills[iIndex] : nullptr;
}

const CAppSkillActionRecord* CAppSkillList::GetSkillRecordAt(int32_t iIndex) const
{
    const CAppSkillObjectBase* pkSkill = GetAt(iIndex);
    return pkSkill ? pkSkill->GetSkillData() : nullptr;
}

const CAppSkillActionResRecord* CAppSkillList::GetResourceRecordAt(int32_t iIndex) const
{
    const CAppSkillObjectBase* pkSkill = GetAt(iIndex);
    return pkSkill ? pkSkill->GetResData() : nullptr;
}

// Compares the index stored in each object, not its place in the array: a skill at position 2 with
// list index 9 is found by 9. Slot 255 never matches.
CAppSkillObjectBase* CAppSkillList::FindBySlot(uint8_t ucSlot) const
{
    if (ucSlot == 255)
        return nullptr;
    for (int32_t i = 0; i < m_iCount && i < MAX_SKILLS; i++)
        if (m_apkSkills[i] && m_apkSkills[i]->GetListIndex() == ucSlot)
            return m_apkSkills[i];
    return nullptr;
}

int32_t CAppSkillList::FindIndexByGroupCode(const char* pcCode) const
{
    for (int32_t i = 0; i < m_iCount && i < MAX_SKILLS; i++)
    {
        const CAppSkillActionRecord* pkRecord = GetSkillRecordAt(i);
        if (pkRecord && SameCode(pkRecord->m_acPrototypeCode, pcCode))
            return i;
    }
    return -1;
}

// A null skill counts as success and adds nothing. When the list is full the caller still owns the
// object.
bool CAppSkillList::Append(uint8_t ucSlot, CAppSkillObjectBase* pkSkill)
{
    if (!pkSkill)
        return true;
    if (m_iCount >= MAX_SKILLS)
        return false;
    m_apkSkills[m_iCount++] = pkSkill;
    pkSkill->SetListIndex(ucSlot);
    return true;
}

// Takes ownership either way: an object that cannot be placed is deleted, so the caller must not
// use it after false.
bool CAppSkillList::ReplaceAt(int32_t iIndex, CAppSkillObjectBase* pkSkill)
{
    if (Place(iIndex, pkSkill))
        return true;
    delete pkSkill;
    return false;
}

bool CAppSkillList::Place(int32_t iIndex, CAppSkillObjectBase* pkSkill)
{
    if (iIndex < 0 || iIndex >= MAX_SKILLS)
        return false;
    // Placing the object already held here must not delete it.
    if (m_apkSkills[iIndex] != pkSkill)
        DestroySkill(m_apkSkills[iIndex]);
    m_apkSkills[iIndex] = pkSkill;
    if (pkSkill)
        pkSkill->SetListPosition(iIndex);
    // The count covers the highest position used: with 3 entries, placing at 7 makes it 8.
    // Positions in between may be null, which is why the searches test each pointer.
    m_iCount = std::max(m_iCount, iIndex + 1);
    return true;
}

// A level code match wins at once, even behind a group match: with the group at row 12 and the
// level code at row 40, row 40 is returned. When nothing matches, the result is null and *pusRow
// is left unchanged.
const CAppSkillActionRecord* CAppSkillList::FindRecord(int32_t iActType, const char* pcCode, uint16_t* pusRow)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !pcCode)
        return nullptr;
    // Level codes first, then the group code of the lowest row that has it.
    const CAppSkillActionRecord* pkGroup = nullptr;
    uint16_t usGroupRow = 0;
    for (uint32_t uiRow = 0; uiRow < 0xFFFF; uiRow++)
    {
        const CAppSkillActionRecord* pkRecord = pkTables->GetSkillActionRecord(iActType, uint16_t(uiRow));
        // The first missing row ends the search, so the rows of a table must follow each other
        // without gaps.
        if (!pkRecord)
            break;
        if (SameCode(pkRecord->m_kHead.m_acCode, pcCode))
        {
            if (pusRow)
                *pusRow = uint16_t(uiRow);
            return pkRecord;
        }
        if (!pkGroup && SameCode(pkRecord->m_acPrototypeCode, pcCode))
        {
            pkGroup = pkRecord;
            usGroupRow = uint16_t(uiRow);
        }
    }
    if (pkGroup && pusRow)
        *pusRow = usGroupRow;
    return pkGroup;
}

int32_t CAppSkillList::TargetKindOf(const CAppSkillActionRecord* pkRecord)
{
    return pkRecord ? pkRecord->m_iTargeting : -1;
}

// The -1 for a missing record falls into the default branch of the switches that use it.
int32_t CAppSkillList::SkillTypeOf(const CAppSkillActionRecord* pkRecord)
{
    return pkRecord ? pkRecord->m_iTrigger : -1;
}

CAppSkillObjectBase* CAppSkillList::CreateSkillObject(int32_t iActType, const char* pcLevelCode)
{
    uint16_t usRow = 0;
    const CAppSkillActionRecord* pkRecord = FindRecord(iActType, pcLevelCode, &usRow);
    if (!pkRecord)
        return nullptr;
    // Type 4 depends on its target kind: 2 and 3 give a load skill, others an active one. Type 5
    // is built as an active skill although UseByType ignores it. The caller owns the new object.
    switch (SkillTypeOf(pkRecord))
    {
    case 0:
    case 2:
    case 5:
        return new CAppActiveSkillObject(iActType, usRow);
    case 1:
        return new CAppPassiveSkillObject(iActType, usRow);
    case 3:
        return new CAppLoadSkillObject(iActType, usRow);
    case 4:
        if (TargetKindOf(pkRecord) == 2 || TargetKindOf(pkRecord) == 3)
            return new CAppLoadSkillObject(iActType, usRow);
        return new CAppActiveSkillObject(iActType, usRow);
    default:
        return nullptr;
    }
}

CAppSkillObjectBase* CAppSkillList::LearnSkill(int32_t iActType, uint8_t ucSlot, uint16_t usRow)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppSkillActionRecord* pkRecord = pkTables ? pkTables->GetSkillActionRecord(iActType, usRow) : nullptr;
    if (!pkRecord)
        return nullptr;
    int32_t iIndex = FindIndexByGroupCode(pkRecord->m_acPrototypeCode);
    if (iIndex == -1)
    {
        // Only the developer skill tools grow a list past its fixed table.
        if (!CAppSkillWorldServices::Get().IsSkillToolState() || m_iCount >= MAX_SKILLS)
            return nullptr;
        iIndex = m_iCount;
    }
    else if (CAppSkillObjectBase* pkHeld = m_apkSkills[iIndex];
             pkHeld && SameCode(pkRecord->m_kHead.m_acCode, LevelCodeOf(pkHeld)))
    {
        // The same level: the object (and the quick slots linking it) stays.
        pkHeld->SetListIndex(ucSlot);
        pkHeld->SetLearnt(true);
        return pkHeld;
    }
    else
    {
        // pkHeld comes from the condition above and may be null here. The position must be cleared
        // after the delete, or Place would destroy the same pointer a second time.
        DestroySkill(pkHeld);
        m_apkSkills[iIndex] = nullptr;
    }
    // The 13th byte ends a code that fills all 12. CreateSkillObject then looks up the row again
    // by this code.
    char acCode[13] = {};
    std::memcpy(acCode, pkRecord->m_kHead.m_acCode, 12);
    CAppSkillObjectBase* pkSkill = CreateSkillObject(iActType, acCode);
    if (!pkSkill)
        return nullptr;
    pkSkill->SetListIndex(ucSlot);
    pkSkill->SetLearnt(true);
    Place(iIndex, pkSkill);
    return pkSkill;
}

// Clears the links as well as listing them, so a caller that keeps the skill must pass the slots
// to Relink. The loop limit ends the search even if a link is not cleared.
void CAppSkillList::CollectQuickSlots(const CAppSkillObjectBase* pkSkill, std::vector<int32_t>& kSlots)
{
    kSlots.clear();
    // The bar answers the first link each time; clearing it lets the next one come up.
    for (int32_t iGuard = 0; iGuard < CAppSkillQuickSlotServices::NO_QUICK_SLOT; iGuard++)
    {
        const int32_t iSlot = CAppSkillQuickSlotServices::Get().FindQuickSlotOf(pkSkill);
        if (iSlot < 0 || iSlot >= CAppSkillQuickSlotServices::NO_QUICK_SLOT)
            break;
        kSlots.push_back(iSlot);
        CAppSkillQuickSlotServices::Get().ClearQuickSlot(iSlot);
    }
}

void CAppSkillList::Relink(const std::vector<int32_t>& kSlots, CAppSkillObjectBase* pkSkill)
{
    for (int32_t iSlot : kSlots)
        CAppSkillQuickSlotServices::Get().LinkQuickSlot(iSlot, pkSkill);
}

void CAppSkillList::ForgetRunning(const CAppSkillObjectBase* pkSkill)
{
    if (pkSkill)
        m_kRunning.erase(std::remove(m_kRunning.begin(), m_kRunning.end(), pkSkill), m_kRunning.end());
}

// The hook runs before the delete, so it receives a live object. The pointer is passed by value:
// the caller must clear or overwrite its own array entry.
void CAppSkillList::DestroySkill(CAppSkillObjectBase* pkSkill)
{
    if (!pkSkill)
        return;
    ForgetRunning(pkSkill);
    if (m_pfnRemovalHook)
        m_pfnRemovalHook(m_pvRemovalOwner, pkSkill);
    delete pkSkill;
}

int32_t CAppSkillList::RemoveBySlot(uint8_t ucSlot)
{
    CAppSkillObjectBase* pkSkill = FindBySlot(ucSlot);
    if (!pkSkill)
        return -1;
    // These slots are not linked again; collecting them serves only to empty the quick slots
    // before the object goes.
    std::vector<int32_t> kSlots;
    CollectQuickSlots(pkSkill, kSlots);
    // The position that holds this very object (its group's position in a fixed list, a tool's appended one).
    const int32_t iIndex =
        static_cast<int32_t>(std::find(m_apkSkills, m_apkSkills + MAX_SKILLS, pkSkill) - m_apkSkills);
    if (iIndex >= MAX_SKILLS)
        return -1;
    DestroySkill(m_apkSkills[iIndex]);
    m_apkSkills[iIndex] = nullptr;
    m_iCount--;
    return iIndex;
}

CAppSkillObjectBase* CAppSkillList::RebuildAt(int32_t iIndex)
{
    CAppSkillObjectBase* pkSkill = GetAt(iIndex);
    if (!pkSkill || !pkSkill->IsLearnt() || !pkSkill->GetSkillData())
        return nullptr;
    std::vector<int32_t> kSlots;
    CollectQuickSlots(pkSkill, kSlots);
    const int32_t iActType = GetActTypeByCode(LevelCodeOf(pkSkill));
    char acGroup[13] = {};
    std::memcpy(acGroup, pkSkill->GetSkillData()->m_acPrototypeCode, 12);
    uint16_t usRow = 0;
    CAppSkillObjectBase* pkNew = nullptr;
    // Searching by group code normally gives the group's lowest row: if rows 10 to 12 share a
    // group, a skill at row 12 is rebuilt from row 10. LearnSkill may delete pkSkill, so it is not
    // used after this call.
    if (FindRecord(iActType, acGroup, &usRow))
        pkNew = LearnSkill(iActType, pkSkill->GetListIndex(), usRow);
    // A failed rebuild gives the links back to the skill still held there (none when it went).
    if (CAppSkillObjectBase* pkHeld = pkNew ? pkNew : GetAt(iIndex))
        Relink(kSlots, pkHeld);
    return pkNew;
}

CAppSkillObjectBase* CAppSkillList::LevelUp(uint8_t ucSlot, uint16_t usRow)
{
    CAppSkillObjectBase* pkSkill = FindBySlot(ucSlot);
    if (!pkSkill)
        return nullptr;
    std::vector<int32_t> kSlots;
    CollectQuickSlots(pkSkill, kSlots);
    ForgetRunning(pkSkill);
    // The table kind is read before LearnSkill can delete the old object; pkSkill must not be used
    // below.
    CAppSkillObjectBase* pkNew = LearnSkill(pkSkill->GetSkillTableKind(), ucSlot, usRow);
    if (!pkNew)
    {
        // The old object may be gone; the links go back only to a skill the list still holds.
        if (CAppSkillObjectBase* pkHeld = FindBySlot(ucSlot))
            Relink(kSlots, pkHeld);
        return nullptr;
    }
    pkNew->SetListIndex(ucSlot);
    pkNew->SetLearnt(true);
    Relink(kSlots, pkNew);
    return pkNew;
}

void CAppSkillList::AddRunning(CAppSkillObjectBase* pkSkill)
{
    if (!pkSkill)
        return;
    // Nulls go first because the loop below dereferences each entry. Duplicates are recognised by
    // list index, so a second object with the same index is not added.
    m_kRunning.erase(std::remove(m_kRunning.begin(), m_kRunning.end(), nullptr), m_kRunning.end());
    for (const CAppSkillObjectBase* pkHeld : m_kRunning)
        if (pkHeld->GetListIndex() == pkSkill->GetListIndex())
            return;
    m_kRunning.push_back(pkSkill);
}

void CAppSkillList::AddRunningBySlot(uint8_t ucSlot)
{
    AddRunning(FindBySlot(ucSlot));
}

void CAppSkillList::StartCooldown(uint8_t ucSlot, int32_t iRemainingMs)
{
    CAppSkillObjectBase* pkSkill = FindBySlot(ucSlot);
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    if (!pkRecord)
        return;
    const float fTotal = static_cast<float>(pkRecord->m_iCoolMs) / 1000.0f;
    // SetCooldown takes the total and the elapsed time in seconds: a cooldown of 8000 ms with 3000
    // left gives 8.0 and 5.0. AddRunning then lets Update advance it.
    pkSkill->SetCooldown(fTotal, static_cast<float>(pkRecord->m_iCoolMs - iRemainingMs) / 1000.0f);
    AddRunning(pkSkill);
}
