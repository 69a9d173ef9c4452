// NSBPackingDef: a named vertex packing definition of a binary shader (stream, register, input, data type,
// tessellation, usage, usage index per entry), turned into a Direct3D shader declaration for the renderer.
// Owned by its NSBShader. Main thread only.
#pragma once

#include "NiHeapObject.h"

#include <cstdint>
#include <string>
#include <vector>

class NiByteStream;
class NiD3DShaderDeclaration;
class NiDX9Renderer;

class NSBPackingDef : public NiHeapObject
{
public:
    static constexpr std::uint32_t MAX_STREAMS = 64;
    static constexpr std::uint32_t USAGE_NONE = 14;

    struct NSBPackingDefEntry
    {
        std::uint32_t m_uiStream = 0;
        std::uint32_t m_uiRegister = 0;
        std::uint32_t m_uiInput = 0xFFFFFFFFu;
        std::uint32_t m_uiType = 0x7FFFFFFFu;
        std::uint32_t m_uiTesselator = 0;
        std::uint32_t m_uiUsage = 0;
        std::uint32_t m_uiUsageIndex = 0;
    };

    explicit NSBPackingDef(const char* pcName = nullptr) { SetName(pcName); }

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    const std::string& GetNameText() const { return m_kName; }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    bool GetFixedFunction() const { return m_bFixedFunction; }
    void SetFixedFunction(bool bFixed) { m_bFixedFunction = bFixed; }

    // An entry of the same stream and register is overwritten in place, with a report.
    bool AddPackingEntry(std::uint32_t uiStream, std::uint32_t uiRegister, std::uint32_t uiInput, std::uint32_t uiType,
                         std::uint32_t uiTesselator, std::uint32_t uiUsage, std::uint32_t uiUsageIndex);
    std::uint32_t GetEntryCount() const { return std::uint32_t(m_kEntries.size()); }
    const NSBPackingDefEntry* GetEntry(std::uint32_t uiIndex) const
    {
        return uiIndex < m_kEntries.size() ? &m_kEntries[uiIndex] : nullptr;
    }

    // A new declaration (the caller owns it), or null when the renderer refuses one or a stream is above 63.
    NiD3DShaderDeclaration* GetShaderDeclaration(NiDX9Renderer* pkRenderer) const;
    // The number of streams used and the largest entry count of a stream; false when a stream is above 63.
    bool CountStreams(std::uint32_t& uiStreams, std::uint32_t& uiMaxEntries) const;
    // Declares every entry in list order, numbering the entries of each run of one stream from 0.
    void FillShaderDeclaration(NiD3DShaderDeclaration& kDecl) const;

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;

private:
    std::string m_kName;
    bool m_bFixedFunction = false;
    std::vector<NSBPackingDefEntry> m_kEntries;
};
