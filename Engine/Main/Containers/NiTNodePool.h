// NiTNodePool: the one process-wide pool of three-word nodes shared by every pooled map and list.
//
// Every map entry and list node of the engine's containers has the same three-word layout, so one pool serves
// all of them, whatever their key and element types. Nodes come in blocks of 2048 from the engine allocator
// (node 0 of each block links the block list) and go back to a free list; memory is returned only by Purge,
// which the main library calls once at shut-down after every pooled container is gone.
// Allocate and Free may be called from any thread: both run under the pool's engine lock.
#pragma once

#include <cstddef>
#include <cstdint>

class NiTNodePool
{
public:
    // The common node layout: three pointer-sized words.
    struct Node
    {
        void* m_apvWord[3];
    };

    static constexpr std::uint32_t BLOCK_NODES = 2048;

    // A node with all three words zeroed, or null when the engine allocator has no memory left.
    static void* Allocate();

    // Returns a node; the caller has already emptied its third word (value or element).
    static void Free(void* pvNode);

    // Frees every block. Nodes still held by live containers become invalid.
    static void Purge();

    // Debug read-back.
    static std::uint32_t GetBlockCount();
    static std::uint32_t GetFreeCount();

    NiTNodePool() = delete;
};

// Whether a container's node type fits the pool's node.
template <class TNode>
inline constexpr bool NiTNodePoolFits = sizeof(TNode) <= sizeof(NiTNodePool::Node) &&
                                        alignof(TNode) <= alignof(NiTNodePool::Node);
