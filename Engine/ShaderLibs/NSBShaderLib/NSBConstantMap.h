// NSBConstantMap: the constant-map entries of one vertex or pixel program of a binary shader, in three platform
// lists (common, Direct3D 9 with platform bit 2, XENON with platform bit 8). NSBConstantMapEntry is one entry:
// key, flags (mapping kind in the top four bits), extra, register, register count, variable name and data.
//
// Reference-counted; owned by the implementation or pass that holds it. Duplicate keys are refused with a report
// through the shader registry. Main thread only.
#pragma once

#include "NiHeapObject.h"
#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiByteStream;

class NSBConstantMapEntry : public NiHeapObject
{
public:
    // Copies the data into a buffer of its own when bCopy is set, else refers to the caller's data.
    NSBConstantMapEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra, std::uint32_t uiRegister,
                        std::uint32_t uiRegisterCount, const char* pcVariableName, std::uint32_t uiDataSize,
                        std::uint32_t uiDataStride, const void* pvData, bool bCopy);
    NSBConstantMapEntry() = default;

    static constexpr std::uint32_t MAPPING_MASK = 0xF0000000u;
    static constexpr std::uint32_t MAPPING_CONSTANT = 0x10000000u;
    static constexpr std::uint32_t MAPPING_DEFINED = 0x20000000u;
    static constexpr std::uint32_t MAPPING_ATTRIBUTE = 0x30000000u;
    static constexpr std::uint32_t MAPPING_GLOBAL = 0x40000000u;
    static constexpr std::uint32_t MAPPING_OPERATOR = 0x50000000u;
    static constexpr std::uint32_t MAPPING_OBJECT = 0x60000000u;

    const char* GetKey() const { return m_kKey; }
    std::uint32_t GetFlags() const { return m_uiFlags; }
    std::uint32_t GetExtra() const { return m_uiExtra; }
    std::uint32_t GetShaderRegister() const { return m_uiRegister; }
    std::uint32_t GetRegisterCount() const { return m_uiRegisterCount; }
    const char* GetVariableName() const { return m_kVariableName; }
    std::uint32_t GetDataSize() const { return m_uiDataSize; }
    std::uint32_t GetDataStride() const { return m_uiDataStride; }
    const void* GetData() const { return m_pvData; }

    // Key, flags, extra, register, count, variable name (not in version 0x00010001), size, stride, data block.
    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;

private:
    NiInternedString m_kKey;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiExtra = 0;
    std::uint32_t m_uiRegister = 0;
    std::uint32_t m_uiRegisterCount = 0;
    NiInternedString m_kVariableName;
    std::uint32_t m_uiDataSize = 0;
    std::uint32_t m_uiDataStride = 0;
    const void* m_pvData = nullptr;
    std::vector<std::uint8_t> m_kOwnedData;
};

class NiD3DShaderConstantMap;
class NiDX9Renderer;
class NiD3DShaderDescription;

class NSBConstantMap : public NiRefCountedBase
{
public:
    typedef std::vector<std::unique_ptr<NSBConstantMapEntry>> EntryList;
    static constexpr std::uint32_t PLATFORM_DX9 = 2;
    static constexpr std::uint32_t PLATFORM_XENON = 8;

    NSBConstantMap() = default;
    ~NSBConstantMap() override;

    std::uint32_t GetProgramType() const { return m_uiProgramType; }
    void SetProgramType(std::uint32_t uiType) { m_uiProgramType = uiType; }

    // Adds to the common list; a key already there is reported and refused.
    virtual bool AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra, std::uint32_t uiRegister,
                          std::uint32_t uiRegisterCount, const char* pcVariableName, std::uint32_t uiDataSize,
                          std::uint32_t uiDataStride, const void* pvData, bool bCopy);
    // Bit 2 adds to the Direct3D 9 list, bit 8 to the XENON list; a key already in a list is refused there.
    virtual bool AddPlatformSpecificEntry(std::uint32_t uiPlatforms, const char* pcKey, std::uint32_t uiFlags,
                                          std::uint32_t uiExtra, std::uint32_t uiRegister,
                                          std::uint32_t uiRegisterCount, const char* pcVariableName,
                                          std::uint32_t uiDataSize, std::uint32_t uiDataStride, const void* pvData,
                                          bool bCopy);
    // The Direct3D constant maps of this map's entries (common, then Direct3D 9); null when the renderer is null,
    // the program type differs or every list is empty. The caller owns the new map.
    virtual NiD3DShaderConstantMap* GetPixelConstantMap(NiDX9Renderer* pkRenderer, NiD3DShaderDescription* pkDesc);
    virtual NiD3DShaderConstantMap* GetVertexConstantMap(NiDX9Renderer* pkRenderer, NiD3DShaderDescription* pkDesc);

    virtual bool SaveBinary(NiByteStream& kStream) const;
    virtual bool LoadBinary(NiByteStream& kStream);

    // Adds the common, then the Direct3D 9 entries to a Direct3D map; an entry that does not convert is reported
    // (under pcWho) and left out.
    void FillD3DMap(NiD3DShaderConstantMap& kMap, NiD3DShaderDescription* pkDesc, const char* pcWho) const;

    // A presence flag, then the map when it is set (a new map of the given program type); the old map is dropped.
    static bool LoadOptional(NiByteStream& kStream, NiRefPtr<NSBConstantMap>& spMap);
    static bool SaveOptional(NiByteStream& kStream, const NiRefPtr<NSBConstantMap>& spMap);

    NSBConstantMapEntry* GetEntryByKey(const char* pcKey) const;
    NSBConstantMapEntry* GetPlatformSpecificEntryByKey(std::uint32_t uiPlatform, const char* pcKey) const;
    std::int32_t GetEntryIndexByKey(const char* pcKey) const;
    const EntryList& GetEntries() const { return m_kEntries; }
    const EntryList& GetDX9Entries() const { return m_kDX9Entries; }
    const EntryList& GetXenonEntries() const { return m_kXenonEntries; }
    std::uint32_t GetTotalEntryCount() const
    {
        return std::uint32_t(m_kEntries.size() + m_kDX9Entries.size() + m_kXenonEntries.size());
    }

protected:
    virtual bool SaveBinaryEntries(NiByteStream& kStream) const;
    virtual bool LoadBinaryEntries(NiByteStream& kStream);
    static NSBConstantMapEntry* FindIn(const EntryList& kList, const char* pcKey);

    NiD3DShaderConstantMap* BuildD3DMap(std::uint32_t uiProgramType, const char* pcWho, NiDX9Renderer* pkRenderer,
                                        NiD3DShaderDescription* pkDesc);

    std::uint32_t m_uiProgramType = 0;
    EntryList m_kEntries;
    EntryList m_kDX9Entries;
    EntryList m_kXenonEntries;
};
typedef NiRefPtr<NSBConstantMap> NSBConstantMapPtr;
