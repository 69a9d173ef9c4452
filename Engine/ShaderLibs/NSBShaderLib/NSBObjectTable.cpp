/*
 * Keeps a plain list searched from the front, in which AddObject refuses null names and names
 * already present in any letter case.
 */
#include "NSBObjectTable.h"

#include <win32crt.h>

const NSBObjectTable::ObjectDesc* NSBObjectTable::GetObjectByName(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    for (const ObjectDesc& kDesc : m_kObjects)
    {
        // The pointer leads into the vector, so a later AddObject can make it invalid.
        if (_stricmp(kDesc.m_kName.c_str(), pcName) == 0)
            return &kDesc;
    }
    return nullptr;
}

bool NSBObjectTable::AddObject(const char* pcName, std::uint32_t uiType, std::uint32_t uiIndex)
{
    if (!pcName || GetObjectByName(pcName))
        return false;
    m_kObjects.push_back({pcName, uiType, uiIndex});
    return true;
}
