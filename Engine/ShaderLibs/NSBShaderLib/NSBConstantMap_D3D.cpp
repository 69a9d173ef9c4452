// The conversion of a binary shader's constant map into the Direct3D shader core's constant map.
#include "NSBConstantMap.h"

#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderDescription.h"
#include "NiShaderAttributeDescription.h"
#include "NiShaderRegistry.h"

#include <cstring>
#include <string>

namespace
{
// The key up to its first "@@": entries of one name for several uses carry a suffix the Direct3D map drops.
std::string CutKey(const char* pcKey)
{
    // A null key becomes an empty string. "Glow@@2" is found at position 4 and cut to "Glow"; a
    // key without "@@" comes back whole.
    std::string kKey = pcKey ? pcKey : "";
    std::size_t stAt = kKey.find("@@");
    if (stAt != std::string::npos)
        kKey.resize(stAt);
    return kKey;
}

// The attribute's current value as the constant's bytes; the stride is 4 for float kinds, 1 for bytes and text.
void AttributeBytes(const NiShaderAttributeDescription* pkAttrib, std::vector<std::uint8_t>& kBytes,
                    std::uint32_t& uiStride)
{
    kBytes.clear();
    uiStride = 4;
    // Sixteen floats hold the largest case, the transform. The zeros stand in for the value if a
    // getter leaves the buffer alone, since the getters' results are not checked here.
    float afValue[16] = {};
    auto PutFloats = [&](std::uint32_t uiCount)
    {
        // The byte count follows from the kind: a POINT3 gives 3 * 4 = 12 bytes, a MATRIX3 gives
        // 36 and a transform 64. The stride stays at the 4 set above.
        kBytes.resize(uiCount * sizeof(float));
        std::memcpy(kBytes.data(), afValue, kBytes.size());
    };
    // A missing attribute counts as type 0, which matches no case and falls through to the end
    // with no bytes and stride 0.
    std::uint32_t uiType = pkAttrib ? pkAttrib->GetType() : 0;
    switch (uiType)
    {
    case NiShaderAttributeDescription::ATTRIB_TYPE_BOOL:
    {
        bool bValue = false;
        pkAttrib->GetValueBool(bValue);
        kBytes.push_back(bValue ? 1 : 0);
        // A bool is a single byte, so the stride of 4 set at the top has to be replaced before
        // leaving.
        uiStride = 1;
        return;
    }
    case NiShaderAttributeDescription::ATTRIB_TYPE_UNSIGNEDINT:
    {
        std::uint32_t uiValue = 0;
        pkAttrib->GetValueUnsignedInt(uiValue);
        kBytes.resize(4);
        std::memcpy(kBytes.data(), &uiValue, 4);
        return;
    }
    case NiShaderAttributeDescription::ATTRIB_TYPE_FLOAT:
        pkAttrib->GetValueFloat(afValue[0]);
        return PutFloats(1);
    case NiShaderAttributeDescription::ATTRIB_TYPE_POINT2:
        pkAttrib->GetValuePoint2(afValue);
        return PutFloats(2);
    case NiShaderAttributeDescription::ATTRIB_TYPE_POINT3:
        pkAttrib->GetValuePoint3(afValue);
        return PutFloats(3);
    case NiShaderAttributeDescription::ATTRIB_TYPE_POINT4:
        pkAttrib->GetValuePoint4(afValue);
        return PutFloats(4);
    case NiShaderAttributeDescription::ATTRIB_TYPE_MATRIX3:
        pkAttrib->GetValueMatrix3(afValue);
        return PutFloats(9);
    case NiShaderAttributeDescription::ATTRIB_TYPE_TRANSFORM:
        pkAttrib->GetValueTransform(afValue, sizeof(afValue));
        return PutFloats(16);
    case NiShaderAttributeDescription::ATTRIB_TYPE_COLOR:
        pkAttrib->GetValueColor(afValue);
        return PutFloats(4);
    default:
        break;
    }
    if (uiType >= 1 && uiType <= 11)
    {
        // Strings and the other kinds pass their text.
        const char* pcText = nullptr;
        std::uint32_t uiSlot = 0;
        // The text comes from the string getter or, when that one declines, from the texture
        // getter. The slot number the latter also delivers is not used.
        if (!pkAttrib->GetValueString(pcText))
            pkAttrib->GetValueTexture(uiSlot, pcText);
        uiStride = 1;
        // The terminating zero is not copied, so "abc" gives 3 bytes. Null or empty text leaves no
        // bytes but still stride 1, unlike an unknown type, which ends with stride 0.
        if (pcText && *pcText)
            kBytes.assign(pcText, pcText + std::strlen(pcText));
        return;
    }
    uiStride = 0;
}

// Adds one entry to the Direct3D map by one of three routes. A global goes through the shader
// registry, an attribute takes its value from the shader description, and the rest pass their own
// stored data. AddEntry answers 0 on success, hence the comparisons that turn its result into a
// bool.
bool ConvertEntry(NiD3DShaderConstantMap& kMap, const NSBConstantMapEntry& kEntry, NiD3DShaderDescription* pkDesc)
{
    std::uint32_t uiFlags = kEntry.GetFlags();
    std::uint32_t uiKind = uiFlags & NSBConstantMapEntry::MAPPING_MASK;
    if (uiKind == NSBConstantMapEntry::MAPPING_GLOBAL)
    {
        // Globals keep their full key; the cut at "@@" below applies only to the other kinds.
        NiInternedString kKey(kEntry.GetKey());
        // When the registration fails, nothing has been taken that needs a release, so leaving
        // here is balanced.
        if (!NiShaderRegistry::AddGlobalShaderConstant(kKey, uiFlags & 0xFF, kEntry.GetDataSize(), kEntry.GetData()))
            return false;
        std::uint32_t uiSize = 0;
        const void* pvValue = nullptr;
        // The size and value handed to the map are those the registry answers with, not the
        // entry's own. The size also serves as the stride.
        bool bOk = NiShaderRegistry::GetGlobalShaderConstant(kKey, uiSize, pvValue);
        // The Direct3D map takes a reference of its own on the global and keeps a copy of the value, so the
        // global outlives the temporary registration released here.
        bOk = bOk && kMap.AddEntry(kEntry.GetKey(), uiFlags, 0, kEntry.GetShaderRegister(), kEntry.GetRegisterCount(),
                                   kEntry.GetVariableName(), uiSize, uiSize, pvValue, true) == 0;
        // This runs whether or not the look-up and AddEntry worked, so that each successful
        // registration above is matched by one release.
        NiShaderRegistry::ReleaseGlobalShaderConstant(kKey);
        return bOk;
    }
    std::string kKey = CutKey(kEntry.GetKey());
    if (uiKind == NSBConstantMapEntry::MAPPING_ATTRIBUTE)
    {
        // Without a description, or without a matching attribute, the entry is still added, with
        // size 0, stride 0 and a null value.
        NiShaderAttributeDescription* pkAttrib = pkDesc ? pkDesc->FindAttributeDescription(kEntry.GetKey()) : nullptr;
        std::vector<std::uint8_t> kBytes;
        std::uint32_t uiStride = 0;
        AttributeBytes(pkAttrib, kBytes, uiStride);
        // The bytes live in a local vector that ends with this return, so the map must not hold on
        // to the pointer it gets here.
        return kMap.AddEntry(kKey.c_str(), uiFlags, kEntry.GetExtra(), kEntry.GetShaderRegister(),
                             kEntry.GetRegisterCount(), kEntry.GetVariableName(), std::uint32_t(kBytes.size()),
                             uiStride, kBytes.empty() ? nullptr : kBytes.data(), true) == 0;
    }
    return kMap.AddEntry(kKey.c_str(), uiFlags, kEntry.GetExtra(), kEntry.GetShaderRegister(),
                         kEntry.GetRegisterCount(), kEntry.GetVariableName(), kEntry.GetDataSize(),
                         kEntry.GetDataStride(), kEntry.GetData(), false) == 0;
}
} // namespace

// Answers null without a renderer, when this map is for another program type, or when there are no
// entries. Otherwise the new map is returned even if some of its entries failed, because
// FillD3DMap only reports those. The text in pcWho serves the error message alone.
NiD3DShaderConstantMap* NSBConstantMap::BuildD3DMap(std::uint32_t uiProgramType, const char* pcWho,
                                                    NiDX9Renderer* pkRenderer, NiD3DShaderDescription* pkDesc)
{
    if (!pkRenderer || m_uiProgramType != uiProgramType || GetTotalEntryCount() == 0)
        return nullptr;
    NiD3DShaderConstantMap* pkMap = new NiD3DShaderConstantMap(uiProgramType, pkRenderer);
    FillD3DMap(*pkMap, pkDesc, pcWho);
    return pkMap;
}

void NSBConstantMap::FillD3DMap(NiD3DShaderConstantMap& kMap, NiD3DShaderDescription* pkDesc, const char* pcWho) const
{
    // The general entries go in before the DX9 ones, and each list keeps its own order.
    for (const EntryList* pkList : {&m_kEntries, &m_kDX9Entries})
    {
        for (const auto& pkEntry : *pkList)
        {
            // A failed entry is reported and left out, and the loop goes on with the next one.
            if (!ConvertEntry(kMap, *pkEntry, pkDesc))
            {
                NiShaderRegistry::ReportError(1, true,
                                              "* ERROR: NSBConstantMap::%s\n    Failed processing of entry %s\n", pcWho,
                                              pkEntry->GetKey() ? pkEntry->GetKey() : "");
            }
        }
    }
}
