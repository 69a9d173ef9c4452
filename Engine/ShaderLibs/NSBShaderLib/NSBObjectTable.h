// NSBObjectTable: the scene objects a text shader file names (lights, texture effects), by name, object type
// and index. Filled by the text parser only and never stored in a binary file. Main thread only.
#pragma once

#include "NiHeapObject.h"

#include <cstdint>
#include <string>
#include <vector>

class NSBObjectTable : public NiHeapObject
{
public:
    struct ObjectDesc
    {
        std::string m_kName;
        std::uint32_t m_uiType = 0;
        std::uint32_t m_uiIndex = 0;
    };

    // Case-insensitive; null when absent.
    const ObjectDesc* GetObjectByName(const char* pcName) const;
    // False when an entry of that name exists.
    bool AddObject(const char* pcName, std::uint32_t uiType, std::uint32_t uiIndex);
    std::uint32_t GetObjectCount() const { return std::uint32_t(m_kObjects.size()); }

private:
    std::vector<ObjectDesc> m_kObjects;
};
