/*
 * Supplies the answers a constant map gives when its derived class does not handle an entry. Each
 * of the seven entry operations returns ENTRY_NOT_SUPPORTED (48) without reading its arguments or
 * changing any state. Success is 0, so callers must compare the result with 0: taken as a bool, 48
 * would read as true. The operations do not forward to one another, so a class that overrides
 * AddEntry alone still refuses the other six.
 */
#include "NiShaderConstantMap.h"

// m_pvOwner is a plain pointer and is not freed here.
NiShaderConstantMap::~NiShaderConstantMap() = default;

std::uint32_t NiShaderConstantMap::AddEntry(const char*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                            const char*, std::uint32_t, std::uint32_t, const void*, bool)
{
    return ENTRY_NOT_SUPPORTED;
}

std::uint32_t NiShaderConstantMap::AddPredefinedEntry(const char*, std::uint32_t, std::uint32_t, const char*)
{
    return ENTRY_NOT_SUPPORTED;
}

std::uint32_t NiShaderConstantMap::AddAttributeEntry(const char*, std::uint32_t, std::uint32_t, std::uint32_t,
                                                     std::uint32_t, const char*, std::uint32_t, std::uint32_t,
                                                     const void*, bool)
{
    return ENTRY_NOT_SUPPORTED;
}

std::uint32_t NiShaderConstantMap::AddConstantEntry(const char*, std::uint32_t, std::uint32_t, std::uint32_t,
                                                    std::uint32_t, const char*, std::uint32_t, std::uint32_t,
                                                    const void*, bool)
{
    return ENTRY_NOT_SUPPORTED;
}

std::uint32_t NiShaderConstantMap::AddGlobalEntry(const char*, std::uint32_t, std::uint32_t, std::uint32_t,
                                                  std::uint32_t, const char*, std::uint32_t, std::uint32_t, const void*,
                                                  bool)
{
    return ENTRY_NOT_SUPPORTED;
}

std::uint32_t NiShaderConstantMap::AddOperatorEntry(const char*, std::uint32_t, std::uint32_t, std::uint32_t,
                                                    std::uint32_t, const char*)
{
    return ENTRY_NOT_SUPPORTED;
}

std::uint32_t NiShaderConstantMap::AddObjectEntry(const char*, std::uint32_t, const char*, std::uint32_t, std::uint32_t)
{
    return ENTRY_NOT_SUPPORTED;
}
