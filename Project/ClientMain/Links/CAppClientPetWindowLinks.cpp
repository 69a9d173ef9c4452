#include "CAppClientPetWindowLinks.h"

#include "AppCharacterTables.h"
#include "AppItemKind.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppEffectManager.h"
#include "CAppEventSound.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppPetSystem.h"
#include "CAppPetWindowServices.h"
#include "CAppUIManager.h"
#include "NiNode.h"
#include "NiObject.h"
#include "UIObjectBase.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"

namespace
{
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
        if (auto* pkBar = NiCastTo<UIProgressBar>(FindPetControl(pcBar)))
        {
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
    double GetPetLevelExp(std::int32_t iLevel) override
    {
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        const CAppDataTable* pkTable = pkTables ? pkTables->GetExpTable(0) : nullptr;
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
        if (pkPet && pkEffects && pkPet->GetNode())
            pkEffects->CreateEffectOnNode(pcFile, pkPet->GetNode(), true, uiPetID, false, false, true);
    }
    void SetPetActorValues(std::uint32_t uiPetID, std::int32_t iMaxHP, std::int32_t iHP, std::int32_t iMaxMP,
                           std::int32_t iMP) override
    {
        CAppObjectBase* pkPet = PetObject(uiPetID);
        if (!pkPet)
            return;
        pkPet->SetMaxHP(iMaxHP);
        CAppHPChange kChange;
        kChange.m_iNewHP = iHP;
        pkPet->ApplyHPChange(kChange);
        pkPet->SetMaxMP(iMaxMP);
        pkPet->SetMP(iMP);
    }

    bool ReplacePetItemRecord(std::uint16_t usSerial, const std::uint8_t* pucRecord) override
    {
        const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
        CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemBySerial(usSerial) : nullptr;
        if (!pkItem || pkItem->GetItemType() != item_tbl_pet || !pucRecord)
            return false;
        pkItem->SetPetRecord(pucRecord);
        return true;
    }

private:
    static CAppObjectBase* PetObject(std::uint32_t uiPetID)
    {
        CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
        return pkRegistry ? pkRegistry->GetObject(uiPetID) : nullptr;
    }
};

PetWindowLinks s_kPetWindowLinks;
} // namespace

void CAppClientPetWindowLinks::Install()
{
    CAppPetSystem::SetWindowServices(&s_kPetWindowLinks);
}

void CAppClientPetWindowLinks::Uninstall()
{
    if (CAppPetSystem::GetWindowServices() == &s_kPetWindowLinks)
        CAppPetSystem::SetWindowServices(nullptr);
}
