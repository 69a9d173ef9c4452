/*
 * Turns item names into ids and ids into items, and builds the items. A lookup by name asks
 * CAppDataIDRegistry for the id and then CAppDataNameMap for the item under it; GetOrCreate adds
 * an item built by the factory when that finds nothing. Ids outlive items, so an item removed and
 * made again under its name gets the same id while the id registry exists. Each registry's
 * constructor publishes the object in ms_pkInstance, which its GetInstance tests before creating
 * one.
 */
#include "CAppDataRegistry.h"

#include "AppLog.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppTreeData.h"

CAppDataIDRegistry::CAppDataIDRegistry()
{
    ms_pkInstance = this;
}

CAppDataIDRegistry::~CAppDataIDRegistry() = default;

CAppDataIDRegistry* CAppDataIDRegistry::GetInstance()
{
    return ms_pkInstance ? ms_pkInstance : new CAppDataIDRegistry;
}

int32_t CAppDataIDRegistry::Find(const char* pcName) const
{
    return pcName ? m_kNames.Find(pcName) : -1;
}

int32_t CAppDataIDRegistry::FindOrAdd(const char* pcName)
{
    if (!pcName)
        return -1;
    // A known name is answered here and keeps its id; Add is reached for new names.
    const int32_t iID = m_kNames.Find(pcName);
    if (iID >= 0)
        return iID;
    const uint32_t uiIndex = m_kNames.Add(pcName);
    // The table's own failure mark is turned into -1, so callers need to test for a negative id
    // and nothing else.
    return uiIndex == CAppNameIndexTable::INVALID_INDEX ? -1 : static_cast<int32_t>(uiIndex);
}

const char* CAppDataIDRegistry::GetName(int32_t iID) const
{
    return iID < 0 ? nullptr : m_kNames.GetName(static_cast<uint32_t>(iID));
}

CAppDataNameMap::CAppDataNameMap() : m_kMap(HASH_SIZE)
{
    ms_pkInstance = this;
}

CAppDataNameMap::~CAppDataNameMap()
{
    DeleteAll();
}

CAppDataNameMap* CAppDataNameMap::GetInstance()
{
    return ms_pkInstance ? ms_pkInstance : new CAppDataNameMap;
}

CAppDataItem* CAppDataNameMap::Find(const char* pcName) const
{
    // Read without creating: with no id registry no name has an id, so the answer is null.
    CAppDataIDRegistry* pkIDs = CAppDataIDRegistry::GetInstancePointer();
    return pkIDs ? FindByID(pkIDs->Find(pcName)) : nullptr;
}

CAppDataItem* CAppDataNameMap::FindByID(int32_t iID) const
{
    // Unknown names arrive as -1 and unnamed items carry -1, so neither reaches the map.
    if (iID < 0)
        return nullptr;
    CAppDataItem* pkItem = nullptr;
    return m_kMap.GetAt(iID, pkItem) ? pkItem : nullptr;
}

bool CAppDataNameMap::Add(int32_t iID, CAppDataItem* pkItem)
{
    // An id maps to one item at a time. A refused item stays with the caller, since the map takes
    // over only what it stores.
    if (FindByID(iID))
        return false;
    m_kMap.SetAt(iID, pkItem);
    return true;
}

bool CAppDataNameMap::Remove(CAppDataItem** ppkItem)
{
    if (!ppkItem || !*ppkItem)
        return false;
    // The entry goes by id alone, without comparing pointers; CAppDataRegistry makes that
    // comparison before it calls this.
    return m_kMap.RemoveAt((*ppkItem)->GetID());
}

void CAppDataNameMap::DeleteAll()
{
    // Items are taken out before they are deleted, so an item's destructor never sees itself in the map.
    while (m_kMap.GetCount() > 0)
    {
        // The first position is taken afresh in each round, because the entry it stands for is
        // removed below.
        auto kPos = m_kMap.GetFirstPos();
        int32_t iID = -1;
        CAppDataItem* pkItem = nullptr;
        m_kMap.GetNext(kPos, iID, pkItem);
        m_kMap.RemoveAt(iID);
        delete pkItem;
    }
}

CAppDataFactory& CAppDataFactory::Get()
{
    static CAppDataFactory s_kFactory;
    return s_kFactory;
}

CAppDataItem* CAppDataFactory::Build(nsDataType eType, int32_t iID)
{
    switch (eType)
    {
    case eINT:
        return new CAppIntData(iID);
    case eUINT:
        return new CAppUIntData(iID);
    case eBOOL:
        return new CAppBoolData(iID);
    case eFLOAT:
        return new CAppFloatData(iID);
    case eDOUBLE:
        return new CAppDoubleData(iID);
    case eNICOLOR:
        return new CAppColorData(iID);
    case eSTRING:
        return new CAppStringData(iID);
    case ePOINTER:
        return new CAppPointerListData(iID);
    case eSTRUCTLIST:
        return new CAppStructListData(iID);
    case eEVENT:
        return new CAppEventData(iID);
    case eNIPOINT2:
        return new CAppPoint2Data(iID);
    case eNIPOINT3:
        return new CAppPoint3Data(iID);
    case eICON:
        return new CAppIconData(iID);
    case eICONLIST:
        return new CAppIconListData(iID);
    case eTREENODEDATA:
        return new CAppTreeNodeData(iID);
    case eTREEDATA:
        return new CAppTreeData(iID);
    default:
        return nullptr;
    }
}

CAppDataItem* CAppDataFactory::Create(const char* pcName, nsDataType eType) const
{
    const int32_t iID = CAppDataIDRegistry::GetInstance()->FindOrAdd(pcName);
    if (iID < 0)
        return nullptr;
    return Build(eType, iID);
}

CAppDataItem* CAppDataFactory::Create(nsDataType eType) const
{
    if (eType == eSTRUCTLIST || eType == eEVENT)
        return nullptr;
    return Build(eType, -1);
}

CAppDataRegistry::CAppDataRegistry()
{
    ms_pkInstance = this;
}

CAppDataRegistry::~CAppDataRegistry() = default;

CAppDataRegistry* CAppDataRegistry::GetInstance()
{
    return ms_pkInstance ? ms_pkInstance : new CAppDataRegistry;
}

CAppDataItem* CAppDataRegistry::GetOrCreate(const char* pcName, nsDataType eType)
{
    CAppDataNameMap* pkMap = CAppDataNameMap::GetInstance();
    if (CAppDataItem* pkItem = pkMap->Find(pcName))
    {
        if (pkItem->IsDataType(eType))
            return pkItem;
        WriteUIErrorLog("DataItem %s : held as %s, asked as %s", pcName, GetDataTypeName(pkItem->GetDataType()),
                        GetDataTypeName(eType));
        return nullptr;
    }
    CAppDataItem* pkItem = CAppDataFactory::Get().Create(pcName, eType);
    if (!pkItem)
        return nullptr;
    // The map owns the item from here on and deletes it in DeleteAll unless it is removed earlier.
    pkMap->Add(pkItem->GetID(), pkItem);
    return pkItem;
}

CAppDataItem* CAppDataRegistry::Find(const char* pcName) const
{
    return CAppDataNameMap::GetInstance()->Find(pcName);
}

bool CAppDataRegistry::Remove(CAppDataItem** ppkItem)
{
    if (!ppkItem || !*ppkItem)
        return false;
    CAppDataNameMap* pkMap = CAppDataNameMap::GetInstance();
    // Only the registered item itself is deleted: an unnamed item that happens to share an id stays.
    if (pkMap->FindByID((*ppkItem)->GetID()) != *ppkItem)
        return true;
    // The entry goes before the item does: the destructor calls OnDetach on the observers, and a
    // lookup made from there must not find a half-destroyed item.
    pkMap->Remove(ppkItem);
    delete *ppkItem;
    *ppkItem = nullptr;
    return true;
}

bool CAppDataRegistry::RemoveNamed(const char* pcName, const CAppDataItem* pkItem)
{
    CAppDataNameMap* pkMap = CAppDataNameMap::GetInstancePointer();
    // The lookup yields the item registered now. What is deleted below is this pointer, after it
    // has proved equal to pkItem; a null pkItem skips the lookup.
    CAppDataItem* pkFound = pkMap && pkItem ? pkMap->Find(pcName) : nullptr;
    if (!pkFound || pkFound != pkItem)
        return false;
    pkMap->Remove(&pkFound);
    delete pkFound;
    return true;
}

bool CAppDataRegistry::AddObserver(const char* pcName, CAppDataObserver* pkObserver)
{
    // Nothing is created here, so the item must exist before its observers are attached by name.
    CAppDataItem* pkItem = Find(pcName);
    if (!pkItem)
        return false;
    pkItem->AddObserver(pkObserver);
    return true;
}

void CAppDataRegistry::Register(const char* pcName, nsDataType eType)
{
    // The kind matters only when the item is made: an existing item of another kind is left as it
    // is, without the log line GetOrCreate would write.
    if (!Find(pcName))
        GetOrCreate(pcName, eType);
}

void CreateDataRegistries()
{
    CAppDataIDRegistry::GetInstance();
    CAppDataNameMap::GetInstance();
    CAppDataRegistry::GetInstance();
}

void DestroyDataRegistries()
{
    CAppDataNameMap::DestroyInstance();
    CAppDataIDRegistry::DestroyInstance();
    CAppDataRegistry::DestroyInstance();
}
