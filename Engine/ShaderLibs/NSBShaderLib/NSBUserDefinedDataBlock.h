// NSBUserDefinedDataBlock: a named list of free-form constant-map entries that travels with a shader, an
// implementation or a pass. It makes no Direct3D constant map. Owned by its NSBUserDefinedDataSet.
#pragma once

#include "NSBConstantMap.h"

#include <string>

class NSBUserDefinedDataBlock : public NSBConstantMap
{
public:
    explicit NSBUserDefinedDataBlock(const char* pcName = nullptr);

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }

    NiD3DShaderConstantMap* GetPixelConstantMap(NiDX9Renderer*, NiD3DShaderDescription*) override { return nullptr; }
    NiD3DShaderConstantMap* GetVertexConstantMap(NiDX9Renderer*, NiD3DShaderDescription*) override { return nullptr; }
    // The name first, then the constant map.
    bool SaveBinary(NiByteStream& kStream) const override;
    bool LoadBinary(NiByteStream& kStream) override;

    // An entry with extra 0, register -1, one register and no variable name; a key already there is reported.
    virtual bool AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiDataSize,
                          std::uint32_t uiDataStride, const void* pvData, bool bCopy);
    using NSBConstantMap::AddEntry;

private:
    std::string m_kName;
};
