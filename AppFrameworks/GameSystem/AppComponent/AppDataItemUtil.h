// Helpers of the managers that publish their settings as named data items: each item is made through the data
// registry only when the registries exist (tools and tests without them get null items, which the managers
// treat as "use the default"), given its range and default, and notified once. Main thread.
#pragma once

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"

#include <initializer_list>

namespace AppDataItemUtil
{
// The registered item of the name and kind; null without the registries.
template <class T> T* Make(const char* pcName, nsDataType eType)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    return pkRegistry ? static_cast<T*>(pkRegistry->GetOrCreate(pcName, eType)) : nullptr;
}

// The float item with its value and, when given, its range (minimum, maximum, step).
inline CAppFloatData* MakeFloat(const char* pcName, float fValue, bool bRange = false, float fMin = 0.0f,
                                float fMax = 0.0f, float fStep = 0.0f)
{
    auto* pkItem = Make<CAppFloatData>(pcName, eFLOAT);
    if (pkItem && bRange)
        pkItem->SetRange(CAppNumericData::FloatBits(fMin), CAppNumericData::FloatBits(fMax),
                         CAppNumericData::FloatBits(fStep));
    if (pkItem)
        pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
    return pkItem;
}

inline CAppFloatData* MakeFloat(const char* pcName, float fValue, float fMin, float fMax, float fStep)
{
    return MakeFloat(pcName, fValue, true, fMin, fMax, fStep);
}

inline CAppBoolData* MakeBool(const char* pcName, bool bValue)
{
    auto* pkItem = Make<CAppBoolData>(pcName, eBOOL);
    if (pkItem)
        pkItem->SetBoolValue(bValue);
    return pkItem;
}

inline CAppColorData* MakeColor(const char* pcName, float fR, float fG, float fB)
{
    auto* pkItem = Make<CAppColorData>(pcName, eNICOLOR);
    if (pkItem)
        pkItem->SetPoint3Value(fR, fG, fB);
    return pkItem;
}

inline float FloatOf(const CAppFloatData* pkItem, float fDefault)
{
    return pkItem ? pkItem->GetFloat() : fDefault;
}

inline void SetFloat(CAppFloatData* pkItem, float fValue)
{
    if (pkItem)
        pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
}

// The registered row list of the name, given the row layout of the members' kinds when it has none yet; null
// without the registries or when the name holds an item of another kind.
inline CAppStructListData* MakeRowList(const char* pcName, std::initializer_list<nsDataType> kLayout)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(pcName, eSTRUCTLIST) : nullptr;
    if (!pkItem || !pkItem->IsDataType(eSTRUCTLIST))
        return nullptr;
    auto* pkList = static_cast<CAppStructListData*>(pkItem);
    if (!pkList->GetLayout())
    {
        auto* pkLayout = new CAppStructLayout;
        for (nsDataType eType : kLayout)
            pkLayout->AddMember(eType);
        pkList->SetLayout(pkLayout);
    }
    return pkList;
}

// Whether the item is still the one registered under the name (compared, never read).
inline bool IsRegistered(const char* pcName, const CAppDataItem* pkItem)
{
    const CAppDataNameMap* pkMap = CAppDataNameMap::GetInstancePointer();
    return pkItem && pkMap && pkMap->Find(pcName) == pkItem;
}

// The item while the registry still holds it under the name, else null (a test or a shut-down may have made the
// registry again, which drops the old items).
template <class T> T* LiveItem(T* pkItem, const char* pcName)
{
    return CAppDataRegistry::GetInstancePointer() && IsRegistered(pcName, pkItem) ? pkItem : nullptr;
}

// Deletes the named items an owner made (compared by address, never read: the registries may have gone first).
inline void RemoveItems(const char* const* ppcNames, const CAppDataItem* const* ppkItems, int iCount)
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        for (int i = 0; i < iCount; i++)
            pkRegistry->RemoveNamed(ppcNames[i], ppkItems[i]);
    }
}
} // namespace AppDataItemUtil
