/*
 * Turns a table of factories into a map from class name to descriptor and answers lookups from it.
 * GetInstance picks the table, the constructor runs its factories, and the destructor deletes the
 * descriptors. Creating an object by name and finding the descriptor of a live object both end in
 * FindDescriptor. The menu templates go another way: they clone a form the UI manager has loaded.
 * A table passed to SetFactoryTable affects only a registry built afterwards.
 */
#include "UIDescriptorManager.h"

#include "CAppUIManager.h"
#include "NiTypeRecord.h"
#include "UIClassDescriptor.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIObjectBase.h"

const UIDescriptorFactory* UIDescriptorManager::ms_pkFactories = nullptr;
std::uint32_t UIDescriptorManager::ms_uiFactoryCount = 0;

namespace
{
constexpr std::uint32_t kBuckets = 37;
} // namespace

UIDescriptorManager* UIDescriptorManager::GetInstance()
{
    if (!ms_pkInstance)
    {
        std::uint32_t uiCount = ms_uiFactoryCount;
        const UIDescriptorFactory* pkTable = ms_pkFactories ? ms_pkFactories : GetGameFactoryTable(uiCount);
        ms_pkInstance = new UIDescriptorManager(pkTable, uiCount);
    }
    return ms_pkInstance;
}

void UIDescriptorManager::SetFactoryTable(const UIDescriptorFactory* pkTable, std::uint32_t uiCount)
{
    ms_pkFactories = pkTable;
    ms_uiFactoryCount = pkTable ? uiCount : 0;
}

UIDescriptorManager::UIDescriptorManager(const UIDescriptorFactory* pkTable, std::uint32_t uiCount)
    : m_kDescriptors(kBuckets, true)
{
    for (std::uint32_t i = 0; pkTable && i < uiCount; ++i)
    {
        if (!pkTable[i].m_pfnCreate)
            continue;
        UIClassDescriptor* pkDescriptor = pkTable[i].m_pfnCreate();
        if (!pkDescriptor)
            continue;
        // The key is the name the descriptor itself reports. When two descriptors report the same
        // name, the earlier one is deleted before its entry is replaced, so the last factory wins.
        UIClassDescriptor* pkEarlier = nullptr;
        if (m_kDescriptors.GetAt(pkDescriptor->GetClassName(), pkEarlier))
            delete pkEarlier;
        m_kDescriptors.SetAt(pkDescriptor->GetClassName(), pkDescriptor);
    }
}

UIDescriptorManager::~UIDescriptorManager()
{
    for (auto kPos = m_kDescriptors.GetFirstPos(); kPos;)
    {
        const char* pcName = nullptr;
        UIClassDescriptor* pkDescriptor = nullptr;
        m_kDescriptors.GetNext(kPos, pcName, pkDescriptor);
        delete pkDescriptor;
    }
    m_kDescriptors.RemoveAll();
}

UIClassDescriptor* UIDescriptorManager::FindDescriptor(const char* pcClassName) const
{
    UIClassDescriptor* pkDescriptor = nullptr;
    return pcClassName && m_kDescriptors.GetAt(pcClassName, pkDescriptor) ? pkDescriptor : nullptr;
}

UIClassDescriptor* UIDescriptorManager::FindDescriptorOf(const UIObjectBase* pkObject) const
{
    if (!pkObject)
        return nullptr;
    const NiTypeRecord* pkRecord = pkObject->GetTypeRecord();
    // Dividing by the alignment drops address bits that are zero in every record. With an
    // alignment of 8, neighbours at 0x1000 and 0x1008 get slots 0 and 1, while records 256 bytes
    // apart share a slot and replace each other.
    TypeCacheEntry& kEntry =
        m_akTypeCache[(reinterpret_cast<std::uintptr_t>(pkRecord) / alignof(NiTypeRecord)) % TYPE_CACHE_SIZE];
    if (kEntry.m_pvRecord != pkRecord)
    {
        // A null answer is stored too, so an unregistered class is not looked up by name again
        // while it keeps its slot.
        kEntry.m_pvRecord = pkRecord;
        kEntry.m_pkDescriptor = FindDescriptor(pkRecord->GetName());
    }
    return kEntry.m_pkDescriptor;
}

void UIDescriptorManager::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcClassName, std::int32_t iID,
                                            const char* pcName) const
{
    spOut = nullptr;
    if (UIClassDescriptor* pkDescriptor = FindDescriptor(pcClassName))
        pkDescriptor->CreateNamedObject(spOut, pcName, iID);
}

void UIDescriptorManager::CloneTemplateForm(NiRefPtr<UIObjectBase>& spOut, const char* pcUID) const
{
    spOut = nullptr;
    const std::int32_t iID = UIIDRegistry::GetInstance()->GetID(pcUID);
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    if (iID == -1 || !pkManager)
        return;
    UIForm* pkForm = pkManager->FindFormByID(iID);
    if (!pkForm)
        return;
    pkForm->Clone(spOut);
    if (!spOut)
        return;
    // The id -1 is the value refused above as no id, so the copy cannot be taken for the template.
    spOut->SetID(-1);
    spOut->SetShow(false);
}

void UIDescriptorManager::CloneMenuBarTemplate(NiRefPtr<UIObjectBase>& spOut) const
{
    CloneTemplateForm(spOut, "UID_MENUBAR");
}

void UIDescriptorManager::ClonePopupMenuTemplate(NiRefPtr<UIObjectBase>& spOut) const
{
    CloneTemplateForm(spOut, "UID_POPUPMENU");
}
