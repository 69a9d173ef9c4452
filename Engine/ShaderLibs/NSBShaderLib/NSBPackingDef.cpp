/*
 * Holds the layout of vertex data as a list of stream entries and turns it into a Direct3D shader
 * declaration. GetShaderDeclaration first lets CountStreams measure the list, creates a
 * declaration of that size and then has FillShaderDeclaration enter the elements. The order of the
 * list matters, because element numbers are derived from it. The binary form stores the entries in
 * the same order.
 */
#include "NSBPackingDef.h"

#include "NSBBinaryIO.h"
#include "NSBStageAndSamplerStates.h"
#include "NiD3DShaderDeclaration.h"
#include "NiShaderRegistry.h"

#include <algorithm>

using namespace NSBBinaryIO;

bool NSBPackingDef::AddPackingEntry(std::uint32_t uiStream, std::uint32_t uiRegister, std::uint32_t uiInput,
                                    std::uint32_t uiType, std::uint32_t uiTesselator, std::uint32_t uiUsage,
                                    std::uint32_t uiUsageIndex)
{
    NSBPackingDefEntry kNew{uiStream, uiRegister, uiInput, uiType, uiTesselator, uiUsage, uiUsageIndex};
    for (NSBPackingDefEntry& kEntry : m_kEntries)
    {
        // Stream and register together identify an entry. A repeated pair replaces the old entry
        // in its place, so the order of the list does not change, and the answer is still true.
        if (kEntry.m_uiStream == uiStream && kEntry.m_uiRegister == uiRegister)
        {
            NiShaderRegistry::ReportError(1, true,
                                          "* WARNING: NSBPackingDef::AddPackingEntry\n    %s - overwriting stream %d, "
                                          "register %d\n",
                                          m_kName.c_str(), int(uiStream), int(uiRegister));
            kEntry = kNew;
            return true;
        }
    }
    m_kEntries.push_back(kNew);
    return true;
}

bool NSBPackingDef::CountStreams(std::uint32_t& uiStreams, std::uint32_t& uiMaxEntries) const
{
    std::uint32_t auiPerStream[MAX_STREAMS] = {};
    uiStreams = uiMaxEntries = 0;
    for (const NSBPackingDefEntry& kEntry : m_kEntries)
    {
        // Streams beyond the counting table are refused rather than counted out of bounds.
        if (kEntry.m_uiStream >= MAX_STREAMS)
            return false;
        // The first entry met for a stream counts the stream. Entries in streams 0, 0 and 1 give
        // two streams and a maximum of two entries.
        if (auiPerStream[kEntry.m_uiStream]++ == 0)
            ++uiStreams;
        uiMaxEntries = std::max(uiMaxEntries, auiPerStream[kEntry.m_uiStream]);
    }
    return true;
}

void NSBPackingDef::FillShaderDeclaration(NiD3DShaderDeclaration& kDecl) const
{
    std::uint32_t uiEntry = 0, uiLastStream = 0xFFFFFFFFu;
    for (const NSBPackingDefEntry& kEntry : m_kEntries)
    {
        // Numbering restarts whenever the stream changes: streams 0, 0, 1 give the element numbers
        // 0, 1, 0. Entries of one stream must therefore stand next to each other in the list.
        uiEntry = kEntry.m_uiStream == uiLastStream ? uiEntry + 1 : 0;
        uiLastStream = kEntry.m_uiStream;
        std::uint32_t uiType = std::uint32_t(NSBStageAndSamplerStates::ConvertPackingDefType(kEntry.m_uiType));
        // An entry without a usage is placed by its input alone; its usage index and tesselator
        // values are not passed on.
        if (kEntry.m_uiUsage == USAGE_NONE)
            kDecl.SetEntryForInput(uiEntry, kEntry.m_uiRegister, kEntry.m_uiInput, uiType, kEntry.m_uiStream);
        else
            kDecl.SetEntry(kEntry.m_uiStream, uiEntry, kEntry.m_uiRegister, kEntry.m_uiInput, uiType, kEntry.m_uiUsage,
                           kEntry.m_uiUsageIndex, kEntry.m_uiTesselator);
    }
}

NiD3DShaderDeclaration* NSBPackingDef::GetShaderDeclaration(NiDX9Renderer* pkRenderer) const
{
    std::uint32_t uiStreams = 0, uiMaxEntries = 0;
    // Counting comes first because the declaration is created with fixed sizes. A stream number
    // out of range gives null before anything is created.
    if (!CountStreams(uiStreams, uiMaxEntries))
        return nullptr;
    NiD3DShaderDeclaration* pkDecl = NiD3DShaderDeclaration::CreateDeclaration(pkRenderer, uiMaxEntries, uiStreams);
    // Creation may fail, and the null is then passed on to the caller.
    if (pkDecl)
        FillShaderDeclaration(*pkDecl);
    return pkDecl;
}

bool NSBPackingDef::LoadBinary(NiByteStream& kStream)
{
    std::uint32_t uiCount = 0;
    // The 28 matches the size of one stored entry, seven values of 4 bytes each.
    if (!ReadString(kStream, m_kName) || !ReadBool(kStream, m_bFixedFunction) || !ReadCount(kStream, uiCount, 28))
        return false;
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        NSBPackingDefEntry kEntry;
        if (!ReadU32(kStream, kEntry.m_uiStream) || !ReadU32(kStream, kEntry.m_uiRegister) ||
            !ReadU32(kStream, kEntry.m_uiInput) || !ReadU32(kStream, kEntry.m_uiType) ||
            !ReadU32(kStream, kEntry.m_uiTesselator) || !ReadU32(kStream, kEntry.m_uiUsage) ||
            !ReadU32(kStream, kEntry.m_uiUsageIndex))
            return false;
        // Entries are appended as stored, without the check for a repeated stream and register
        // that AddPackingEntry makes. If a later read fails, those already added remain.
        m_kEntries.push_back(kEntry);
    }
    return true;
}

bool NSBPackingDef::SaveBinary(NiByteStream& kStream) const
{
    // The entry count goes ahead of the entries, and the seven fields follow in exactly the order
    // LoadBinary reads them.
    if (!WriteString(kStream, m_kName) || !WriteBool(kStream, m_bFixedFunction) || !WriteU32(kStream, GetEntryCount()))
        return false;
    for (const NSBPackingDefEntry& kEntry : m_kEntries)
    {
        if (!WriteU32(kStream, kEntry.m_uiStream) || !WriteU32(kStream, kEntry.m_uiRegister) ||
            !WriteU32(kStream, kEntry.m_uiInput) || !WriteU32(kStream, kEntry.m_uiType) ||
            !WriteU32(kStream, kEntry.m_uiTesselator) || !WriteU32(kStream, kEntry.m_uiUsage) ||
            !WriteU32(kStream, kEntry.m_uiUsageIndex))
            return false;
    }
    return true;
}
