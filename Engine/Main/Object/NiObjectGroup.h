// NiObjectGroup: one block of the scene file's object-group table, from which data objects carve their arrays.
//
// The block (its size comes from the file) is allocated at construction; Take hands out consecutive pieces of it,
// each counting one use. A user that took a piece gives its use back with GiveBack; the block is freed, and the
// group deleted, when the last use goes. A group that nothing took from is deleted by the scene stream that
// created it. Not thread-safe: a group belongs to the objects of one loaded file.
// Failure: a block that cannot be allocated leaves the group empty; Take answers null when the rest of the block
// is too small, so a malformed file never reads or writes past the block.
#pragma once

#include "NiHeapObject.h"

#include <cstdint>

class NiObjectGroup : public NiHeapObject
{
public:
    explicit NiObjectGroup(std::uint32_t uiSize);
    ~NiObjectGroup();

    NiObjectGroup(const NiObjectGroup&) = delete;
    NiObjectGroup& operator=(const NiObjectGroup&) = delete;

    // The next uiBytes of the block, with one use added; null (nothing taken) when fewer bytes are left.
    void* Take(std::uint32_t uiBytes);

    // Gives back one use; deletes the group when the use count reaches 0. The group must not be used afterwards.
    static void GiveBack(NiObjectGroup* pkGroup);

    std::uint32_t GetSize() const { return m_uiSize; }
    std::uint32_t GetUseCount() const { return m_uiUseCount; }
    std::uint32_t GetBytesLeft() const { return m_uiSize - m_uiFill; }
    const void* GetBlock() const { return m_pucBlock; }

private:
    std::uint32_t m_uiSize;
    std::uint8_t* m_pucBlock;
    std::uint32_t m_uiFill;
    std::uint32_t m_uiUseCount;
};
