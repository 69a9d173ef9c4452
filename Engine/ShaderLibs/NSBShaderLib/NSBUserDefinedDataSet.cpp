/*
 * Looks up, creates, stores and releases named data blocks held through raw counted pointers. Each
 * pointer in the list stands for one reference, taken by GetBlock or LoadBinary when the block is
 * added and given back in the destructor. LoadBinary appends blocks without comparing names, so
 * after it GetBlock returns the first of any that share a name.
 */
#include "NSBUserDefinedDataSet.h"

#include "NSBBinaryIO.h"
#include "NiShaderRegistry.h"

#include <win32crt.h>

NSBUserDefinedDataSet::~NSBUserDefinedDataSet()
{
    // This gives up the set's own reference; a block that something else still references outlives
    // the set.
    for (NSBUserDefinedDataBlock* pkBlock : m_kBlocks)
        pkBlock->Release();
}

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetBlock(const char* pcName, bool bCreate)
{
    // Null is treated as an empty name on both sides, so a null request finds an unnamed block.
    const char* pcWanted = pcName ? pcName : "";
    for (NSBUserDefinedDataBlock* pkBlock : m_kBlocks)
    {
        const char* pcOther = pkBlock->GetName();
        if (_stricmp(pcOther ? pcOther : "", pcWanted) == 0)
        {
            if (bCreate)
            {
                NiShaderRegistry::ReportError(1, true,
                                              "* WARNING: NSBUserDefinedDataSet::GetBlock\n    Block %s already in "
                                              "set\n    Create was true - POTENTIAL OVERWRITE ISSUE!\n",
                                              pcWanted);
            }
            return pkBlock;
        }
    }
    if (!bCreate)
        return nullptr;
    NSBUserDefinedDataBlock* pkBlock = new NSBUserDefinedDataBlock(pcName);
    // This is the reference the destructor releases. The caller gets a borrowed pointer and must
    // add its own reference to keep the block longer than the set.
    pkBlock->AddRef();
    m_kBlocks.push_back(pkBlock);
    return pkBlock;
}

bool NSBUserDefinedDataSet::SaveBinary(NiByteStream& kStream) const
{
    if (!NSBBinaryIO::WriteU32(kStream, GetBlockCount()))
        return false;
    for (NSBUserDefinedDataBlock* pkBlock : m_kBlocks)
    {
        if (!pkBlock->SaveBinary(kStream))
        {
            NiShaderRegistry::ReportError(1, true,
                                          "* ERROR: NSBUserDefinedDataSet::SaveBinary\n    Failed to write "
                                          "block %s!\n",
                                          pkBlock->GetName() ? pkBlock->GetName() : "");
            return false;
        }
    }
    return true;
}

bool NSBUserDefinedDataSet::LoadBinary(NiByteStream& kStream)
{
    std::uint32_t uiCount = 0;
    // A block holds at least its name count, program type and one list count.
    if (!NSBBinaryIO::ReadCount(kStream, uiCount, 12))
        return false;
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        // The smart pointer owns the block while it is read, so the early return on failure frees
        // it.
        NiRefPtr<NSBUserDefinedDataBlock> spBlock = new NSBUserDefinedDataBlock;
        if (!spBlock->LoadBinary(kStream))
        {
            NiShaderRegistry::ReportError(1, false,
                                          "* ERROR: NSBUserDefinedDataSet::LoadBinary\n    Failed to read "
                                          "block %2d of %2d\n",
                                          ui, uiCount);
            return false;
        }
        // The list stores a raw pointer, so it needs its own reference before spBlock drops the
        // temporary one at the end of the loop body. Without it the list would point at a deleted
        // block.
        spBlock->AddRef();
        m_kBlocks.push_back(spBlock);
    }
    return true;
}

bool NSBUserDefinedDataSet::LoadOptional(NiByteStream& kStream, NiRefPtr<NSBUserDefinedDataSet>& spSet)
{
    // An older stream has no presence flag here, and reading one would consume bytes of the next
    // field.
    if (NSBBinaryIO::GetReadVersion() < 0x00010006)
        return true;
    bool bPresent = false;
    if (!NSBBinaryIO::ReadBool(kStream, bPresent))
        return false;
    // The old set is let go only after the flag has been read, so a failure before this point
    // leaves the holder unchanged.
    spSet = nullptr;
    if (!bPresent)
        return true;
    spSet = new NSBUserDefinedDataSet;
    return spSet->LoadBinary(kStream);
}

bool NSBUserDefinedDataSet::SaveOptional(NiByteStream& kStream, const NiRefPtr<NSBUserDefinedDataSet>& spSet)
{
    const NSBUserDefinedDataSet* pkSet = spSet;
    return NSBBinaryIO::WriteBool(kStream, pkSet != nullptr) && (!pkSet || pkSet->SaveBinary(kStream));
}
