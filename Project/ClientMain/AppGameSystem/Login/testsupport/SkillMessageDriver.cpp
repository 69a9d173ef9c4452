/*
 * Fills skill tables once, then turns a byte string into calls on the skill window. The
 * constructor writes rows for act types 2, 3, 4 and 10, and a run does nothing unless the tables
 * loaded. A run reads two setup bytes, then up to 256 steps, each an operation byte followed by
 * its operands. After the steps it checks that the window's selections and armed slot are still
 * backed by its lists. The window and the use checker are singletons, so a run destroys both at
 * its end to keep state from reaching the next one.
 */
#include "SkillMessageDriver.h"

#include "AppSkillTables.h"
#include "CAppCombatSkillList.h"
#include "CAppNavalSkillList.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillUseChecker.h"
#include "CAppSkillWindow.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

#include <cstddef>
#include <string>

namespace
{
constexpr uint16_t DRIVER_ROWS = 64;

// Little-endian reads that give 0 past the end.
class ByteReader
{
public:
    ByteReader(const uint8_t* pucData, std::size_t uiSize) : m_pucData(pucData), m_uiSize(uiSize) {}
    bool AtEnd() const { return m_uiAt >= m_uiSize; }
    // At the end this gives 0 without advancing, so a message cut short still runs, with zeros for
    // its lacking operands.
    uint8_t U8() { return m_uiAt < m_uiSize ? m_pucData[m_uiAt++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
    // Hands out the unread bytes without consuming them; the caller passes over what it used with
    // Skip.
    const uint8_t* Rest(std::size_t& uiCount)
    {
        uiCount = m_uiAt < m_uiSize ? m_uiSize - m_uiAt : 0;
        return m_pucData + m_uiAt;
    }
    // Makes no end check of its own, so the count must stay within what Rest reported.
    void Skip(std::size_t uiCount) { m_uiAt += uiCount; }

private:
    const uint8_t* m_pucData;
    std::size_t m_uiSize;
    std::size_t m_uiAt = 0;
};

void PutRow(int32_t iActType, uint16_t usRow, const char* pcCode, int32_t iType, int32_t iCastMs)
{
    // Ten characters at most plus the level digit make 11, which leaves room for a terminating
    // zero within the 12 passed below.
    const std::string kLevel = std::string(pcCode).substr(0, 10) + (usRow % 2 ? "1" : "0");
    ItemTableTree::PutSkillText(iActType, usRow, offsetof(CAppSkillActionRecord, m_kHead.m_acCode), kLevel.c_str(), 12);
    ItemTableTree::PutSkillText(iActType, usRow, offsetof(CAppSkillActionRecord, m_acPrototypeCode), pcCode, 12);
    ItemTableTree::PutSkillI32(iActType, usRow, offsetof(CAppSkillActionRecord, m_iTrigger), iType);
    ItemTableTree::PutSkillI32(iActType, usRow, offsetof(CAppSkillActionRecord, m_iTargeting), usRow % 6);
    ItemTableTree::PutSkillI32(iActType, usRow, offsetof(CAppSkillActionRecord, m_iCastMs), iCastMs);
    ItemTableTree::PutSkillI32(iActType, usRow, offsetof(CAppSkillActionRecord, m_iActUse), 0);
    ItemTableTree::PutSkillI32(iActType, usRow, offsetof(CAppSkillActionRecord, m_iLevel), usRow % 2);
    // Parents point at the next group, so chains (and, at the table's end, cycles) occur.
    const char* pcParent = usRow % 3 == 0 ? pcCode : "*";
    ItemTableTree::PutSkillText(iActType, usRow, offsetof(CAppSkillActionRecord, m_aacRequiredSkills), pcParent, 12);
}
} // namespace

// The tables take the folder's path, so the folder is made first; members are destroyed in
// reverse, so the tables go before it.
SkillMessageDriver::SkillMessageDriver()
    : m_spFolder(std::make_unique<TestFolder>()),
      m_spTables(std::make_unique<ItemTableTree>(m_spFolder->Path(), DRIVER_ROWS))
{
    m_bReady = m_spTables->IsLoaded();
    if (!m_bReady)
        return;
    // Two rows (level 0 and 1) for each of the warrior group's and the naval list's first codes.
    for (uint16_t usRow = 0; usRow < DRIVER_ROWS; usRow++)
    {
        // Halving gives two neighbouring rows one code: rows 6 and 7 both take code 3. The
        // remainder wraps the end round, so rows 60 to 63 take codes 0 and 1 again.
        const char* pcCombat = CAppCombatSkillList::GetGroupSkillCode(0, (usRow / 2) % 30);
        const char* pcNaval = CAppNavalSkillList::GetSkillCode((usRow / 2) % CAppNavalSkillList::CAPACITY);
        // Only rows divisible by 4 get a cast time: row 8 has trigger 4 and 1000 ms, row 10
        // trigger 5 and 0 ms.
        PutRow(2, usRow, pcCombat, (usRow / 2) % 6, usRow % 4 == 0 ? 1000 : 0);
        PutRow(3, usRow, pcCombat, (usRow / 2) % 6, 0);
        PutRow(4, usRow, pcNaval, (usRow / 2) % 4, usRow % 4 == 0 ? 500 : 0);
        PutRow(10, usRow, pcNaval, 0, 0);
    }
}

// Defined here because the header only forward-declares the two owned types, and unique_ptr needs
// them complete to delete them.
SkillMessageDriver::~SkillMessageDriver() = default;

namespace
{
// Whether one of the window's lists holds the object (a live one: the lists free what they drop).
bool IsHeld(CAppSkillWindow* pkWindow, const CAppSkillObjectBase* pkSkill)
{
    // Compares addresses only and never reads through pkSkill, so a stale pointer is not
    // dereferenced.
    for (const CAppSkillList* pkList : {static_cast<const CAppSkillList*>(pkWindow->GetCombatList()),
                                        static_cast<const CAppSkillList*>(pkWindow->GetNavalList()),
                                        static_cast<const CAppSkillList*>(pkWindow->GetPetList())})
        for (int32_t i = 0; i < CAppSkillList::MAX_SKILLS; i++)
            if (pkList->GetAt(i) == pkSkill)
                return true;
    return false;
}

// The window names no skill its lists freed.
bool NamesOnlyHeldSkills(CAppSkillWindow* pkWindow)
{
    const CAppSkillObjectBase* pkSelected = pkWindow->GetSelectedSkill();
    const CAppSkillObjectBase* pkPet = pkWindow->GetSelectedPetSkill();
    const uint8_t ucArmed = pkWindow->GetArmedSkillIndex();
    // No selection and NO_SLOT both pass; an armed slot passes when at least one of the three
    // lists finds it.
    return (!pkSelected || IsHeld(pkWindow, pkSelected)) && (!pkPet || IsHeld(pkWindow, pkPet)) &&
           (ucArmed == CAppSkillWindow::NO_SLOT || pkWindow->GetCombatList()->FindBySlot(ucArmed) ||
            pkWindow->GetNavalList()->FindBySlot(ucArmed) || pkWindow->GetPetList()->FindBySlot(ucArmed));
}
} // namespace

bool SkillMessageDriver::Run(const uint8_t* pucData, std::size_t uiSize)
{
    if (!m_bReady)
        return true;
    bool bSound = true;
    ByteReader kIn(pucData, uiSize);
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstance();
    pkWindow->InitLists(kIn.U8() % 16);
    pkWindow->SetListMode(kIn.U8() % 5);
    float fNow = 1.0f;
    // The cap bounds long inputs. An empty input takes no step, though the setup above still runs
    // with zeros.
    for (int32_t iStep = 0; iStep < 256 && !kIn.AtEnd(); iStep++)
    {
        const uint8_t ucOp = kIn.U8();
        // The top bit doubles as a flag in some cases: 0x84 is 132, which leaves 0 and picks the
        // learnt message with points, while 0x00 picks it with null.
        switch (ucOp % 12)
        {
        case 0:
        {
            const int32_t iActType = 2 + kIn.U8() % 4;
            const uint8_t ucSlot = kIn.U8();
            const uint16_t usRow = kIn.U16();
            const int32_t aiPoints[2] = {kIn.U8(), kIn.U8()};
            pkWindow->OnSkillLearnt(iActType, ucSlot, usRow, (ucOp & 0x80) ? aiPoints : nullptr);
            break;
        }
        case 1:
        {
            // Reading the slot into a local first fixes the byte order, since C++ leaves the order
            // of evaluating call arguments open.
            const uint8_t ucSlot = kIn.U8();
            pkWindow->OnSkillLevelUp(ucSlot, kIn.U16());
            break;
        }
        case 2:
            pkWindow->OnSkillRemoved(kIn.U8());
            break;
        case 3:
        {
            const int32_t iSide = kIn.U8() % 3;
            const int32_t iPoints = kIn.U8();
            uint32_t uiCount = kIn.U8();
            std::size_t uiRest = 0;
            const uint8_t* pucEntries = kIn.Rest(uiRest);
            // Cuts the count to the whole entries left, so it never claims more than the input
            // holds: a count of 10 with 11 bytes left becomes 2.
            if (uiCount > uiRest / 4)
                uiCount = static_cast<uint32_t>(uiRest / 4);
            pkWindow->OnSkillReset(iSide, iPoints, uiCount, pucEntries);
            kIn.Skip(uiCount * 4u);
            break;
        }
        case 4:
        {
            const uint8_t ucSlot = kIn.U8();
            pkWindow->ApplyCooldown(ucSlot, kIn.U16());
            break;
        }
        case 5:
        {
            const int32_t iActType = kIn.U8() % 14;
            const uint16_t usRow = kIn.U16();
            pkWindow->SetToggleFromServer(iActType, usRow, (ucOp & 0x80) != 0);
            break;
        }
        case 6:
        {
            const uint8_t ucSlot = kIn.U8();
            pkWindow->StartCooldownBySlot(ucSlot, kIn.U16());
            break;
        }
        case 7:
            // The position byte is taken as signed, so 0xFF asks for position -1.
            pkWindow->SetActiveTab(kIn.U8() % 2);
            pkWindow->UseSkillAtPosition(static_cast<int8_t>(kIn.U8()), 0xFFFFFFFFu);
            break;
        case 8:
            // Without a current list the operand byte stays unread and becomes the next operation.
            if (CAppSkillList* pkList = pkWindow->GetCurrentSkillList())
                pkWindow->ExecuteSkill(pkList->GetAt(kIn.U8() % 64), nullptr, 1.0f, 2.0f, 3.0f, 3, 0);
            break;
        case 9:
            pkWindow->SetSkillPoints(kIn.U8() % 2, kIn.U8());
            pkWindow->RequestLevelUp((ucOp & 0x80) ? "sea" : "land", static_cast<int8_t>(kIn.U8()));
            break;
        case 10:
            pkWindow->SetResetPoints(kIn.U8() % 2, kIn.U8());
            pkWindow->RequestSkillReset(kIn.U8() % 3);
            break;
        default:
            // Time never runs backwards; a byte of 16 adds 0.5 seconds.
            fNow += static_cast<float>(kIn.U8()) / 32.0f;
            pkWindow->Update(fNow, 0.1f);
            break;
        }
        // After a failed check the result stays false, but the remaining messages still run.
        bSound = bSound && NamesOnlyHeldSkills(pkWindow);
    }
    CAppSkillWindow::DestroyInstance();
    CAppSkillUseChecker::DestroyInstance();
    return bSound;
}
