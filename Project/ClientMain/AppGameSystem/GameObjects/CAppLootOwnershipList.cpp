/*
 * Keeps two vectors in step, so that the record at index i belongs to the loot object at index i.
 * Adding appends to both and offers the object to the registry; removing and clearing unregister
 * an object before deleting it.
 */
#include "CAppLootOwnershipList.h"

#include "CAppActorBase.h"
#include "CAppGroundObject.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"

namespace
{
// The registry entry of a loot object goes only when it is this object (an id held before keeps its entry).
void UnregisterLootObject(CAppGroundObject* pkObject)
{
    // Comparing the pointer matters because AddDrop may have found the id already taken by another
    // object.
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (pkRegistry && pkObject && pkRegistry->GetObject(pkObject->GetObjectID()) == pkObject)
        pkRegistry->Unregister(pkObject->GetObjectID());
}
} // namespace

void CAppLootOwnershipList::AddDrop(const DropRecord& kRecord)
{
    for (DropRecord& kHeld : m_kDrops)
    {
        if (kHeld.m_iDropID == kRecord.m_iDropID)
        {
            // Only the record changes; the loot object made for this id stays registered and the
            // two vectors keep equal lengths.
            kHeld = kRecord;
            return;
        }
    }
    m_kDrops.push_back(kRecord);
    auto* pkLoot = new CAppGroundObject(AppObjectID(kRecord.m_iDropID), obj_tbl_lootitem);
    m_kLootObjects.push_back(pkLoot);
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->Register(AppObjectID(kRecord.m_iDropID), pkLoot);
}

void CAppLootOwnershipList::RemoveDrop(int32_t iDropID)
{
    for (std::size_t i = 0; i < m_kDrops.size(); i++)
    {
        if (m_kDrops[i].m_iDropID != iDropID)
            continue;
        m_kDrops.erase(m_kDrops.begin() + std::ptrdiff_t(i));
        ++m_iRemovedCount;
        if (i < m_kLootObjects.size())
        {
            CAppGroundObject* pkLoot = m_kLootObjects[i];
            m_kLootObjects.erase(m_kLootObjects.begin() + std::ptrdiff_t(i));
            UnregisterLootObject(pkLoot);
            delete pkLoot;
        }
        break;
    }
    // Tested even when no record matched, so a call on an already empty list asks for the effect's
    // removal too.
    if (m_kDrops.empty() && m_pkOwner)
        CAppObjectLootServices::Get().RemoveLootOwnershipEffect(m_pkOwner);
}

void CAppLootOwnershipList::Clear()
{
    // Unlike RemoveDrop, this leaves the removed count and the owner's effect alone.
    m_kDrops.clear();
    for (CAppGroundObject* pkLoot : m_kLootObjects)
    {
        UnregisterLootObject(pkLoot);
        delete pkLoot;
    }
    m_kLootObjects.clear();
}
