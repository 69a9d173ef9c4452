/*
 * Turns named shader values into register images and hands them to a program at each draw.
 * AddEntry refuses duplicates and passes the request to the adder of its kind, which builds an
 * entry and puts it in m_kEntries. SetShaderConstants gathers the draw's inputs in one
 * NiD3DConstantMapArgs and walks the entries in order. Constant, attribute and global values are
 * laid out here by ConvertValue or ImageOfType and leave through SendValue; predefined, operator
 * and object values are left to the shared ms_pkValueSource, which has to be installed before a
 * draw that uses them.
 */
#include "NiD3DShaderConstantMap.h"

#include "NiD3DConstantValues.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <win32crt.h>

#include <d3d9.h>

#include "NiBooleanExtraData.h"
#include "NiColorExtraData.h"
#include "NiD3DShaderConstantShadow.h"
#include "NiD3DShaderProgram.h"
#include "NiD3DShaderTools.h"
#include "NiDX9Renderer.h"
#include "NiFloatExtraData.h"
#include "NiFloatsExtraData.h"
#include "NiGeometry.h"
#include "NiGlobalConstantEntry.h"
#include "NiIntegerExtraData.h"
#include "NiIntegersExtraData.h"
#include "NiSCMExtraData.h"
#include "NiShaderConstantLookup.h"
#include "NiShaderRegistry.h"
#include "NiVectorExtraData.h"

// One source shared by all maps and held as a plain pointer. Nothing here deletes it, so whoever
// installs it must keep it alive until it is replaced or cleared.
NiD3DConstantValueSource* NiD3DShaderConstantMap::ms_pkValueSource = nullptr;
bool NiD3DShaderConstantMap::ms_bWarnMissingEffect = false;

NiD3DConstantValueSource::~NiD3DConstantValueSource() = default;

namespace
{
using MapEntry = NiD3DConstantMapEntry;

// Images are built as 32-bit words so that float, integer and boolean data can share one buffer
// without numeric conversion. 1.0f becomes 0x3F800000.
constexpr std::uint32_t FloatBits(float fValue)
{
    return std::bit_cast<std::uint32_t>(fValue);
}

// Element i of the data as 4 bytes (zero-padded when the data ends inside it).
std::uint32_t ReadElement(const void* pvData, std::uint32_t uiSize, std::uint32_t uiOffset)
{
    std::uint32_t uiValue = 0;
    // Testing uiSize >= 4 first keeps uiSize - 4 from wrapping below zero. With 6 bytes and offset
    // 4 the first test fails (4 > 2), so the second branch copies the 2 bytes left and the upper
    // two stay 0. An offset at or past the end yields 0.
    if (uiSize >= 4 && uiOffset <= uiSize - 4)
        std::memcpy(&uiValue, static_cast<const std::uint8_t*>(pvData) + uiOffset, 4);
    else if (uiOffset < uiSize)
        std::memcpy(&uiValue, static_cast<const std::uint8_t*>(pvData) + uiOffset,
                    uiSize - uiOffset < 4 ? uiSize - uiOffset : 4);
    return uiValue;
}

// Three rows of three values padded with 0, then a zero row.
void PadMatrix3(const std::uint32_t* puiValues, std::uint32_t* puiImage)
{
    // Reads 9 words and writes 16, so the two buffers must not overlap and the target needs room
    // for four registers. Row 1, for example, takes values 3, 4 and 5 into words 4, 5 and 6 and
    // puts 0 in word 7.
    for (std::uint32_t uiRow = 0; uiRow < 3; ++uiRow)
    {
        puiImage[uiRow * 4 + 0] = puiValues[uiRow * 3 + 0];
        puiImage[uiRow * 4 + 1] = puiValues[uiRow * 3 + 1];
        puiImage[uiRow * 4 + 2] = puiValues[uiRow * 3 + 2];
        puiImage[uiRow * 4 + 3] = 0;
    }
    std::memset(puiImage + 12, 0, 16);
}

// The values an extra datum holds, as 4-byte words; answers how many (at most uiMax).
std::uint32_t ExtraDataValues(const NiExtraData* pkExtra, std::uint32_t* puiValues, std::uint32_t uiMax)
{
    // The concrete class of the datum decides how it is read. Bit patterns are kept as they are:
    // an integer 2 is stored as the word 2, not as 2.0f. A class outside this chain gives 0
    // values, which the caller treats as a missing datum.
    std::uint32_t uiCount = 0;
    auto Put = [&](std::uint32_t uiValue)
    {
        // Values past uiMax are dropped without an error, so a long float or integer array cannot
        // overrun the caller's buffer.
        if (uiCount < uiMax)
            puiValues[uiCount++] = uiValue;
    };
    if (NiIsKindOf(NiBooleanExtraData::ms_kTypeRecord, pkExtra))
        Put(static_cast<const NiBooleanExtraData*>(pkExtra)->GetValue() ? 1u : 0u);
    else if (NiIsKindOf(NiIntegerExtraData::ms_kTypeRecord, pkExtra))
        Put(static_cast<std::uint32_t>(static_cast<const NiIntegerExtraData*>(pkExtra)->GetValue()));
    else if (NiIsKindOf(NiFloatExtraData::ms_kTypeRecord, pkExtra))
        Put(FloatBits(static_cast<const NiFloatExtraData*>(pkExtra)->GetValue()));
    else if (NiIsKindOf(NiFloatsExtraData::ms_kTypeRecord, pkExtra))
    {
        const NiFloatsExtraData* pkFloats = static_cast<const NiFloatsExtraData*>(pkExtra);
        // The null test sits in the loop condition, so an array datum without storage gives no
        // values whatever size it states.
        for (std::uint32_t i = 0; pkFloats->GetValue() && i < pkFloats->GetSize(); ++i)
            Put(FloatBits(pkFloats->GetValue()[i]));
    }
    else if (NiIsKindOf(NiIntegersExtraData::ms_kTypeRecord, pkExtra))
    {
        const NiIntegersExtraData* pkInts = static_cast<const NiIntegersExtraData*>(pkExtra);
        for (std::uint32_t i = 0; pkInts->GetValue() && i < pkInts->GetSize(); ++i)
            Put(static_cast<std::uint32_t>(pkInts->GetValue()[i]));
    }
    else if (NiIsKindOf(NiColorExtraData::ms_kTypeRecord, pkExtra))
    {
        const NiColorA& kColor = static_cast<const NiColorExtraData*>(pkExtra)->GetValue();
        Put(FloatBits(kColor.r));
        Put(FloatBits(kColor.g));
        Put(FloatBits(kColor.b));
        Put(FloatBits(kColor.a));
    }
    else if (NiIsKindOf(NiVectorExtraData::ms_kTypeRecord, pkExtra))
    {
        const float* pfVector = static_cast<const NiVectorExtraData*>(pkExtra)->GetValue();
        for (std::uint32_t i = 0; i < 4; ++i)
            Put(FloatBits(pfVector[i]));
    }
    return uiCount;
}

// Values needed by a data type (0: the type has no conversion).
std::uint32_t ValuesOfType(std::uint32_t uiType)
{
    // No answer exceeds 16, which is MAX_VALUE_FLOATS, so buffers of that size hold the values of
    // each type listed here. A type added here needs a matching case in ImageOfType.
    switch (uiType)
    {
    case MapEntry::TYPE_BOOL:
    case MapEntry::TYPE_UNSIGNEDINT:
    case MapEntry::TYPE_FLOAT:
        return 1;
    case MapEntry::TYPE_POINT2:
        return 2;
    case MapEntry::TYPE_POINT3:
        return 3;
    case MapEntry::TYPE_POINT4:
    case MapEntry::TYPE_COLOR:
        return 4;
    case MapEntry::TYPE_MATRIX3:
        return 9;
    case MapEntry::TYPE_MATRIX4:
        return 16;
    default:
        return 0;
    }
}

// The register image of values of a data type (bool: one word; scalars replicated; point2 as (x, y, x, y);
// point3 with w = 1.0; matrix 3x3 as padded rows); answers the registers filled.
std::uint32_t ImageOfType(std::uint32_t uiType, const std::uint32_t* puiValues, std::uint32_t* puiImage)
{
    // The caller must supply at least ValuesOfType(uiType) values and an image of 16 words. Words
    // beyond the registers answered may be left untouched, which is why callers pass a zeroed
    // image.
    switch (uiType)
    {
    case MapEntry::TYPE_BOOL:
        // Only the low byte counts, matching the single byte that SetGlobalConstant copies for a
        // boolean. Words 1 to 3 are not written.
        puiImage[0] = puiValues[0] & 0xFFu;
        return 1;
    case MapEntry::TYPE_UNSIGNEDINT:
    case MapEntry::TYPE_FLOAT:
        puiImage[0] = puiImage[1] = puiImage[2] = puiImage[3] = puiValues[0];
        return 1;
    case MapEntry::TYPE_POINT2:
        puiImage[0] = puiImage[2] = puiValues[0];
        puiImage[1] = puiImage[3] = puiValues[1];
        return 1;
    case MapEntry::TYPE_POINT3:
        std::memcpy(puiImage, puiValues, 12);
        puiImage[3] = FloatBits(1.0f);
        return 1;
    case MapEntry::TYPE_POINT4:
    case MapEntry::TYPE_COLOR:
        std::memcpy(puiImage, puiValues, 16);
        return 1;
    case MapEntry::TYPE_MATRIX3:
        PadMatrix3(puiValues, puiImage);
        // PadMatrix3 also writes a zero fourth row, but 3 is answered, so SendValue sends at most
        // the three real rows even when the entry asks for 4 registers.
        return 3;
    case MapEntry::TYPE_MATRIX4:
        std::memcpy(puiImage, puiValues, 64);
        return 4;
    default:
        return 0;
    }
}
} // namespace

NiD3DShaderConstantMap::NiD3DShaderConstantMap(std::uint32_t uiProgramKind, NiDX9Renderer* pkRenderer)
    : NiShaderConstantMap(nullptr), m_uiProgramKind(uiProgramKind), m_kEntries(0, 1)
{
    // Relies on the null member initializers in the class: SetRenderer releases the previous
    // m_pkDevice, which must therefore be null on this first call.
    SetRenderer(pkRenderer);
}

NiD3DShaderConstantMap::~NiD3DShaderConstantMap()
{
    // Global references are given back while the entries still exist, because the release needs
    // each entry's key. Clearing the flag keeps an entry that someone else still references from
    // claiming a factory reference it no longer has.
    for (std::uint16_t us = 0; us < m_kEntries.GetSize(); ++us)
    {
        NiD3DConstantMapEntry* pkEntry = m_kEntries.GetAt(us);
        if (pkEntry && pkEntry->HoldsGlobal())
        {
            NiShaderRegistry::ReleaseGlobalShaderConstant(pkEntry->GetKey());
            pkEntry->SetHoldsGlobal(false);
        }
    }
    m_kEntries.RemoveAll();
    // Drops the map's reference on the device.
    SetRenderer(nullptr);
}

void NiD3DShaderConstantMap::SetRenderer(NiDX9Renderer* pkRenderer)
{
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    // The new device is referenced before the old one is released. If both are the same device and
    // the map holds its last reference, the opposite order would destroy it before it is stored
    // again. The renderer and its device state are kept as plain pointers without a reference.
    if (pkDevice)
        pkDevice->AddRef();
    if (m_pkDevice)
        m_pkDevice->Release();
    m_pkDevice = pkDevice;
    m_pkRenderer = pkRenderer;
    m_pkDeviceState = pkRenderer ? pkRenderer->GetDeviceState() : nullptr;
}

NiD3DConstantMapEntry* NiD3DShaderConstantMap::MakeEntry(const char* pcKey, std::uint32_t uiFlags,
                                                         std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
                                                         std::uint32_t uiRegisterCount, const char* pcVariableName)
{
    // The entry is returned as a raw pointer that nobody owns yet, so the caller must put it in a
    // NiD3DConstantMapEntryPtr or pass it to StoreEntry.
    NiD3DConstantMapEntry* pkEntry = new NiD3DConstantMapEntry;
    pkEntry->SetKey(pcKey);
    pkEntry->SetFlags(uiFlags);
    pkEntry->SetExtra(uiExtra);
    // The cast turns 0xFFFFFFFF into -1, the value SetShaderConstants reads as "no register".
    pkEntry->SetShaderRegister(static_cast<std::int32_t>(uiShaderRegister));
    pkEntry->SetRegisterCount(uiRegisterCount);
    pkEntry->SetVariableName(pcVariableName);
    return pkEntry;
}

std::uint32_t NiD3DShaderConstantMap::StoreEntry(NiD3DConstantMapEntry* pkEntry)
{
    // The local reference owns the entry during the insertion. If the array refuses it, the entry
    // is freed when this pointer goes out of scope; if it is accepted, the array's own reference
    // keeps it.
    NiD3DConstantMapEntryPtr spEntry = pkEntry;
    return InsertEntry(pkEntry);
}

std::uint32_t NiD3DShaderConstantMap::InsertEntry(NiD3DConstantMapEntry* pkEntry)
{
    // Makes no duplicate check, and neither do the adders for the single kinds. That check is in
    // AddEntry, so a direct call can store a second entry with the same key and extra value.
    if (!pkEntry)
        return RESULT_STORE_FAILED;
    return m_kEntries.Add(pkEntry) == NiTArray<NiD3DConstantMapEntryPtr>::INVALID_INDEX ? RESULT_STORE_FAILED
                                                                                        : RESULT_SUCCESS;
}

std::uint32_t NiD3DShaderConstantMap::AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                               std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                               const char* pcVariableName, std::uint32_t uiDataSize,
                                               std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData)
{
    m_uiLastResult = RESULT_SUCCESS;
    // Two entries may share a key as long as their extra values differ, so key and extra together
    // identify an entry. Empty slots are skipped, and a null key skips the search and is left to
    // the adder of the kind.
    for (std::uint16_t us = 0; pcKey && us < m_kEntries.GetSize(); ++us)
    {
        const NiD3DConstantMapEntry* pkEntry = m_kEntries.GetAt(us);
        if (pkEntry && pkEntry->GetKey().Exists() && _stricmp(pkEntry->GetKey(), pcKey) == 0 &&
            pkEntry->GetExtra() == uiExtra)
        {
            m_uiLastResult = RESULT_DUPLICATE;
            return m_uiLastResult;
        }
    }

    std::uint32_t uiResult;
    // The kind is a number in the top bits of the flags: 0x20000000 gives kind 2. The remaining
    // bits are passed on to the adders that take flags.
    switch ((uiFlags & MapEntry::KIND_MASK) >> MapEntry::KIND_SHIFT)
    {
    case MapEntry::KIND_CONSTANT:
        uiResult = AddConstantEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName,
                                    uiDataSize, uiDataStride, pvDataSource, bCopyData);
        break;
    case MapEntry::KIND_PREDEFINED:
        // The flags, register count and data given by the caller are not passed on: for a
        // predefined value the key and the extra value determine type and size.
        uiResult = AddPredefinedEntry(pcKey, uiExtra, uiShaderRegister, pcVariableName);
        break;
    case MapEntry::KIND_ATTRIBUTE:
        uiResult = AddAttributeEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName,
                                     uiDataSize, uiDataStride, pvDataSource, bCopyData);
        break;
    case MapEntry::KIND_GLOBAL:
        uiResult = AddGlobalEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName,
                                  uiDataSize, uiDataStride, pvDataSource, bCopyData);
        break;
    case MapEntry::KIND_OPERATOR:
        uiResult = AddOperatorEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
        break;
    case MapEntry::KIND_OBJECT:
        // Bits 8 to 15 of the flags carry the object type. AddObjectEntry shifts the number back
        // to the same bits, so 0x0300 arrives there as 3 and is stored as 0x0300 again.
        uiResult = AddObjectEntry(pcKey, uiShaderRegister, pcVariableName, uiExtra, (uiFlags >> 8) & 0xFFu);
        break;
    default:
        uiResult = RESULT_INVALID_MAPPING;
        break;
    }
    m_uiLastResult = uiResult;
    return uiResult;
}

std::uint32_t NiD3DShaderConstantMap::AddPredefinedEntry(const char* pcKey, std::uint32_t uiExtra,
                                                         std::uint32_t uiShaderRegister, const char* pcVariableName)
{
    std::uint32_t uiID = 0;
    std::uint32_t uiType = 0;
    std::uint32_t uiRegisters = 0;
    // The key is resolved once, here, and its ID is stored in the entry. A name that does not
    // resolve is refused before an entry is created, as are a null key and the literal name
    // "Invalid".
    if (!pcKey || _stricmp(pcKey, "Invalid") == 0 ||
        !NiD3DConstantValues::ResolvePredefined(pcKey, uiExtra, 1, uiID, uiType, uiRegisters))
        return RESULT_INVALID_MAPPING;
    NiD3DConstantMapEntry* pkEntry = MakeEntry(pcKey, MapEntry::MakeFlags(MapEntry::KIND_PREDEFINED, uiType), uiExtra,
                                               uiShaderRegister, uiRegisters, pcVariableName);
    pkEntry->SetID(uiID);
    // "TaylorSin" and "TaylorCos" carry their fixed table as data.
    if (const float* pfTable = NiD3DConstantValues::GetTaylorTable(uiID))
        pkEntry->SetData(16, 16, pfTable, false);
    return StoreEntry(pkEntry);
}

std::uint32_t NiD3DShaderConstantMap::AddAttributeEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                                        std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                                        const char* pcVariableName, std::uint32_t uiDataSize,
                                                        std::uint32_t uiDataStride, const void* pvDataSource,
                                                        bool bCopyData)
{
    // The kind bits are cleared and set again, so a direct call yields an attribute entry whatever
    // kind its flags named. The smart pointer frees the entry if SetData or the insertion fails.
    NiD3DConstantMapEntryPtr spEntry = MakeEntry(
        pcKey, (uiFlags & ~MapEntry::KIND_MASK) | (std::uint32_t(MapEntry::KIND_ATTRIBUTE) << MapEntry::KIND_SHIFT),
        uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    // This data is the default that SetAttributeConstant falls back on when the geometry has no
    // usable datum of this name.
    if (!spEntry->SetData(uiDataSize, uiDataStride, pvDataSource, bCopyData))
        return RESULT_STORE_FAILED;
    return InsertEntry(spEntry);
}

std::uint32_t NiD3DShaderConstantMap::AddConstantEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                                       std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                                       const char* pcVariableName, std::uint32_t uiDataSize,
                                                       std::uint32_t uiDataStride, const void* pvDataSource,
                                                       bool bCopyData)
{
    NiD3DConstantMapEntryPtr spEntry = MakeEntry(
        pcKey, (uiFlags & ~MapEntry::KIND_MASK) | (std::uint32_t(MapEntry::KIND_CONSTANT) << MapEntry::KIND_SHIFT),
        uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    // The size in bytes overrides the type in the flags. A size of 4 cannot tell a float from an
    // integer or a boolean, so there the type in the flags stands.
    switch (uiDataSize)
    {
    case 8:
        spEntry->SetDataType(MapEntry::TYPE_POINT2);
        break;
    case 12:
        spEntry->SetDataType(MapEntry::TYPE_POINT3);
        break;
    case 16:
        spEntry->SetDataType(MapEntry::TYPE_POINT4);
        break;
    case 36:
        spEntry->SetDataType(MapEntry::TYPE_MATRIX3);
        break;
    // 32 and 48 bytes are matrices with two or three rows of four floats. ConvertValue fills the
    // rows that are absent with zeros.
    case 32:
    case 48:
    case 64:
        spEntry->SetDataType(MapEntry::TYPE_MATRIX4);
        break;
    default:
        break;
    }
    if (!spEntry->SetData(uiDataSize, uiDataStride, pvDataSource, bCopyData))
        return RESULT_STORE_FAILED;
    return InsertEntry(spEntry);
}

std::uint32_t NiD3DShaderConstantMap::AddGlobalEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                                     std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                                     const char* pcVariableName, std::uint32_t uiDataSize,
                                                     std::uint32_t uiDataStride, const void* pvDataSource,
                                                     bool bCopyData)
{
    NiD3DConstantMapEntryPtr spEntry = MakeEntry(
        pcKey, (uiFlags & ~MapEntry::KIND_MASK) | (std::uint32_t(MapEntry::KIND_GLOBAL) << MapEntry::KIND_SHIFT),
        uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    if (!spEntry->SetData(uiDataSize, uiDataStride, pvDataSource, bCopyData))
        return RESULT_STORE_FAILED;
    // The entry is stored before the value is registered, so a failed insertion leaves no factory
    // reference behind that nobody would release.
    const std::uint32_t uiResult = InsertEntry(spEntry);
    if (uiResult != RESULT_SUCCESS)
        return uiResult;
    // Only a reference the factory actually gave is held (and given back later).
    spEntry->SetHoldsGlobal(
        NiShaderRegistry::AddGlobalShaderConstant(spEntry->GetKey(), spEntry->GetDataType(), uiDataSize, pvDataSource));
    return RESULT_SUCCESS;
}

std::uint32_t NiD3DShaderConstantMap::AddOperatorEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                                       std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                                       const char* pcVariableName)
{
    // Stores no data: the value is computed for each draw by the installed value source.
    return StoreEntry(MakeEntry(
        pcKey, (uiFlags & ~MapEntry::KIND_MASK) | (std::uint32_t(MapEntry::KIND_OPERATOR) << MapEntry::KIND_SHIFT),
        uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName));
}

std::uint32_t NiD3DShaderConstantMap::AddObjectEntry(const char* pcKey, std::uint32_t uiShaderRegister,
                                                     const char* pcVariableName, std::uint32_t uiExtra,
                                                     std::uint32_t uiObjectType)
{
    std::uint32_t uiID = 0;
    if (!pcKey || !NiShaderConstantLookup::FindObjectByName(pcKey, uiID))
        return RESULT_INVALID_MAPPING;
    std::uint32_t uiRegisters = 1;
    std::uint32_t uiFloats = 4;
    // The data type and register count come from the lookup, not from the caller. The uiObjectType
    // argument does not influence them and is only recorded in the flags.
    const std::uint32_t uiType = NiShaderConstantLookup::GetObjectType(uiID, uiRegisters, uiFloats);
    NiD3DConstantMapEntry* pkEntry =
        MakeEntry(pcKey, MapEntry::MakeFlags(MapEntry::KIND_OBJECT, uiType) | ((uiObjectType & 0xFFu) << 8), uiExtra,
                  uiShaderRegister, uiRegisters, pcVariableName);
    pkEntry->SetID(uiID);
    return StoreEntry(pkEntry);
}

std::uint32_t NiD3DShaderConstantMap::RemoveEntry(const char* pcKey)
{
    // Takes the first entry with this key. One with the same key and another extra value stays and
    // is found by the next call.
    const std::uint32_t uiIndex = GetEntryIndex(pcKey);
    if (uiIndex == 0xFFFFFFFFu)
        return RESULT_NOT_FOUND;
    NiD3DConstantMapEntry* pkEntry = m_kEntries.GetAt(static_cast<std::uint16_t>(uiIndex));
    // No null test is needed, since GetEntryIndex answers only indices of filled slots. The
    // factory reference is released first because emptying the slot may destroy the entry, and its
    // key with it.
    if (pkEntry->HoldsGlobal())
    {
        NiShaderRegistry::ReleaseGlobalShaderConstant(pkEntry->GetKey());
        pkEntry->SetHoldsGlobal(false);
    }
    m_kEntries.RemoveAt(static_cast<std::uint16_t>(uiIndex));
    return m_uiLastResult;
}

NiD3DConstantMapEntry* NiD3DShaderConstantMap::GetEntry(const char* pcKey) const
{
    const std::uint32_t uiIndex = GetEntryIndex(pcKey);
    return uiIndex == 0xFFFFFFFFu ? nullptr : m_kEntries.GetAt(static_cast<std::uint16_t>(uiIndex)).Get();
}

NiD3DConstantMapEntry* NiD3DShaderConstantMap::GetEntryAt(std::uint32_t uiIndex) const
{
    // The index is compared at 32 bits before it is narrowed. Otherwise 65536 would wrap to 0 and
    // answer the first entry.
    return uiIndex < m_kEntries.GetSize() ? m_kEntries.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
}

std::uint32_t NiD3DShaderConstantMap::GetEntryIndex(const char* pcKey) const
{
    if (!pcKey)
        return 0xFFFFFFFFu;
    // The first match in slot order wins, ignoring case and the extra value. Callers that need a
    // particular extra value among equal keys have to walk the slots with GetEntryAt.
    for (std::uint16_t us = 0; us < m_kEntries.GetSize(); ++us)
    {
        const NiD3DConstantMapEntry* pkEntry = m_kEntries.GetAt(us);
        if (pkEntry && pkEntry->GetKey().Exists() && _stricmp(pkEntry->GetKey(), pcKey) == 0)
            return us;
    }
    return 0xFFFFFFFFu;
}

std::uint32_t NiD3DShaderConstantMap::ConvertValue(std::uint32_t uiType, const void* pvData, std::uint32_t uiSize,
                                                   std::uint32_t uiStride, std::uint32_t* puiImage)
{
    // The zero stride test must come before the modulo, which would otherwise divide by zero. A
    // size of 10 with stride 4 is refused because its last element would be incomplete.
    if (!pvData || uiStride == 0 || uiSize == 0 || uiSize % uiStride != 0)
        return 0;
    const std::uint32_t uiElements = uiSize / uiStride;
    // Bounds the gather loop below: auiGathered has room for exactly MAX_VALUE_FLOATS elements.
    if (uiElements > MAX_VALUE_FLOATS)
        return 0;
    // The elements as packed 4-byte words: packed data (stride 4, the common case) is read where it lies, other
    // strides are gathered first.
    std::uint32_t auiGathered[MAX_VALUE_FLOATS];
    const std::uint8_t* pbValues = static_cast<const std::uint8_t*>(pvData);
    if (uiStride != 4)
    {
        for (std::uint32_t i = 0; i < uiElements; ++i)
            auiGathered[i] = ReadElement(pvData, uiSize, i * uiStride);
        pbValues = reinterpret_cast<const std::uint8_t*>(auiGathered);
    }
    // Copies through memcpy because packed data is read in place and need not be aligned to 4
    // bytes.
    auto Value = [pbValues](std::uint32_t i)
    {
        std::uint32_t uiValue;
        std::memcpy(&uiValue, pbValues + std::size_t(i) * 4, 4);
        return uiValue;
    };

    // The element count picks the layout; the type matters only for one boolean and for three
    // integers. For example, 12 bytes with stride 4 are 3 elements and give one register (x, y, z,
    // 1). Counts such as 5 or 7 have no layout and answer 0. The image must have room for 16
    // words.
    switch (uiElements)
    {
    case 1:
        if (uiType == MapEntry::TYPE_BOOL)
        {
            // Reads one byte of the original data, since a boolean may be stored in a single byte
            // and the bytes after it need not belong to it.
            puiImage[0] = *static_cast<const std::uint8_t*>(pvData);
            return 1;
        }
        puiImage[0] = puiImage[1] = puiImage[2] = puiImage[3] = Value(0);
        return 1;
    case 2:
        puiImage[0] = puiImage[2] = Value(0);
        puiImage[1] = puiImage[3] = Value(1);
        return 1;
    case 3:
        std::memcpy(puiImage, pbValues, 12);
        // The fourth component is a one in the data's own format. The bits of 1.0f read as an
        // integer would be 1065353216.
        puiImage[3] = uiType == MapEntry::TYPE_UNSIGNEDINT ? 1u : FloatBits(1.0f);
        return 1;
    case 4:
        std::memcpy(puiImage, pbValues, 16);
        return 1;
    case 8:
        // Two rows of four values; the last two rows become zero, and all four registers count as
        // filled.
        std::memcpy(puiImage, pbValues, 32);
        std::memset(puiImage + 8, 0, 32);
        return 4;
    case 9:
    {
        // The aligned local copy is needed because PadMatrix3 reads whole words, while pbValues
        // may point to unaligned data. Unlike ImageOfType, this answers 4, so the zero row can be
        // sent too.
        std::uint32_t auiMatrix[9];
        std::memcpy(auiMatrix, pbValues, sizeof(auiMatrix));
        PadMatrix3(auiMatrix, puiImage);
        return 4;
    }
    case 12:
        std::memcpy(puiImage, pbValues, 48);
        std::memset(puiImage + 12, 0, 16);
        return 4;
    case 16:
        std::memcpy(puiImage, pbValues, 64);
        return 4;
    default:
        return 0;
    }
}

std::uint32_t NiD3DShaderConstantMap::SendValue(NiD3DShaderProgram* pkProgram, NiD3DConstantMapEntry& kEntry,
                                                const std::uint32_t* puiImage, std::uint32_t uiImageRegisters)
{
    // A count of 0 means one register. An entry asking for 4 with a 3-register image sends 3, so
    // the program does not read past the image; one asking for 1 with a matrix sends just the
    // first row.
    std::uint32_t uiCount = kEntry.GetRegisterCount() ? kEntry.GetRegisterCount() : 1;
    if (uiCount > uiImageRegisters)
        uiCount = uiImageRegisters;
    return pkProgram->SetShaderConstant(&kEntry, puiImage, uiCount) ? RESULT_SUCCESS : RESULT_PROGRAM_REFUSED;
}

std::uint32_t NiD3DShaderConstantMap::SetConstantEntry(NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs)
{
    // Packed data of one or four whole registers is its own register image: it is sent as it lies.
    const void* pvData = kEntry.GetData();
    const std::uint32_t uiSize = kEntry.GetDataSize();
    // The shortcut gives the same image as ConvertValue, which copies 4 or 16 packed elements
    // unchanged. The alignment test is there because the data is passed on as a pointer to 32-bit
    // words. 16 bytes make 1 register, 64 make 4.
    if (pvData && kEntry.GetDataStride() == 4 && (uiSize == 16 || uiSize == 64) &&
        reinterpret_cast<std::uintptr_t>(pvData) % alignof(std::uint32_t) == 0)
        return SendValue(kArgs.pkProgram, kEntry, static_cast<const std::uint32_t*>(pvData), uiSize / 16);
    std::uint32_t auiImage[MAX_VALUE_FLOATS] = {};
    const std::uint32_t uiRegisters =
        ConvertValue(kEntry.GetDataType(), kEntry.GetData(), kEntry.GetDataSize(), kEntry.GetDataStride(), auiImage);
    if (uiRegisters == 0)
        return RESULT_MISSING_INPUT;
    return SendValue(kArgs.pkProgram, kEntry, auiImage, uiRegisters);
}

std::uint32_t NiD3DShaderConstantMap::SetAttributeConstant(NiD3DConstantMapEntry& kEntry,
                                                           const NiD3DConstantMapArgs& kArgs)
{
    if (!kArgs.pkGeometry)
        return RESULT_MISSING_INPUT;
    std::uint32_t auiImage[MAX_VALUE_FLOATS] = {};
    std::uint32_t uiRegisters = 0;
    const std::uint32_t uiType = kEntry.GetDataType();
    // The per-object record answers in the order the draws ask; a miss searches the geometry by name and stores
    // what it found at the same place for the next draw.
    const NiExtraData* pkExtra = nullptr;
    const auto uiRegister = static_cast<std::uint32_t>(kEntry.GetShaderRegister());
    // The lookup includes pass, program kind and shader level along with the register, because one
    // geometry's record serves several maps and passes.
    if (kArgs.pkRecord)
        pkExtra =
            kArgs.pkRecord->TakeEntry(uiRegister, kArgs.uiPass, m_uiProgramKind, kArgs.bShaderLevel, &kEntry.GetKey());
    // A null answer from the record counts as a miss. The search result is handed to the record
    // even when nothing was found.
    if (!pkExtra)
    {
        NiExtraData* pkFound = kArgs.pkGeometry->FindExtraData(kEntry.GetKey());
        if (kArgs.pkRecord)
            kArgs.pkRecord->AddEntry(uiRegister, kArgs.uiPass, m_uiProgramKind, pkFound, kArgs.bShaderLevel);
        pkExtra = pkFound;
    }
    if (pkExtra)
    {
        // A type without a conversion is an error only when a datum exists. Without one, the
        // default data can still be sent, since ConvertValue goes by element count.
        const std::uint32_t uiNeeded = ValuesOfType(uiType);
        if (uiNeeded == 0)
            return RESULT_INVALID_MAPPING;
        std::uint32_t auiValues[MAX_VALUE_FLOATS];
        // A datum with fewer values than the type needs counts as missing.
        if (ExtraDataValues(pkExtra, auiValues, MAX_VALUE_FLOATS) >= uiNeeded)
            uiRegisters = ImageOfType(uiType, auiValues, auiImage);
    }
    // Reached with 0 registers when the datum is absent or too short. The entry's own data is then
    // tried, and RESULT_NOT_FOUND means that this gave no value either.
    if (uiRegisters == 0)
    {
        uiRegisters = ConvertValue(uiType, kEntry.GetData(), kEntry.GetDataSize(), kEntry.GetDataStride(), auiImage);
        if (uiRegisters == 0)
            return RESULT_NOT_FOUND;
    }
    return SendValue(kArgs.pkProgram, kEntry, auiImage, uiRegisters);
}

std::uint32_t NiD3DShaderConstantMap::SetGlobalConstant(NiD3DConstantMapEntry& kEntry,
                                                        const NiD3DConstantMapArgs& kArgs)
{
    const void* pvData = kEntry.GetData();
    std::uint32_t uiSize = kEntry.GetDataSize();
    // Looked up by name at each draw, so a value changed in the factory takes effect without
    // touching the entry. Once a factory entry exists, its data replaces the entry's own entirely,
    // even if it turns out null or too small.
    if (const NiGlobalConstantEntry* pkGlobal = NiShaderRegistry::GetGlobalShaderConstantEntry(kEntry.GetKey()))
    {
        pvData = pkGlobal->GetData();
        uiSize = pkGlobal->GetDataSize();
    }
    const std::uint32_t uiType = kEntry.GetDataType();
    const std::uint32_t uiNeeded = ValuesOfType(uiType);
    // A type without a conversion sends nothing and still counts as success, whereas
    // SetAttributeConstant answers RESULT_INVALID_MAPPING for a datum of such a type.
    if (uiNeeded == 0)
        return RESULT_SUCCESS;
    // A boolean needs 1 byte, a point3 12 and a matrix 3x3 36. Larger data is accepted and its
    // leading bytes are used.
    const std::uint32_t uiBytes = uiType == MapEntry::TYPE_BOOL ? 1 : uiNeeded * 4;
    if (!pvData || uiSize < uiBytes)
        return RESULT_NOT_FOUND;
    // Zeroed first because a boolean fills only one byte of the first word.
    std::uint32_t auiValues[MAX_VALUE_FLOATS] = {};
    std::memcpy(auiValues, pvData, uiBytes);
    std::uint32_t auiImage[MAX_VALUE_FLOATS] = {};
    const std::uint32_t uiRegisters = ImageOfType(uiType, auiValues, auiImage);
    return SendValue(kArgs.pkProgram, kEntry, auiImage, uiRegisters);
}

void NiD3DShaderConstantMap::ReportFailure(const NiD3DConstantMapEntry& kEntry, std::uint32_t uiResult)
{
    // An entry can be without a key, and the %s in the messages needs a valid string, so an empty
    // one stands in.
    const char* pcKey = kEntry.GetKey().Exists() ? kEntry.GetKey().GetString() : "";
    switch (uiResult)
    {
    case RESULT_NOT_FOUND:
        NiD3DShaderTools::Log("NiD3DShaderConstantMap::SetShaderConstants - Constant %s has unknown entry 0x%8x\n",
                              pcKey, kEntry.GetID());
        break;
    case RESULT_INVALID_MAPPING:
        NiD3DShaderTools::Log("NiD3DShaderConstantMap::SetShaderConstants - Constant %s has invalid mapping 0x%8x\n",
                              pcKey, kEntry.GetFlags() & MapEntry::KIND_MASK);
        break;
    case RESULT_PROGRAM_REFUSED:
        NiD3DShaderTools::Log("NiD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be set\n", pcKey);
        break;
    // Silent unless ms_bWarnMissingEffect is set, but SetShaderConstants still counts this result
    // as a failure.
    case RESULT_MISSING_EFFECT:
        if (ms_bWarnMissingEffect)
            NiD3DShaderTools::Log("NiD3DShaderConstantMap::SetShaderConstants - Constant %s references a "
                                  "nonexistent NiDynamicEffect object. Default values used.\n",
                                  pcKey);
        break;
    // RESULT_MISSING_INPUT ends up here, for instance for a constant entry whose data has no
    // conversion or an operator entry without an installed value source.
    default:
        NiD3DShaderTools::Log(
            "NiD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be set with unknown error\n", pcKey);
        break;
    }
}

std::uint32_t NiD3DShaderConstantMap::SetShaderConstants(
    NiD3DShaderProgram* pkProgram, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
    const NiSkinPartition::Partition* pkPartition, NiGeometryData::RendererData* pkRendererData,
    const NiActiveProperties* pkState, const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
    const NiBoundSphere& kWorldBound, std::uint32_t uiPass, bool bShaderLevel)
{
    // Stored before the null test, so a call without a program also clears the program remembered
    // from the previous draw.
    m_pkCurrentProgram = pkProgram;
    if (!pkProgram)
        return RESULT_MISSING_INPUT;
    // The arguments point at the caller's objects and at locals of this call, so a value source
    // must not keep them after it returns.
    NiD3DConstantMapArgs kArgs;
    kArgs.pkProgram = pkProgram;
    kArgs.pkGeometry = pkGeometry;
    kArgs.pkSkin = pkSkin;
    kArgs.pkPartition = pkPartition;
    kArgs.pkRendererData = pkRendererData;
    kArgs.pkState = pkState;
    kArgs.pkEffects = pkEffects;
    kArgs.pkWorld = &kWorld;
    kArgs.pkWorldBound = &kWorldBound;
    kArgs.uiPass = uiPass;
    kArgs.bShaderLevel = bShaderLevel;
    if (pkGeometry && NiSCMExtraData::GetRecordName().Exists())
        kArgs.pkRecord = NiCastTo<NiSCMExtraData>(pkGeometry->FindExtraData(NiSCMExtraData::GetRecordName()));
    NiD3DDirectRegisters kDirect;
    // pkDirect stays null when the program declines, which tells the value source to send its
    // values through the program instead.
    if (pkProgram->PrepareDirectRegisters(kDirect))
        kArgs.pkDirect = &kDirect;

    bool bFailed = false;
    const std::uint16_t usSize = m_kEntries.GetSize();
    for (std::uint16_t us = 0; us < usSize; ++us)
    {
        NiD3DConstantMapEntry* pkEntry = m_kEntries.GetAt(us);
        // Removed entries leave null slots, which are passed over. A register of -1 alone is no
        // reason to skip, because an entry with a variable name can still be set.
        if (!pkEntry || (pkEntry->GetShaderRegister() == -1 && !pkEntry->HasVariableName()))
            continue;
        std::uint32_t uiResult;
        switch (pkEntry->GetKind())
        {
        case MapEntry::KIND_CONSTANT:
            uiResult = SetConstantEntry(*pkEntry, kArgs);
            break;
        case MapEntry::KIND_ATTRIBUTE:
            uiResult = SetAttributeConstant(*pkEntry, kArgs);
            break;
        case MapEntry::KIND_GLOBAL:
            uiResult = SetGlobalConstant(*pkEntry, kArgs);
            break;
        case MapEntry::KIND_PREDEFINED:
            uiResult = ms_pkValueSource ? ms_pkValueSource->SetPredefinedConstant(*this, *pkEntry, kArgs)
                                        : RESULT_MISSING_INPUT;
            break;
        case MapEntry::KIND_OPERATOR:
            uiResult =
                ms_pkValueSource ? ms_pkValueSource->SetOperatorConstant(*this, *pkEntry, kArgs) : RESULT_MISSING_INPUT;
            break;
        case MapEntry::KIND_OBJECT:
            uiResult =
                ms_pkValueSource ? ms_pkValueSource->SetObjectConstant(*this, *pkEntry, kArgs) : RESULT_MISSING_INPUT;
            break;
        default:
            uiResult = RESULT_INVALID_MAPPING;
            break;
        }
        // A failure is logged and the loop goes on, so one bad entry does not keep later constants
        // from being set.
        if (uiResult != RESULT_SUCCESS)
        {
            bFailed = true;
            ReportFailure(*pkEntry, uiResult);
        }
    }
    // The range starts as 0xFFFFFFFF to 0, which is empty, so nothing is marked if Acquire handed
    // out no registers. Otherwise it is one span with an exclusive end: registers 4 to 7 and
    // register 10 give 4 to 11, including the unwritten 8 and 9. Marking must follow the loop,
    // when the span is complete.
    if (kDirect.uiDirtyStart < kDirect.uiDirtyEnd)
        kDirect.pkShadow->MarkDirty(static_cast<NiD3DShaderConstantShadow::RegisterFile>(kDirect.uiFile),
                                    kDirect.uiDirtyStart, kDirect.uiDirtyEnd);
    // The separate codes are folded into one; which entry failed, and why, appears only in the
    // log.
    return bFailed ? RESULT_MISSING_INPUT : RESULT_SUCCESS;
}
