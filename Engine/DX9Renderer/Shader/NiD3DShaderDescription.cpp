/*
 * Keeps a shader's implementation descriptions in an array addressed by index and its attribute
 * descriptions in a list searched by name. The implementation count set by the library is separate
 * from the array, so storing a description does not change it.
 */
#include "NiD3DShaderDescription.h"

#include <cstring>

NiD3DShaderDescription::NiD3DShaderDescription() : m_kImplementations(0, 1) {}

NiD3DShaderDescription::~NiD3DShaderDescription()
{
    m_kImplementations.RemoveAll();
    m_kImplementations.SetSize(0);
    m_kAttributes.clear();
}

void NiD3DShaderDescription::SetImplementationDescription(std::uint32_t uiIndex, NiShaderDescription* pkDescription)
{
    // 0xFFFF is refused too: the size needed would be index + 1, which wraps to 0 in 16 bits.
    if (uiIndex >= 0xFFFFu)
        return;
    const std::uint16_t usIndex = static_cast<std::uint16_t>(uiIndex);
    if (usIndex >= m_kImplementations.GetAllocatedSize())
        m_kImplementations.SetSize(static_cast<std::uint16_t>(usIndex + 1));
    m_kImplementations.SetAt(usIndex, pkDescription);
}

NiShaderDescription* NiD3DShaderDescription::GetImplementationDescription(std::uint32_t uiIndex) const
{
    // Compared at 32 bits before narrowing; otherwise index 0x10000 would read slot 0.
    if (uiIndex >= m_kImplementations.GetAllocatedSize())
        return nullptr;
    return m_kImplementations.GetAt(static_cast<std::uint16_t>(uiIndex));
}

void NiD3DShaderDescription::AddAttributeDescription(NiShaderAttributeDescription* pkAttribute)
{
    if (pkAttribute)
        m_kAttributes.emplace_back(pkAttribute);
}

NiShaderAttributeDescription* NiD3DShaderDescription::FindAttributeDescription(const char* pcName)
{
    if (!pcName)
        return nullptr;
    // The cursor is a member, so a search changes the object: it restarts at 0 and stays at the
    // match, or at the end.
    for (m_uiAttributeCursor = 0; m_uiAttributeCursor < m_kAttributes.size(); ++m_uiAttributeCursor)
    {
        NiShaderAttributeDescription* pkAttribute = m_kAttributes[m_uiAttributeCursor];
        if (!pkAttribute)
            break;
        const char* pcAttributeName = pkAttribute->GetName();
        if (pcAttributeName && std::strcmp(pcAttributeName, pcName) == 0)
            return pkAttribute;
    }
    return nullptr;
}
