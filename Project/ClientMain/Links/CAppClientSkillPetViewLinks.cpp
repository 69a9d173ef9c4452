/*
 * Supplies the skill view with the pet's name, face and image folder, and opens the boxes that go
 * with it. Name and face both start at the equipped pet item; the face goes on through the item's
 * resource code to the character tables. Controls are reached through static calls of the skill
 * window. Missing data comes back as false, -1, 0 or an empty string, so callers need to check
 * before building a path.
 */
#include "CAppClientSkillPetViewLinks.h"

#include "AppCharacterTables.h"
#include "AppItemTables.h"
#include "CAppCommandManager.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppPathManager.h"
#include "CAppSkillWindow.h"
#include "CAppStringTable.h"
#include "UIButton.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "windows.h"

#include <cstring>
#include <string>

namespace
{
// The pet table of the character tables.
constexpr int32_t PET_CHARACTER_TABLE = 3;

// The item data is untyped for this purpose, so the cast holds only while the pet slot contains
// pet items.
const CAppPetItemRecord* EquippedPetItemRecord()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInven ? pkInven->GetEquippedPetItem() : nullptr;
    return pkPet ? reinterpret_cast<const CAppPetItemRecord*>(pkPet->GetItemData()) : nullptr;
}
} // namespace

bool CAppClientSkillPetViewLinks::GetPetItemName(std::string& kName)
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInven ? pkInven->GetEquippedPetItem() : nullptr;
    if (!pkPet)
        return false;
    kName = pkPet->GetName() ? pkPet->GetName() : "";
    return true;
}

// Looks up the code twice: first the character record, whose absence gives -1, then the resource
// record, whose absence gives 0. Only a result of 1 writes kFace.
int32_t CAppClientSkillPetViewLinks::GetPetFaceName(std::string& kFace)
{
    const CAppPetItemRecord* pkRecord = EquippedPetItemRecord();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkRecord || !pkTables)
        return -1;
    // The extra zeroed byte ends the string even if the code uses every byte of its field.
    char acCode[sizeof(pkRecord->m_aacResource[0]) + 1] = {};
    std::memcpy(acCode, pkRecord->m_aacResource[0], sizeof(pkRecord->m_aacResource[0]));
    if (!pkTables->FindCharacterRecord(PET_CHARACTER_TABLE, acCode))
        return -1;
    const CAppCharacterResRecord* pkRes = pkTables->FindCharacterResRecord(PET_CHARACTER_TABLE, acCode);
    if (!pkRes)
        return 0;
    // strnlen stops at the array's end, so a name without a terminator is still copied within
    // bounds.
    kFace.assign(pkRes->m_acModel, strnlen(pkRes->m_acModel, sizeof(pkRes->m_acModel)));
    return 1;
}

std::string CAppClientSkillPetViewLinks::GetPetImageFolder()
{
    const CAppPathManager* pkPaths = g_pkAppPathManager;
    const char* pcFolder = pkPaths ? pkPaths->GetResourcePath(PET_CHARACTER_TABLE) : nullptr;
    return pcFolder ? pcFolder : "";
}

bool CAppClientSkillPetViewLinks::FileExists(const char* pcPath)
{
    // True for folders too, since no attribute bits are examined.
    return pcPath && GetFileAttributesA(pcPath) != INVALID_FILE_ATTRIBUTES;
}

void CAppClientSkillPetViewLinks::ShowPetFace(const char* pcFile)
{
    CAppSkillWindow::ShowPetFaceControl(pcFile);
}

void CAppClientSkillPetViewLinks::ShowPetSlotButton(int32_t iSlot, bool bShow)
{
    CAppSkillWindow::ShowPetSlotControl(iSlot, bShow);
}

void CAppClientSkillPetViewLinks::ShowConfirmation(const char* pcKey, const char* pcCommand, const char* pcArgument)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    // If no string table exists, the user sees the raw key instead of a translated text.
    const char* pcText = pkStrings && pcKey ? pkStrings->GetString(pcKey) : pcKey;
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    // Kind 1 (OK and cancel), centred.
    UIMessageBox* pkBox = pkBoxes ? pkBoxes->ShowMessageBox("", pcText ? pcText : "", 1, 1, false) : nullptr;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    // The command is resolved only once a box is open and a command name was given. Otherwise -1
    // skips the link, so the later use of pkBox never meets a null pointer.
    const int32_t iCommand = pkBox && pcCommand && pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    if (iCommand >= 0 && pkBox->m_pkLeftButton)
        pkBox->m_pkLeftButton->AddCommandLink(iCommand, pcArgument ? pcArgument : "");
}

void CAppClientSkillPetViewLinks::ShowErrorBox(const char* pcText, const char* pcCaption)
{
    // Kind 0 here against 1 in ShowConfirmation; the text is shown untranslated, and the box is
    // not kept for a command link.
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance())
        pkBoxes->ShowMessageBox(pcCaption ? pcCaption : "", pcText ? pcText : "", 0, 1, false);
}
