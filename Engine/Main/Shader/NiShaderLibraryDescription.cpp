/*
 * Keeps references to shader descriptions in the order they were added.
 */
#include "NiShaderLibraryDescription.h"

NiShaderLibraryDescription::NiShaderLibraryDescription() : m_kShaderDescriptions(0, 1) {}

NiShaderLibraryDescription::~NiShaderLibraryDescription()
{
    // The counter runs one above the index, so three entries go as 2, 1, 0 without wrapping below
    // zero.
    for (std::uint16_t usIndex = m_kShaderDescriptions.GetSize(); usIndex > 0; --usIndex)
        m_kShaderDescriptions.RemoveAt(static_cast<std::uint16_t>(usIndex - 1));
}

bool NiShaderLibraryDescription::AddShaderDescription(NiShaderDescription* pkDescription)
{
    if (!pkDescription)
        return false;
    return m_kShaderDescriptions.Add(pkDescription) != NiTArray<NiShaderDescriptionPtr>::INVALID_INDEX;
}
