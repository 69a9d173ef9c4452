#include "CAppPetSystem.h"

#include "AppObjectDefine.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"

namespace
{
void SetPetItemText(const char* pcItem, const char* pcText)
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkItem = pkRegistry->GetOrCreate(pcItem, eSTRING))
            pkItem->SetText(pcText ? pcText : "");
}
} // namespace

CAppPetSystem* CAppPetSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppPetSystem;
    return ms_pkInstance;
}

CAppPetSystem::CAppPetSystem()
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        pkRegistry->GetOrCreate(NAME_ITEM, eSTRING);
        pkRegistry->GetOrCreate(CLASS_ITEM, eSTRING);
    }
}

CAppPetSystem::~CAppPetSystem()
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        for (const char* pcName : {NAME_ITEM, CLASS_ITEM})
            pkRegistry->RemoveNamed(pcName, pkRegistry->Find(pcName));
}

void CAppPetSystem::SetPet(std::uint32_t uiObjectID, std::uint16_t usCode, const char* pcGivenName)
{
    m_uiPetID = uiObjectID;
    m_usPetCode = usCode;
    m_kGivenName = pcGivenName ? pcGivenName : "";
}

void CAppPetSystem::ClearPet()
{
    SetPet(NO_PET, NO_CODE, nullptr);
}

const char* CAppPetSystem::TableName() const
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || m_uiPetID == NO_PET)
        return "";
    const char* pcName = pkTables->GetCharacterName(obj_tbl_pet, m_usPetCode);
    return pcName ? pcName : "";
}

void CAppPetSystem::UpdatePetNameUI()
{
    SetPetItemText(NAME_ITEM, m_kGivenName.empty() ? TableName() : m_kGivenName.c_str());
}

void CAppPetSystem::UpdatePetKindUI()
{
    SetPetItemText(CLASS_ITEM, TableName());
}
