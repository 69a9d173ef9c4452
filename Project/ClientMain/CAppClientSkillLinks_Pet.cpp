/*
 * Joins the skill window to the equipped pet. The pet's name and face model come from the
 * inventory and the character tables, the UID_SKILLVIEW_ controls are driven through the UI
 * manager, and slot marks, cooldowns and icon refreshes are passed on to the pet command bar.
 * Singletons are looked up afresh on every call, so an absent one turns the call into a no-op or
 * an empty or negative answer.
 */
#include "CAppClientSkillLinks.h"

#include "CAppPetCommandBar.h"

#include <cstring>
#include <string>

#include "AppCharacterTables.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "UIMessageBoxManager.h"
#include "UIObjectBase.h"
#include "UIStaticImage.h"
#include "windows.h"

namespace
{
// The pet table of the character tables.
constexpr int32_t PET_CHARACTER_TABLE = 3;

// The cast is unchecked: it relies on the equipped pet's item data being a pet item record. Null
// when there is no inventory or no pet is equipped.
const CAppPetItemRecord* EquippedPetItemRecord()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInven ? pkInven->GetEquippedPetItem() : nullptr;
    return pkPet ? reinterpret_cast<const CAppPetItemRecord*>(pkPet->GetItemData()) : nullptr;
}

UIObjectBase* FindPetViewControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}
} // namespace

bool CAppClientSkillLinks::GetPetItemName(std::string& kName)
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInven ? pkInven->GetEquippedPetItem() : nullptr;
    if (!pkPet)
        return false;
    kName = pkPet->GetName() ? pkPet->GetName() : "";
    return true;
}

// Three answers: -1 without a pet, without tables or with a code the pet table does not hold; 0
// when the character is known but has no resource record; 1 with kFace filled. kFace is left alone
// unless the answer is 1.
int32_t CAppClientSkillLinks::GetPetFaceName(std::string& kFace)
{
    const CAppPetItemRecord* pkRecord = EquippedPetItemRecord();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkRecord || !pkTables)
        return -1;
    // The resource code may fill its field with no terminator, so the copy goes into a zeroed
    // buffer one byte longer.
    char acCode[sizeof(pkRecord->m_aacResource[0]) + 1] = {};
    std::memcpy(acCode, pkRecord->m_aacResource[0], sizeof(pkRecord->m_aacResource[0]));
    if (!pkTables->FindCharacterRecord(PET_CHARACTER_TABLE, acCode))
        return -1;
    const CAppCharacterResRecord* pkRes = pkTables->FindCharacterResRecord(PET_CHARACTER_TABLE, acCode);
    if (!pkRes)
        return 0;
    kFace.assign(pkRes->m_acModel, strnlen(pkRes->m_acModel, sizeof(pkRes->m_acModel)));
    return 1;
}

std::string CAppClientSkillLinks::GetPetImageFolder()
{
    const CAppPathManager* pkPaths = g_pkAppPathManager;
    const char* pcFolder = pkPaths ? pkPaths->GetResourcePath(PET_CHARACTER_TABLE) : nullptr;
    return pcFolder ? pcFolder : "";
}

// Only the attributes are asked for, so a folder counts as existing too.
bool CAppClientSkillLinks::FileExists(const char* pcPath)
{
    return pcPath && GetFileAttributesA(pcPath) != INVALID_FILE_ATTRIBUTES;
}

// A null or empty file name clears the picture. The kind check must stay ahead of the static_cast,
// since the control is found by name alone.
void CAppClientSkillLinks::ShowPetFace(const char* pcFile)
{
    UIObjectBase* pkObject = FindPetViewControl("UID_SKILLVIEW_PETFACE");
    if (!pkObject || !NiIsKindOf(UIStaticImage::ms_kTypeRecord, pkObject))
        return;
    auto* pkFace = static_cast<UIStaticImage*>(pkObject);
    if (!pcFile || !*pcFile)
    {
        pkFace->ClearImage();
        return;
    }
    const UIRect& kRect = pkFace->GetRect();
    pkFace->SetImageFile(pcFile, 0, 0, static_cast<std::int16_t>(kRect.GetWidth()),
                         static_cast<std::int16_t>(kRect.GetHeight()));
}

void CAppClientSkillLinks::ShowPetSlotButton(int32_t iSlot, bool bShow)
{
    // Slot 2 gives UID_SKILLVIEW_PETSLOT2; a number without such a control is ignored.
    const std::string kName = "UID_SKILLVIEW_PETSLOT" + std::to_string(iSlot);
    if (UIObjectBase* pkButton = FindPetViewControl(kName.c_str()))
        pkButton->SetShow(bShow);
}

void CAppClientSkillLinks::ShowErrorBox(const char* pcText, const char* pcCaption)
{
    // The message box takes the caption first and the text second, the reverse of this method's
    // parameters.
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance())
        pkBoxes->ShowMessageBox(pcCaption ? pcCaption : "", pcText ? pcText : "", 0, 1, false);
}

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
