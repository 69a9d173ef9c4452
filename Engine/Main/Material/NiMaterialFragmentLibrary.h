// NiMaterialFragmentLibrary: a named collection of code fragments from which program generators build their
// graphs. Fragments are never changed once the library is built; generators take clones (FindFragment with
// clone true), so every graph gets fresh resources. The version is summed into the program versions of the
// materials that use the library. Reference counted, not streamed; lookups answer null when nothing matches.
#pragma once

#include "NiInternedString.h"
#include "NiMaterialFragmentNode.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiTArray.h"

#include <cstdint>

class NiMaterialFragmentLibrary : public NiRefCountedBase
{
public:
    explicit NiMaterialFragmentLibrary(std::uint16_t usVersion);
    ~NiMaterialFragmentLibrary() override;

    void AddFragment(NiMaterialFragmentNode* pkFragment);
    std::uint16_t GetVersion() const { return m_usVersion; }

    // The first fragment with that name; with bClone a new node (own resources, shared code blocks), which the
    // caller owns; else the library's fragment itself.
    NiMaterialFragmentNode* FindFragment(const NiInternedString& kName, bool bClone) const;

    std::uint32_t GetFragmentCount() const { return m_kFragments.GetSize(); }
    NiMaterialFragmentNode* GetFragment(std::uint32_t uiIndex) const;

private:
    NiTArray<NiRefPtr<NiMaterialFragmentNode>> m_kFragments;
    std::uint16_t m_usVersion;
};
