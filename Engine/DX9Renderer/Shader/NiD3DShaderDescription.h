// NiD3DShaderDescription: the description of one shader a Direct3D shader library offers: the common fields of
// a shader description, the number of implementations with one description each, and the shader's attribute
// descriptions in the order they were added.
//
// The description holds one reference to each implementation description and each attribute description and
// lets them go when it is destroyed. Built once per shader by its library on the first request; main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "NiShaderAttributeDescription.h"
#include "NiShaderDescription.h"
#include "NiTArray.h"

class NiD3DShaderDescription : public NiShaderDescription
{
public:
    NiD3DShaderDescription();
    ~NiD3DShaderDescription() override;

    void SetImplementationCount(std::uint32_t uiCount) { m_uiImplementationCount = uiCount; }
    std::uint32_t GetImplementationCount() const { return m_uiImplementationCount; }

    // Stores the description at the index, growing the array to index + 1 slots when needed. A description
    // already there is let go. Indices beyond the 16-bit array are refused.
    void SetImplementationDescription(std::uint32_t uiIndex, NiShaderDescription* pkDescription);
    // The description at the index, null for an empty slot or an index past the array.
    NiShaderDescription* GetImplementationDescription(std::uint32_t uiIndex) const;
    // Array read-back: slots allocated, high-water mark and non-null slots.
    std::uint16_t GetImplementationCapacity() const { return m_kImplementations.GetAllocatedSize(); }
    std::uint16_t GetImplementationSize() const { return m_kImplementations.GetSize(); }
    std::uint16_t GetImplementationSlotsUsed() const { return m_kImplementations.GetEffectiveSize(); }

    // Appends the attribute (null is ignored).
    void AddAttributeDescription(NiShaderAttributeDescription* pkAttribute);
    // The first attribute of that name (case-sensitive); null for a null name or none.
    NiShaderAttributeDescription* FindAttributeDescription(const char* pcName);
    std::uint32_t GetAttributeCount() const { return static_cast<std::uint32_t>(m_kAttributes.size()); }

private:
    std::uint32_t m_uiImplementationCount = 0;
    NiTArray<NiShaderDescriptionPtr> m_kImplementations;
    std::uint32_t m_uiAttributeCursor = 0;
    std::vector<NiRefPtr<NiShaderAttributeDescription>> m_kAttributes;
};

typedef NiRefPtr<NiD3DShaderDescription> NiD3DShaderDescriptionPtr;
