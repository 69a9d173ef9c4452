// NSBAttributeTable: the ordered attributes of a binary shader (its attribute table or its global attribute
// table), owned by the table; lookups by name ignore letter case. Main thread only.
#pragma once

#include "NSBAttributeDesc.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiByteStream;

class NSBAttributeTable : public NiHeapObject
{
public:
    NSBAttributeTable() = default;

    NSBAttributeDesc* GetAttributeByName(const char* pcName) const;
    // Appends the attribute, which the table then owns; false for null.
    bool AddAttribDesc(NSBAttributeDesc* pkDesc);
    std::uint32_t GetAttributeCount() const { return std::uint32_t(m_kAttributes.size()); }
    NSBAttributeDesc* GetAttribute(std::uint32_t uiIndex) const
    {
        return uiIndex < m_kAttributes.size() ? m_kAttributes[uiIndex].get() : nullptr;
    }
    // Iteration in order; the position is the table's own, so walks do not nest.
    NSBAttributeDesc* GetFirstAttribute();
    NSBAttributeDesc* GetNextAttribute();

    // Each fails when the table has an attribute of that name in any letter case; the description is not kept.
    bool AddAttribDesc_Bool(const char* pcName, const char* pcDesc, bool bHidden, bool bValue);
    bool AddAttribDesc_UnsignedInt(const char* pcName, const char* pcDesc, bool bHidden, std::uint32_t uiValue,
                                   std::uint32_t uiLow, std::uint32_t uiHigh);
    bool AddAttribDesc_Float(const char* pcName, const char* pcDesc, bool bHidden, float fValue, float fLow,
                             float fHigh);
    bool AddAttribDesc_Point2(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue,
                              const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_Point3(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue,
                              const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_Point4(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue,
                              const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_Matrix3(const char* pcName, const char* pcDesc, bool bHidden, const float* pfNine);
    bool AddAttribDesc_Matrix4(const char* pcName, const char* pcDesc, bool bHidden, const float* pfSixteen);
    // Ranged when a high value is given (the low one must then be given too).
    bool AddAttribDesc_Color(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue,
                             const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_ColorA(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue,
                              const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_Texture(const char* pcName, const char* pcDesc, bool bHidden, std::uint32_t uiSlot,
                               const char* pcDefault);

    // Count, then each attribute; a table whose records do not all read or write fails.
    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;

private:
    NSBAttributeDesc* NewAttribute(const char* pcName, std::uint32_t uiType, bool bHidden);
    bool AddPoint(const char* pcName, bool bHidden, std::uint32_t uiType, const float* pfValue, const float* pfLow,
                  const float* pfHigh);

    std::vector<std::unique_ptr<NSBAttributeDesc>> m_kAttributes;
    std::size_t m_stIterator = 0;
};
