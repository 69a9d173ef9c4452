// Helpers of the managers that publish their settings as named data items: each item is made through the data
// registry only when the registries exist (tools and tests without them get null items, which the managers
// treat as "use the default"), given its range and default, and notified once. Main thread.
#pragma once

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"

namespace AppDataItemUtil
{
// The float item with its range (minimum, maximum, step) and value; null without the registries.
inline CAppFloatData* MakeFloat(const char* pcName, float fValue, float fMin, float fMax, float fStep)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    auto* pkItem = pkRegistry ? static_cast<CAppFloatData*>(pkRegistry->GetOrCreate(pcName, eFLOAT)) : nullptr;
    if (pkItem)
    {
        pkItem->SetRange(CAppNumericData::FloatBits(fMin), CAppNumericData::FloatBits(fMax),
                         CAppNumericData::FloatBits(fStep));
        pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
    }
    return pkItem;
}

// The float item with its value and no range.
inline CAppFloatData* MakeFloat(const char* pcName, float fValue)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    auto* pkItem = pkRegistry ? static_cast<CAppFloatData*>(pkRegistry->GetOrCreate(pcName, eFLOAT)) : nullptr;
    if (pkItem)
        pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
    return pkItem;
}

inline CAppBoolData* MakeBool(const char* pcName, bool bValue)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    auto* pkItem = pkRegistry ? static_cast<CAppBoolData*>(pkRegistry->GetOrCreate(pcName, eBOOL)) : nullptr;
    if (pkItem)
        pkItem->SetBoolValue(bValue);
    return pkItem;
}

inline CAppColorData* MakeColor(const char* pcName, float fR, float fG, float fB)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    auto* pkItem = pkRegistry ? static_cast<CAppColorData*>(pkRegistry->GetOrCreate(pcName, eNICOLOR)) : nullptr;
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
