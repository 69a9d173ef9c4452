/*
 * Keeps a list of name and item pairs so that callers can write data items by name. Add obtains an
 * item through AppDataItemUtil and stores it; the setters look the name up with Find and forward
 * to the item's virtual setter, doing nothing for a name not held. RemoveAll hands back each item
 * by name and pointer, then empties the list.
 */
#include "CAppDataItemSet.h"

#include "AppDataItemUtil.h"

CAppDataItem* CAppDataItemSet::Add(const char* pcName, nsDataType eType, const char* pcText)
{
    CAppDataItem* pkItem = AppDataItemUtil::Make<CAppDataItem>(pcName, eType);
    if (!pkItem)
        return nullptr;
    // Names are not compared with those already held: a second Add of a name appends another
    // entry, and Find keeps answering the first.
    m_kItems.emplace_back(pcName, pkItem);
    if (pcText)
        pkItem->SetText(pcText);
    return pkItem;
}

CAppDataItem* CAppDataItemSet::Find(const char* pcName) const
{
    for (const auto& kEntry : m_kItems)
    {
        if (kEntry.first == pcName)
            return kEntry.second;
    }
    return nullptr;
}

void CAppDataItemSet::SetText(const char* pcName, const char* pcText) const
{
    if (CAppDataItem* pkItem = Find(pcName))
        pkItem->SetText(pcText);
}

void CAppDataItemSet::SetUInt(const char* pcName, uint32_t uiValue) const
{
    if (CAppDataItem* pkItem = Find(pcName))
        pkItem->SetIntValue(uiValue);
}

void CAppDataItemSet::SetColoredText(const char* pcName, const char* pcText, float fR, float fG, float fB,
                                     float fA) const
{
    if (CAppDataItem* pkItem = Find(pcName))
        pkItem->SetColoredText(pcText, fR, fG, fB, fA);
}

void CAppDataItemSet::SetColoredValue(const char* pcName, uint32_t uiValue, float fR, float fG, float fB,
                                      float fA) const
{
    if (CAppDataItem* pkItem = Find(pcName))
        pkItem->SetColoredValue(uiValue, fR, fG, fB, fA);
}

void CAppDataItemSet::SetRange(const char* pcName, uint32_t uiMax) const
{
    if (CAppDataItem* pkItem = Find(pcName))
        pkItem->SetRange(0, uiMax, 1);
}

void CAppDataItemSet::RemoveAll()
{
    for (const auto& kEntry : m_kItems)
    {
        const char* pcName = kEntry.first.c_str();
        const CAppDataItem* pkItem = kEntry.second;
        // Only the pointer's value is passed on; the item is not read here.
        AppDataItemUtil::RemoveItems(&pcName, &pkItem, 1);
    }
    m_kItems.clear();
}
