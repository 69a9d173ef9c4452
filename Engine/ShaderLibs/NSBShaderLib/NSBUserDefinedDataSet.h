// NSBUserDefinedDataSet: the named user-data blocks of a shader, an implementation or a pass. Reference-counted
// (shared with the renderer shader made from it); owns its blocks. Main thread only.
#pragma once

#include "NSBUserDefinedDataBlock.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <vector>

class NiByteStream;

class NSBUserDefinedDataSet : public NiRefCountedBase
{
public:
    NSBUserDefinedDataSet() = default;
    ~NSBUserDefinedDataSet() override;

    // The block of that name in any letter case; with bCreate a missing block is appended, and a found one is
    // returned with an overwrite warning.
    NSBUserDefinedDataBlock* GetBlock(const char* pcName, bool bCreate);
    std::uint32_t GetBlockCount() const { return std::uint32_t(m_kBlocks.size()); }
    NSBUserDefinedDataBlock* GetBlockAt(std::uint32_t uiIndex) const
    {
        return uiIndex < m_kBlocks.size() ? m_kBlocks[uiIndex] : nullptr;
    }

    virtual bool SaveBinary(NiByteStream& kStream) const;
    virtual bool LoadBinary(NiByteStream& kStream);
    // Files of version 0x00010006 on: a presence flag, then the set when it is set. Older files carry none and
    // leave the holder as it is.
    static bool LoadOptional(NiByteStream& kStream, NiRefPtr<NSBUserDefinedDataSet>& spSet);
    static bool SaveOptional(NiByteStream& kStream, const NiRefPtr<NSBUserDefinedDataSet>& spSet);

private:
    std::vector<NSBUserDefinedDataBlock*> m_kBlocks; // one reference each
};
typedef NiRefPtr<NSBUserDefinedDataSet> NSBUserDefinedDataSetPtr;
