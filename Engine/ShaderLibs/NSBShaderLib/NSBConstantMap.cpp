/*
 * Stores shader constant entries in a common list and two platform lists, and moves them to and
 * from the binary stream. Additions go through FindIn, which keeps non-null keys unique within a
 * list, though the same key may stand in several lists. Loading follows the version set in
 * NSBBinaryIO, which decides which lists and fields are present, while saving uses one fixed
 * layout. The Direct3D getters hand over to BuildD3DMap with the program type they require.
 */
#include "NSBConstantMap.h"

#include "NSBBinaryIO.h"
#include "NiByteStream.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderDescription.h"
#include "NiShaderAttributeDescription.h"
#include "NiShaderRegistry.h"

#include <cstring>
#include <string>

using namespace NSBBinaryIO;

// Without bCopy the entry keeps only the pointer, so the caller's data must outlive it. With null
// data the given size is still stored, but SaveBinary then writes 0.
NSBConstantMapEntry::NSBConstantMapEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                         std::uint32_t uiRegister, std::uint32_t uiRegisterCount,
                                         const char* pcVariableName, std::uint32_t uiDataSize,
                                         std::uint32_t uiDataStride, const void* pvData, bool bCopy)
    : m_kKey(pcKey), m_uiFlags(uiFlags), m_uiExtra(uiExtra), m_uiRegister(uiRegister),
      m_uiRegisterCount(uiRegisterCount), m_kVariableName(pcVariableName), m_uiDataSize(uiDataSize),
      m_uiDataStride(uiDataStride)
{
    if (!pvData || uiDataSize == 0)
        return;
    if (bCopy)
    {
        m_kOwnedData.assign(static_cast<const std::uint8_t*>(pvData),
                            static_cast<const std::uint8_t*>(pvData) + uiDataSize);
        // Points into the entry's own buffer. The lists hold entries by unique_ptr, so this stays
        // valid when a list grows.
        m_pvData = m_kOwnedData.data();
    }
    else
    {
        m_pvData = pvData;
    }
}

// Key and variable name are set only after every read has succeeded, but the numeric fields are
// overwritten as they arrive, so an entry whose load failed must not be used.
bool NSBConstantMapEntry::LoadBinary(NiByteStream& kStream)
{
    std::string kKey, kVariable;
    if (!ReadString(kStream, kKey) || !ReadU32(kStream, m_uiFlags) || !ReadU32(kStream, m_uiExtra) ||
        !ReadU32(kStream, m_uiRegister) || !ReadU32(kStream, m_uiRegisterCount))
        return false;
    // Version 0x00010001 has no such field; reading one there would take the size word for a
    // string count. The name then stays empty and becomes null below.
    if (GetReadVersion() != 0x00010001 && !ReadString(kStream, kVariable))
        return false;
    if (!ReadU32(kStream, m_uiDataSize) || !ReadU32(kStream, m_uiDataStride) || !ReadData(kStream, m_kOwnedData))
        return false;
    m_kKey = TextOrNull(kKey);
    m_kVariableName = TextOrNull(kVariable);
    // The block's own byte count is what the entry holds; the size word only repeats it.
    m_uiDataSize = std::uint32_t(m_kOwnedData.size());
    m_pvData = m_kOwnedData.empty() ? nullptr : m_kOwnedData.data();
    return true;
}

bool NSBConstantMapEntry::SaveBinary(NiByteStream& kStream) const
{
    // Size word and block count are both written from this value, so they agree, and an entry
    // without data writes 0 for both.
    std::uint32_t uiSize = m_pvData ? m_uiDataSize : 0;
    return WriteString(kStream, TextFrom(m_kKey)) && WriteU32(kStream, m_uiFlags) && WriteU32(kStream, m_uiExtra) &&
           WriteU32(kStream, m_uiRegister) && WriteU32(kStream, m_uiRegisterCount) &&
           WriteString(kStream, TextFrom(m_kVariableName)) && WriteU32(kStream, uiSize) &&
           WriteU32(kStream, m_uiDataStride) && WriteData(kStream, m_pvData, uiSize);
}

NSBConstantMap::~NSBConstantMap() = default;

// Compares with case, unlike the names in NSBAttributeTable. A null key matches nothing, and
// entries without a key are passed over.
NSBConstantMapEntry* NSBConstantMap::FindIn(const EntryList& kList, const char* pcKey)
{
    if (!pcKey)
        return nullptr;
    for (const auto& pkEntry : kList)
    {
        const char* pcOther = pkEntry->GetKey();
        if (pcOther && std::strcmp(pcOther, pcKey) == 0)
            return pkEntry.get();
    }
    return nullptr;
}

NSBConstantMapEntry* NSBConstantMap::GetEntryByKey(const char* pcKey) const
{
    return FindIn(m_kEntries, pcKey);
}

// Takes exactly one platform value, not a mask: 2 or 8 picks a list, while 10 returns null.
NSBConstantMapEntry* NSBConstantMap::GetPlatformSpecificEntryByKey(std::uint32_t uiPlatform, const char* pcKey) const
{
    if (uiPlatform == PLATFORM_DX9)
        return FindIn(m_kDX9Entries, pcKey);
    if (uiPlatform == PLATFORM_XENON)
        return FindIn(m_kXenonEntries, pcKey);
    return nullptr;
}

// Gives the position in the common list only, or -1 when the key is null or not there.
std::int32_t NSBConstantMap::GetEntryIndexByKey(const char* pcKey) const
{
    NSBConstantMapEntry* pkEntry = GetEntryByKey(pcKey);
    for (std::size_t st = 0; pkEntry && st < m_kEntries.size(); ++st)
    {
        if (m_kEntries[st].get() == pkEntry)
            return std::int32_t(st);
    }
    return -1;
}

// A null key is never found by the lookup, so entries without a key are not refused as duplicates.
bool NSBConstantMap::AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra, std::uint32_t uiRegister,
                              std::uint32_t uiRegisterCount, const char* pcVariableName, std::uint32_t uiDataSize,
                              std::uint32_t uiDataStride, const void* pvData, bool bCopy)
{
    if (GetEntryByKey(pcKey))
    {
        NiShaderRegistry::ReportError(1, true,
                                      "* ERROR: NSBConstantMap::AddEntry\n    Failed to add entry %s\n"
                                      "    It already exists!\n",
                                      pcKey);
        return false;
    }
    m_kEntries.emplace_back(new NSBConstantMapEntry(pcKey, uiFlags, uiExtra, uiRegister, uiRegisterCount,
                                                    pcVariableName, uiDataSize, uiDataStride, pvData, bCopy));
    return true;
}

// Each requested list is handled by itself, and false means that at least one refused the key.
// With platforms 10 and a key already in the Direct3D 9 list only, the XENON entry is still added
// and the result is false. Nothing is reported here, and a mask with neither bit adds nothing and
// returns true.
bool NSBConstantMap::AddPlatformSpecificEntry(std::uint32_t uiPlatforms, const char* pcKey, std::uint32_t uiFlags,
                                              std::uint32_t uiExtra, std::uint32_t uiRegister,
                                              std::uint32_t uiRegisterCount, const char* pcVariableName,
                                              std::uint32_t uiDataSize, std::uint32_t uiDataStride, const void* pvData,
                                              bool bCopy)
{
    bool bResult = true;
    if (uiPlatforms & PLATFORM_DX9)
    {
        // Only notes the refusal instead of returning, so that the XENON list still gets its turn.
        if (FindIn(m_kDX9Entries, pcKey))
            bResult = false;
        else
            m_kDX9Entries.emplace_back(new NSBConstantMapEntry(pcKey, uiFlags, uiExtra, uiRegister, uiRegisterCount,
                                                               pcVariableName, uiDataSize, uiDataStride, pvData,
                                                               bCopy));
    }
    if (uiPlatforms & PLATFORM_XENON)
    {
        if (FindIn(m_kXenonEntries, pcKey))
            return false;
        m_kXenonEntries.emplace_back(new NSBConstantMapEntry(pcKey, uiFlags, uiExtra, uiRegister, uiRegisterCount,
                                                             pcVariableName, uiDataSize, uiDataStride, pvData, bCopy));
    }
    return bResult;
}

namespace
{
bool SaveList(NiByteStream& kStream, const NSBConstantMap::EntryList& kList)
{
    if (!WriteU32(kStream, std::uint32_t(kList.size())))
        return false;
    for (const auto& pkEntry : kList)
    {
        if (!pkEntry->SaveBinary(kStream))
            return false;
    }
    return true;
}

// An entry holds at least its key count, four words, size, stride and data count.
constexpr std::uint32_t MIN_ENTRY_BYTES = 32;

// With a null pkList the entries are parsed and dropped. They vary in length, so reading them is
// how the stream gets past a list that is not kept. Entries read before a failure stay in pkList.
bool LoadList(NiByteStream& kStream, NSBConstantMap::EntryList* pkList)
{
    std::uint32_t uiCount = 0;
    if (!ReadCount(kStream, uiCount, MIN_ENTRY_BYTES))
        return false;
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        auto pkEntry = std::make_unique<NSBConstantMapEntry>();
        if (!pkEntry->LoadBinary(kStream))
            return false;
        if (pkList)
            pkList->push_back(std::move(pkEntry));
    }
    return true;
}
} // namespace

// Writes common, Direct3D 9, XENON: the order LoadBinaryEntries expects from version 0x00010008
// on. The read version plays no part, so a map loaded from an older file is saved in this layout.
bool NSBConstantMap::SaveBinaryEntries(NiByteStream& kStream) const
{
    return SaveList(kStream, m_kEntries) && SaveList(kStream, m_kDX9Entries) && SaveList(kStream, m_kXenonEntries);
}

// Reads one of three layouts. Below 0x00010004 there is just the common list; from there up to
// 0x00010007 there are four lists, of which the second and fourth are dropped; from 0x00010008 on
// there are three, all kept.
bool NSBConstantMap::LoadBinaryEntries(NiByteStream& kStream)
{
    std::uint32_t uiVersion = GetReadVersion();
    if (!LoadList(kStream, &m_kEntries))
        return false;
    if (uiVersion < 0x00010004)
        return true;
    bool bOldLayout = uiVersion < 0x00010008;
    // This list sits between the common and the Direct3D 9 one, so it must be consumed here for
    // the next read to start at the right place.
    if (bOldLayout && !LoadList(kStream, nullptr))
        return false;
    if (!LoadList(kStream, &m_kDX9Entries))
        return false;
    // The last old list is read past too, leaving the stream at the next record; the XENON list
    // gets nothing from such files.
    if (bOldLayout)
        return LoadList(kStream, nullptr);
    return LoadList(kStream, &m_kXenonEntries);
}

bool NSBConstantMap::SaveBinary(NiByteStream& kStream) const
{
    return WriteU32(kStream, m_uiProgramType) && SaveBinaryEntries(kStream);
}

// The program type comes before the lists in every version handled here.
bool NSBConstantMap::LoadBinary(NiByteStream& kStream)
{
    return ReadU32(kStream, m_uiProgramType) && LoadBinaryEntries(kStream);
}

NiD3DShaderConstantMap* NSBConstantMap::GetPixelConstantMap(NiDX9Renderer* pkRenderer, NiD3DShaderDescription* pkDesc)
{
    // Program type 1 marks a pixel program and 0, the default of a new map, a vertex program; the
    // name is passed on for use in reports.
    return BuildD3DMap(1, "GetPixelConstantMap", pkRenderer, pkDesc);
}

NiD3DShaderConstantMap* NSBConstantMap::GetVertexConstantMap(NiDX9Renderer* pkRenderer, NiD3DShaderDescription* pkDesc)
{
    return BuildD3DMap(0, "GetVertexConstantMap", pkRenderer, pkDesc);
}

// On failure spMap may be null or hold a partly loaded map, so callers must go by the result and
// not by the pointer.
bool NSBConstantMap::LoadOptional(NiByteStream& kStream, NiRefPtr<NSBConstantMap>& spMap)
{
    bool bPresent = false;
    if (!ReadBool(kStream, bPresent))
        return false;
    // Dropped only once the flag has been read; if that read fails, the old map stays.
    spMap = nullptr;
    if (!bPresent)
        return true;
    spMap = new NSBConstantMap;
    return spMap->LoadBinary(kStream);
}

bool NSBConstantMap::SaveOptional(NiByteStream& kStream, const NiRefPtr<NSBConstantMap>& spMap)
{
    const NSBConstantMap* pkMap = spMap;
    // A null map is written as the flag alone, which LoadOptional turns back into null.
    return WriteBool(kStream, pkMap != nullptr) && (!pkMap || pkMap->SaveBinary(kStream));
}
