/*
 * Keeps fragments in the order they were added and finds them by index or by a linear search on
 * the name.
 */
#include "NiMaterialFragmentLibrary.h"

NiMaterialFragmentLibrary::NiMaterialFragmentLibrary(std::uint16_t usVersion)
    : m_kFragments(100, 1), m_usVersion(usVersion)
{
}

NiMaterialFragmentLibrary::~NiMaterialFragmentLibrary() = default;

void NiMaterialFragmentLibrary::AddFragment(NiMaterialFragmentNode* pkFragment)
{
    m_kFragments.Add(pkFragment);
}

NiMaterialFragmentNode* NiMaterialFragmentLibrary::FindFragment(const NiInternedString& kName, bool bClone) const
{
    for (std::uint16_t i = 0; i < m_kFragments.GetSize(); i++)
    {
        NiMaterialFragmentNode* pkFragment = m_kFragments.GetAt(i);
        // Empty slots are skipped, and among duplicate names the one added first wins.
        if (pkFragment && pkFragment->GetName() == kName)
            return bClone ? static_cast<NiMaterialFragmentNode*>(pkFragment->Clone()) : pkFragment;
    }
    return nullptr;
}

NiMaterialFragmentNode* NiMaterialFragmentLibrary::GetFragment(std::uint32_t uiIndex) const
{
    // The bound is tested on the full 32-bit index before narrowing; otherwise 65536 would wrap to
    // 0 and return the first fragment.
    return uiIndex < m_kFragments.GetSize() ? m_kFragments.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
}
