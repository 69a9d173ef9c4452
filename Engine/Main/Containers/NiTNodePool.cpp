/*
 * Nodes are handed out last-freed first: Allocate pops the head of a singly linked free list and
 * Free pushes onto it. The free list and the block list both link through word 0 of their nodes.
 * One lock guards both list heads and both counters.
 */
#include "NiTNodePool.h"

#include "NiEngineAlloc.h"
#include "NiEngineLockGuard.h"

#include <cstring>

namespace
{
// Created on first use, destroyed at exit.
NiEngineLock& PoolLock()
{
    static NiEngineLock s_kPoolLock;
    return s_kPoolLock;
}

NiTNodePool::Node* s_pkFreeList = nullptr;
NiTNodePool::Node* s_pkBlockList = nullptr;
std::uint32_t s_uiBlockCount = 0;
std::uint32_t s_uiFreeCount = 0;

NiTNodePool::Node* PoolNextOf(NiTNodePool::Node* pkNode)
{
    return static_cast<NiTNodePool::Node*>(pkNode->m_apvWord[0]);
}
} // namespace

void* NiTNodePool::Allocate()
{
    NiEngineLockGuard kGuard(PoolLock());
    if (!s_pkFreeList)
    {
        Node* pkBlock = static_cast<Node*>(NiEngineAlloc(sizeof(Node) * BLOCK_NODES));
        if (!pkBlock)
            return nullptr;
        std::memset(pkBlock, 0, sizeof(Node) * BLOCK_NODES);
        // Chains nodes 1 to 2047 in address order, the last link being 2046 to 2047; node 0 stays
        // out, so a block adds 2047 free nodes.
        for (std::uint32_t i = 1; i + 1 < BLOCK_NODES; i++)
            pkBlock[i].m_apvWord[0] = &pkBlock[i + 1];
        pkBlock[BLOCK_NODES - 1].m_apvWord[0] = nullptr;
        pkBlock[0].m_apvWord[0] = s_pkBlockList;
        s_pkBlockList = pkBlock;
        s_pkFreeList = &pkBlock[1];
        s_uiBlockCount++;
        s_uiFreeCount += BLOCK_NODES - 1;
    }
    Node* pkNode = s_pkFreeList;
    s_pkFreeList = PoolNextOf(pkNode);
    s_uiFreeCount--;
    // Clears the free-list link still in word 0, so the caller gets no stale pointer.
    std::memset(pkNode, 0, sizeof(Node));
    return pkNode;
}

void NiTNodePool::Free(void* pvNode)
{
    if (!pvNode)
        return;
    NiEngineLockGuard kGuard(PoolLock());
    Node* pkNode = static_cast<Node*>(pvNode);
    pkNode->m_apvWord[1] = nullptr;
    pkNode->m_apvWord[0] = s_pkFreeList;
    s_pkFreeList = pkNode;
    s_uiFreeCount++;
}

void NiTNodePool::Purge()
{
    NiEngineLockGuard kGuard(PoolLock());
    Node* pkBlock = s_pkBlockList;
    while (pkBlock)
    {
        // The link lies inside the block, so it must be read before the block is freed.
        Node* pkNext = PoolNextOf(pkBlock);
        NiEngineFree(pkBlock);
        pkBlock = pkNext;
    }
    s_pkBlockList = nullptr;
    // The free list pointed into the freed blocks; with it null, the next Allocate starts a new
    // block.
    s_pkFreeList = nullptr;
    s_uiBlockCount = 0;
    s_uiFreeCount = 0;
}

std::uint32_t NiTNodePool::GetBlockCount()
{
    NiEngineLockGuard kGuard(PoolLock());
    return s_uiBlockCount;
}

std::uint32_t NiTNodePool::GetFreeCount()
{
    NiEngineLockGuard kGuard(PoolLock());
    return s_uiFreeCount;
}
