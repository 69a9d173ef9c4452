/*
 * Reads and edits the equipped pet item's record and drives the pet's part of the skill window,
 * the pet command bar, the message boxes and the area cursor. Two sources feed it: the inventory's
 * equipped pet item gives name, record and skill slots, while the pet system's object id leads
 * through the registry to the pet in the world. No state is kept here; a call fetches the systems
 * it needs afresh and tests those pointers for null, so a missing system ends in a fallback value
 * or in nothing done.
 */
#include "CAppClientSkillLinks.h"

#include "CAppPetCommandBar.h"

#include <cstring>
#include <string>

#include "AppCharacterTables.h"
#include "AppItemTables.h"
#include "CAppActorBase.h"
#include "CAppCommandManager.h"
#include "CAppDataTableManager.h"
#include "CAppInputController.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppPetRecord.h"
#include "CAppPetSystem.h"
#include "CAppSkillWindow.h"
#include "CAppStringTable.h"
#include "UIButton.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "windows.h"

namespace
{
// The pet table of the character tables.
constexpr int32_t PET_CHARACTER_TABLE = 3;

// Null without an inventory or an equipped pet. The cast relies on the item in the pet slot having
// item data laid out as a pet item record.
const CAppPetItemRecord* EquippedPetItemRecord()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInven ? pkInven->GetEquippedPetItem() : nullptr;
    return pkPet ? reinterpret_cast<const CAppPetItemRecord*>(pkPet->GetItemData()) : nullptr;
}

CAppItemBase* EquippedPetItem()
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven ? pkInven->GetEquippedPetItem() : nullptr;
}
} // namespace

bool CAppClientSkillLinks::GetPetItemName(std::string& kName)
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInven ? pkInven->GetEquippedPetItem() : nullptr;
    if (!pkPet)
        return false;
    // An item without a name gives an empty string and still counts as success; a std::string must
    // not be assigned a null pointer.
    kName = pkPet->GetName() ? pkPet->GetName() : "";
    return true;
}

// Tells three outcomes apart: -1 when the pet, the tables or the pet's character record is
// missing, 0 when the character record exists but its resource record does not, and 1 when kFace
// is filled. With -1 and 0, kFace keeps what the caller put in it.
int32_t CAppClientSkillLinks::GetPetFaceName(std::string& kFace)
{
    const CAppPetItemRecord* pkRecord = EquippedPetItemRecord();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkRecord || !pkTables)
        return -1;
    // One byte longer than the fixed-width field and zeroed, so a code that fills the whole field
    // still ends in a terminator for the two lookups.
    char acCode[sizeof(pkRecord->m_aacResource[0]) + 1] = {};
    std::memcpy(acCode, pkRecord->m_aacResource[0], sizeof(pkRecord->m_aacResource[0]));
    if (!pkTables->FindCharacterRecord(PET_CHARACTER_TABLE, acCode))
        return -1;
    const CAppCharacterResRecord* pkRes = pkTables->FindCharacterResRecord(PET_CHARACTER_TABLE, acCode);
    if (!pkRes)
        return 0;
    // The length is capped at the array's size, so a model name that fills it without a terminator
    // is not read past its end.
    kFace.assign(pkRes->m_acModel, strnlen(pkRes->m_acModel, sizeof(pkRes->m_acModel)));
    return 1;
}

std::string CAppClientSkillLinks::GetPetImageFolder()
{
    const CAppPathManager* pkPaths = g_pkAppPathManager;
    const char* pcFolder = pkPaths ? pkPaths->GetResourcePath(PET_CHARACTER_TABLE) : nullptr;
    return pcFolder ? pcFolder : "";
}

bool CAppClientSkillLinks::FileExists(const char* pcPath)
{
    // Asks only whether attributes can be read, so a folder passes as well as a file. A null path
    // answers false before Windows is called.
    return pcPath && GetFileAttributesA(pcPath) != INVALID_FILE_ATTRIBUTES;
}

void CAppClientSkillLinks::ShowPetFace(const char* pcFile)
{
    CAppSkillWindow::ShowPetFaceControl(pcFile);
}

void CAppClientSkillLinks::ShowPetSlotButton(int32_t iSlot, bool bShow)
{
    CAppSkillWindow::ShowPetSlotControl(iSlot, bShow);
}

void CAppClientSkillLinks::ShowConfirmation(const char* pcKey, const char* pcCommand, const char* pcArgument)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    // Without a string table the key itself becomes the text; a null key or a null lookup result
    // ends as an empty text.
    const char* pcText = pkStrings && pcKey ? pkStrings->GetString(pcKey) : pcKey;
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    // Kind 1 (OK and cancel), centred.
    UIMessageBox* pkBox = pkBoxes ? pkBoxes->ShowMessageBox("", pcText ? pcText : "", 1, 1, false) : nullptr;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    // -1 means nothing to link: the box stays open, but its left button gets no command from here.
    // A value of 0 or more implies that pkBox is set, which is why the next test uses it
    // unchecked.
    const int32_t iCommand = pkBox && pcCommand && pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    if (iCommand >= 0 && pkBox->m_pkLeftButton)
        pkBox->m_pkLeftButton->AddCommandLink(iCommand, pcArgument ? pcArgument : "");
}

// Shows the text as given, with no string table lookup and no command link. ShowMessageBox takes
// the caption first, the reverse of this method's parameters.
void CAppClientSkillLinks::ShowErrorBox(const char* pcText, const char* pcCaption)
{
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance())
        pkBoxes->ShowMessageBox(pcCaption ? pcCaption : "", pcText ? pcText : "", 0, 1, false);
}

bool CAppClientSkillLinks::GetPetSkillSlot(int32_t iSlot, uint16_t& usPosition)
{
    const CAppItemBase* pkPet = EquippedPetItem();
    const std::uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    if (!pucRecord || iSlot < 0 || iSlot >= CAppPetSystem::SKILL_SLOT_CNT)
        return false;
    // The stored 16 bits are read as signed: 12 stays 12, while 0xFFFE reads as -2 and is handed
    // out as 0xFFFF, so callers have a single empty value to test for.
    const auto sPosition = static_cast<std::int16_t>(CAppPetRecord::Read(pucRecord).m_ausSkillSlots[iSlot]);
    // Any negative position is an empty slot.
    usPosition = sPosition < 0 ? 0xFFFF : static_cast<uint16_t>(sPosition);
    return true;
}

// The outputs change only when true is returned. The type comes from the record's condition and
// the kind from its form.
bool CAppClientSkillLinks::GetPetInfo(int32_t& iType, int32_t& iKind, int32_t& iLevel)
{
    const CAppItemBase* pkPet = EquippedPetItem();
    const std::uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    if (!pucRecord)
        return false;
    const CAppPetRecord kRecord = CAppPetRecord::Read(pucRecord);
    iType = kRecord.m_iCondition;
    iKind = kRecord.m_iForm;
    iLevel = kRecord.m_ucLevel;
    return true;
}

// Replaces the two bytes of one slot in a copy and hands the whole record back, so the other
// fields keep their values. Without a pet record, or with a slot out of range, nothing changes.
void CAppClientSkillLinks::SetPetSkillSlot(int32_t iSlot, uint16_t usPosition)
{
    CAppItemBase* pkPet = EquippedPetItem();
    const std::uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    if (!pucRecord || iSlot < 0 || iSlot >= CAppPetSystem::SKILL_SLOT_CNT)
        return;
    std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE];
    std::memcpy(aucRecord, pucRecord, sizeof aucRecord);
    // A position from 0x8000 to 0xFFFE also turns negative here, and GetPetSkillSlot would read it
    // back as empty.
    const std::int16_t sPosition = usPosition == 0xFFFF ? std::int16_t(-1) : static_cast<std::int16_t>(usPosition);
    // Slots lie two bytes apart, so slot 2 starts 4 bytes after RECORD_SKILL_SLOTS. Copying bytes
    // avoids a 16-bit write to an address that may be unaligned.
    std::memcpy(aucRecord + CAppPetSystem::RECORD_SKILL_SLOTS + 2 * iSlot, &sPosition, sizeof sPosition);
    pkPet->SetPetRecord(aucRecord);
}

CAppObjectBase* CAppClientSkillLinks::GetPetObject()
{
    const CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer();
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkPets || !pkRegistry || pkPets->GetPetID() == CAppPetSystem::NO_PET)
        return nullptr;
    return pkRegistry->GetObject(pkPets->GetPetID());
}

int32_t CAppClientSkillLinks::GetPetActionState()
{
    CAppObjectBase* pkPet = GetPetObject();
    // The registry returns a general object, so the type check has to precede the static_cast. An
    // object that is no actor gives -1, the same as no pet.
    if (!pkPet || !NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkPet))
        return -1;
    return static_cast<const CAppActorBase*>(pkPet)->GetActionState();
}

void CAppClientSkillLinks::SetPetAreaCursor(bool bOn, float fRange)
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetPetAreaSkillTargeting(bOn, fRange);
}

bool CAppClientSkillLinks::IsPetAreaCursorOn()
{
    const CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    return pkInput && pkInput->IsPetAreaSkillTargeting();
}

// Without a command bar the mark is dropped, not kept for later; the cooldown and icon refresh
// below act the same way.
void CAppClientSkillLinks::MarkPetCommandBar(int32_t iMark, uint8_t ucSlot)
{
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->MarkSkillSlot(iMark, ucSlot);
}

void CAppClientSkillLinks::SetPetCommandBarCooldown(uint8_t ucSlot, float fTotal)
{
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->SetSkillSlotCooldown(ucSlot, fTotal);
}

void CAppClientSkillLinks::RefreshPetCommandBar()
{
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->RefreshSkillIcons();
}
