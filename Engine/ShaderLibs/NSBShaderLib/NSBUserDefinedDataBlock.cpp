/*
 * Puts a name in front of a constant map in the stream and adds entries that are bound to no
 * shader register.
 */
#include "NSBUserDefinedDataBlock.h"

#include "NSBBinaryIO.h"
#include "NiShaderRegistry.h"

NSBUserDefinedDataBlock::NSBUserDefinedDataBlock(const char* pcName)
{
    SetName(pcName);
}

bool NSBUserDefinedDataBlock::SaveBinary(NiByteStream& kStream) const
{
    return NSBBinaryIO::WriteString(kStream, m_kName) && NSBConstantMap::SaveBinary(kStream);
}

bool NSBUserDefinedDataBlock::LoadBinary(NiByteStream& kStream)
{
    // The name is replaced before the map is read, so a failed load can leave the new name on the
    // block.
    return NSBBinaryIO::ReadString(kStream, m_kName) && NSBConstantMap::LoadBinary(kStream);
}

bool NSBUserDefinedDataBlock::AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiDataSize,
                                       std::uint32_t uiDataStride, const void* pvData, bool bCopy)
{
    // A duplicate key is refused rather than overwritten: the first entry stays as it was and the
    // caller gets false.
    if (GetEntryByKey(pcKey))
    {
        NiShaderRegistry::ReportError(1, true,
                                      "* ERROR: NSBUserDefinedDataBlock::AddEntry\n    Failed to add entry %s\n"
                                      "    It already exists!\n",
                                      pcKey ? pcKey : "");
        return false;
    }
    m_kEntries.emplace_back(
        new NSBConstantMapEntry(pcKey, uiFlags, 0, 0xFFFFFFFFu, 1, nullptr, uiDataSize, uiDataStride, pvData, bCopy));
    return true;
}
