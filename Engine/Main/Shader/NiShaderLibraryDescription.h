// NiShaderLibraryDescription: what a shader library offers: the requirements of the library as a whole (the
// union of its shaders' ranges and platforms, widened by the library) and the description of each shader, in
// the order the library added them. Holds a reference to every shader description. Reference counted; main
// thread.
#pragma once

#include "NiShaderDescription.h"
#include "NiTArray.h"

#include <cstdint>

class NiShaderLibraryDescription : public NiShaderRequirementDescription
{
public:
    NiShaderLibraryDescription();
    // Releases the shader descriptions, last to first.
    ~NiShaderLibraryDescription() override;

    // Appends a reference to the description; false for null (or when the 16-bit count is exhausted).
    bool AddShaderDescription(NiShaderDescription* pkDescription);
    std::uint16_t GetShaderCount() const { return m_kShaderDescriptions.GetSize(); }
    // The description at an index below GetShaderCount.
    NiShaderDescription* GetShaderDescription(std::uint16_t usIndex) const
    {
        return m_kShaderDescriptions.GetAt(usIndex);
    }

private:
    NiTArray<NiShaderDescriptionPtr> m_kShaderDescriptions;
};

typedef NiRefPtr<NiShaderLibraryDescription> NiShaderLibraryDescriptionPtr;
