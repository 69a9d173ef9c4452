/*
 * Keeps two fixed-size arrays of keyed extra data, for kind 0 (vertex) and kind 1 (pixel), each
 * with a cursor shared by AddEntry and TakeEntry. Entries are added in sequence, Reset rewinds the
 * cursors, and TakeEntry then hands them out in that same sequence without searching.
 */
#include "NiSCMExtraData.h"

namespace
{
NiInternedString& RecordName()
{
    static NiInternedString s_kName;
    return s_kName;
}
} // namespace

NiSCMExtraData::NiSCMExtraData(const NiInternedString& kName, std::uint32_t uiVertexCount, std::uint32_t uiPixelCount)
    : NiExtraData(kName), m_uiVertexCount(uiVertexCount), m_uiPixelCount(uiPixelCount)
{
    if (uiVertexCount)
        m_pkVertexEntries = new Entry[uiVertexCount];
    if (uiPixelCount)
        m_pkPixelEntries = new Entry[uiPixelCount];
}

NiSCMExtraData::~NiSCMExtraData()
{
    delete[] m_pkVertexEntries;
    delete[] m_pkPixelEntries;
}

const NiInternedString& NiSCMExtraData::GetRecordName()
{
    return RecordName();
}

void NiSCMExtraData::InternRecordName()
{
    RecordName() = "__QZW_SCMData";
}

void NiSCMExtraData::ReleaseRecordName()
{
    RecordName() = nullptr;
}

void NiSCMExtraData::AddEntry(std::uint32_t uiRegister, std::uint32_t uiPass, std::uint32_t uiKind,
                              NiExtraData* pkExtra, bool bShaderWide)
{
    Entry* pkEntries = uiKind == 0 ? m_pkVertexEntries : m_pkPixelEntries;
    std::uint32_t& uiCursor = uiKind == 0 ? m_uiVertexCursor : m_uiPixelCursor;
    // Rejects other kinds, for which the lines above fall back to the pixel array, and drops
    // additions beyond the capacity.
    if (uiKind > 1 || uiCursor >= GetCapacity(uiKind))
        return;
    pkEntries[uiCursor].uiKey = MakeKey(uiRegister, uiPass, bShaderWide);
    pkEntries[uiCursor].spExtra = pkExtra;
    ++uiCursor;
}

NiExtraData* NiSCMExtraData::TakeEntry(std::uint32_t uiRegister, std::uint32_t uiPass, std::uint32_t uiKind,
                                       bool bShaderWide, const NiInternedString* pkName)
{
    Entry* pkEntries = uiKind == 0 ? m_pkVertexEntries : m_pkPixelEntries;
    std::uint32_t& uiCursor = uiKind == 0 ? m_uiVertexCursor : m_uiPixelCursor;
    if (uiKind > 1 || uiCursor >= GetCapacity(uiKind))
        return nullptr;
    const Entry& kEntry = pkEntries[uiCursor];
    // A mismatch leaves the cursor in place, so the same entry can still be taken by a later call
    // that matches.
    if (kEntry.uiKey != MakeKey(uiRegister, uiPass, bShaderWide) || !kEntry.spExtra)
        return nullptr;
    if (pkName && !(kEntry.spExtra->GetName() == *pkName))
        return nullptr;
    ++uiCursor;
    return kEntry.spExtra;
}

// Moves only the cursors: the entries stay and can be taken again, while new additions overwrite
// them from the start.
void NiSCMExtraData::Reset()
{
    m_uiVertexCursor = 0;
    m_uiPixelCursor = 0;
}
