/*
 * Connects the pet window to the live game: CAppPetSystem holds a pointer to one object here and
 * calls it whenever the window needs something drawn, read or changed. The object has no fields,
 * so each call looks up its singleton, control or actor afresh and does nothing, or returns a
 * failure value, when that is missing. Controls are found by name and pets by object id, through
 * two small lookup helpers. Results reach the screen through UI controls, through icon lists in
 * the data registry, or through the pet's actor and item records. Install must run before the pet
 * system can reach any of this, and Uninstall withdraws the pointer.
 */
#include "CAppClientPetWindowLinks.h"

#include <cstring>
#include <string>

#include <winbase.h>

#include "AppCharacterTables.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "CAppActorBase.h"
#include "CAppActorBuff.h"
#include "CAppActorBuffList.h"
#include "CAppActorHeadInfo.h"
#include "CAppBankSystem.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppEffectManager.h"
#include "CAppEventSound.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppPetSystem.h"
#include "CAppPetWindowServices.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "NiNode.h"
#include "NiObject.h"
#include "UIIconArray.h"
#include "UIMessageBoxManager.h"
#include "UIObjectBase.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"

namespace
{
// Gives null both for a null name and for a UI manager that does not exist yet, so callers need
// only one test.
UIObjectBase* FindPetControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pcName ? pkUI->FindObject(pcName) : nullptr;
}

class PetWindowLinks : public CAppPetWindowServices
{
public:
    void SetBar(const char* pcBar, float fMaximum, float fValue) override
    {
        // A control of another type under this name is left alone, as is a missing one.
        if (auto* pkBar = NiCastTo<UIProgressBar>(FindPetControl(pcBar)))
        {
            // The range goes first, so the value is set against the new maximum and not against
            // the one left by an earlier call.
            pkBar->SetRange(0.0, fMaximum, 1.0);
            pkBar->SetValue(fValue);
        }
    }
    void SetControlState(const char* pcName, std::int32_t iState) override
    {
        if (auto* pkImage = NiCastTo<UIStateImage>(FindPetControl(pcName)))
            pkImage->SetState(std::uint32_t(iState));
    }
    void ShowControl(const char* pcName, bool bShow) override
    {
        if (UIObjectBase* pkControl = FindPetControl(pcName))
            pkControl->SetShow(bShow);
    }
    void SetControlAlpha(const char* pcName, float fAlpha) override
    {
        if (UIObjectBase* pkControl = FindPetControl(pcName))
            pkControl->SetAlpha(fAlpha);
    }
    void FillBuffIcons(std::uint32_t uiObjectID, const char* pcBuffList, const char* pcDebuffList,
                       std::uint32_t uiSlots) override
    {
        // Both lists are fetched, and thereby emptied, before the actor is looked up. If the pet
        // is gone, the window then shows empty lists and not the icons of the last pet. Moving the
        // actor test up would lose that.
        CAppIconListData* pkBuffs = IconList(pcBuffList, uiSlots);
        CAppIconListData* pkDebuffs = IconList(pcDebuffList, uiSlots);
        auto* pkActor = NiCastTo<CAppActorBase>(PetObject(uiObjectID));
        if (!pkActor)
            return;
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        // In a sea world the ship groups of the same actor are shown in place of its ordinary
        // buffs and debuffs.
        const bool bSea = pkStages && pkStages->IsSeaWorld();
        CAppActorBuffList& kBuffs = pkActor->GetBuffList();
        auto Fill = [&kBuffs](CAppIconListData* pkList, CAppActorBuffList::Group eGroup)
        {
            if (!pkList)
                return;
            // The loop runs over the actor's buffs, not over the slots, and buff i goes to slot i.
            // With 12 buffs and 10 slots, the icons for indices 10 and 11 are refused and must be
            // deleted here, because the list did not take them over. A buff without an icon leaves
            // its slot empty, and later ones do not move up.
            for (std::size_t i = 0; i < kBuffs.GetCount(eGroup); i++)
            {
                CAppActorBuff* pkBuff = kBuffs.GetAt(eGroup, i);
                CAppIconData* pkIcon = pkBuff ? pkBuff->CreateIconData() : nullptr;
                // The list refuses slots past its size; the icon is not shown then.
                if (pkIcon && !pkList->SetAt(static_cast<std::uint32_t>(i), pkIcon))
                    delete pkIcon;
            }
        };
        Fill(pkBuffs, bSea ? CAppActorBuffList::SHIP_BUFFS : CAppActorBuffList::BUFFS);
        Fill(pkDebuffs, bSea ? CAppActorBuffList::SHIP_DEBUFFS : CAppActorBuffList::DEBUFFS);
    }
    // Returns 1 with both strings filled, 0 when the pet's code is a known character but has no
    // resource record, and -1 when there is no equipped pet, no table manager or no such
    // character. The strings are written only for 1, so callers must check the result before using
    // them.
    std::int32_t GetPetFace(std::string& kFolder, std::string& kFace) override
    {
        const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
        const CAppItemBase* pkPet = pkInventory ? pkInventory->GetEquippedPetItem() : nullptr;
        const auto* pkRow = pkPet ? reinterpret_cast<const CAppPetItemRecord*>(pkPet->GetItemData()) : nullptr;
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        if (!pkRow || !pkTables)
            return -1;
        // The buffer is one byte longer than the field and starts zeroed, so a code that fills the
        // whole field still ends in a zero.
        char acCode[sizeof(pkRow->m_aacResource[0]) + 1] = {};
        std::memcpy(acCode, pkRow->m_aacResource[0], sizeof(pkRow->m_aacResource[0]));
        // The record itself is not used; this lookup only separates the -1 answer from the 0
        // answer below.
        if (!pkTables->FindCharacterRecord(obj_tbl_pet, acCode))
            return -1;
        const CAppCharacterResRecord* pkRes = pkTables->FindCharacterResRecord(obj_tbl_pet, acCode);
        if (!pkRes)
            return 0;
        const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(obj_tbl_pet) : nullptr;
        kFolder = pcFolder ? pcFolder : "";
        // The length is bounded by the field size, since a model name may fill the field without a
        // closing zero.
        kFace.assign(pkRes->m_acModel, strnlen(pkRes->m_acModel, sizeof(pkRes->m_acModel)));
        return 1;
    }
    bool SetControlImage(const char* pcName, const char* pcFile) override
    {
        auto* pkImage = NiCastTo<UIStaticImage>(FindPetControl(pcName));
        if (!pkImage || !pcFile)
            return false;
        // An empty file name is a request to clear the picture and counts as success, while a null
        // one fails above without touching the control.
        if (!*pcFile)
        {
            pkImage->ClearImage();
            return true;
        }
        // Testing the path first means that a missing file leaves the current picture in place.
        if (GetFileAttributesA(pcFile) == INVALID_FILE_ATTRIBUTES)
            return false;
        const UIRect& kRect = pkImage->GetRect();
        // The size passed is that of the control, so the control keeps its layout size whatever
        // picture is set.
        return pkImage->SetImageFile(pcFile, 0, 0, static_cast<std::int16_t>(kRect.GetWidth()),
                                     static_cast<std::int16_t>(kRect.GetHeight()));
    }
    void ShowErrorBox(const char* pcText, const char* pcCaption) override
    {
        if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance())
            pkBoxes->ShowMessageBox(pcCaption ? pcCaption : "", pcText ? pcText : "", 0, 1, false);
    }
    double GetPetLevelExp(std::int32_t iLevel) override
    {
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        const CAppDataTable* pkTable = pkTables ? pkTables->GetExpTable(0) : nullptr;
        // The level is used directly as the row number in table 0, and row 0 is never read. With
        // 100 records, levels 1 to 99 give a value; 0, negative levels and 100 upwards give 0.0.
        if (!pkTable || iLevel <= 0 || iLevel >= pkTable->GetRecordCount())
            return 0.0;
        const auto* pkRecord = reinterpret_cast<const CAppExpRecord*>(pkTable->GetRecord(std::uint16_t(iLevel)));
        return pkRecord ? pkRecord->m_iNextLevelExp : 0.0;
    }
    void PlayEventSound(const char* pcName) override
    {
        if (CAppEventSound* pkSound = CAppEventSound::GetInstancePointer())
            pkSound->Play(pcName);
    }
    void AttachPetEffect(std::uint32_t uiPetID, const char* pcFile) override
    {
        CAppObjectBase* pkPet = PetObject(uiPetID);
        CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
        // The effect hangs on the pet's scene node, so an actor that has no node yet gets none.
        if (pkPet && pkEffects && pkPet->GetNode())
            pkEffects->CreateEffectOnNode(pcFile, pkPet->GetNode(), true, uiPetID, false, false, true);
    }
    void SetPetActorValues(std::uint32_t uiPetID, std::int32_t iMaxHP, std::int32_t iHP, std::int32_t iMaxMP,
                           std::int32_t iMP) override
    {
        CAppObjectBase* pkPet = PetObject(uiPetID);
        if (!pkPet)
            return;
        // Each maximum is set before its current value, so that after a level-up the new HP and MP
        // are not applied against the old limits. HP goes through a change record, while MP is set
        // directly.
        pkPet->SetMaxHP(iMaxHP);
        CAppHPChange kChange;
        kChange.m_iNewHP = iHP;
        pkPet->ApplyHPChange(kChange);
        pkPet->SetMaxMP(iMaxMP);
        pkPet->SetMP(iMP);
    }

    bool ReplaceBankPetRecord(std::int32_t iStorage, std::uint16_t usSlot, const std::uint8_t* pucRecord) override
    {
        CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
        CAppItemBase* pkItem = pkBank ? pkBank->GetItemOf(iStorage, usSlot) : nullptr;
        // The slot may have been emptied or given another item since the caller chose it, so only
        // a pet item accepts the record. The pointer comes without a length; the caller must
        // supply a full pet record.
        if (!pkItem || pkItem->GetItemType() != item_tbl_pet || !pucRecord)
            return false;
        pkItem->SetPetRecord(pucRecord);
        // The slot is refreshed after the record is replaced, so that it is rebuilt from the new
        // data.
        pkBank->RefreshSlot(iStorage, usSlot);
        return true;
    }
    void RenamePetActor(std::uint32_t uiPetID, const char* pcName) override
    {
        CAppObjectBase* pkPet = PetObject(uiPetID);
        if (!pkPet || !pcName)
            return;
        // The actor is renamed first because the head text and the target panel below both read
        // the name back from it.
        pkPet->SetName(pcName);
        if (CAppActorHeadInfo* pkHead = pkPet->GetHeadInfo())
            pkHead->SetNameText(pkPet->GetName().c_str(), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
        // The target id is signed and the pet id unsigned, hence the cast. The panel is changed
        // only while this pet is the target.
        if (pkTargets && pkTargets->GetTargetId() == static_cast<std::int32_t>(uiPetID))
            pkTargets->SetTargetName(pkPet->GetName().c_str());
    }
    bool ReplacePetItemRecord(std::uint16_t usSerial, const std::uint8_t* pucRecord) override
    {
        const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
        CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemBySerial(usSerial) : nullptr;
        // The same conditions as for the bank apply, but the item is found by its serial and no
        // slot refresh is made here.
        if (!pkItem || pkItem->GetItemType() != item_tbl_pet || !pucRecord)
            return false;
        pkItem->SetPetRecord(pucRecord);
        return true;
    }

private:
    // The named icon list, made with that many entries when missing, emptied.
    static CAppIconListData* IconList(const char* pcName, std::uint32_t uiSlots)
    {
        CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
        CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(pcName, eICONLIST) : nullptr;
        // The registry may already hold an item of another type under this name; without this test
        // the static_cast below would treat it as an icon list.
        if (!pkItem || pkItem->GetDataType() != eICONLIST)
            return nullptr;
        auto* pkList = static_cast<CAppIconListData*>(pkItem);
        // The size is changed only when it differs, but the list is emptied on every call, so the
        // caller always starts from blank slots.
        if (pkList->GetSize() != uiSlots)
            pkList->SetSize(uiSlots);
        pkList->RemoveAll();
        return pkList;
    }
    static CAppObjectBase* PetObject(std::uint32_t uiPetID)
    {
        CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
        return pkRegistry ? pkRegistry->GetObject(uiPetID) : nullptr;
    }
};

// Static lifetime keeps the pointer held by the pet system valid until the program ends.
PetWindowLinks s_kPetWindowLinks;
} // namespace

void CAppClientPetWindowLinks::Install()
{
    CAppPetSystem::SetWindowServices(&s_kPetWindowLinks);
}

void CAppClientPetWindowLinks::Uninstall()
{
    // The pointer is cleared only if it is still this object, so services installed by someone
    // else in the meantime stay in force.
    if (CAppPetSystem::GetWindowServices() == &s_kPetWindowLinks)
        CAppPetSystem::SetWindowServices(nullptr);
}
