// Fixtures of the NiSystem tests: engine memory on a pool allocator of the test's own, and the string table.
#pragma once

#include <gtest/gtest.h>

#include "NiGlobalStringTable.h"
#include "NiMemoryManager.h"
#include "NiPoolAllocator.h"
#include "NiSmallObjectPool.h"

class NiMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(NiMemoryManager::Startup(&m_kAllocator)); }
    void TearDown() override { NiMemoryManager::Shutdown(); }

    static NiSmallObjectPool& Pools() { return *NiPoolAllocator::GetSmallObjectPool(); }
    static NiFixedBlockPool& Pool(uint32_t uiSize) { return Pools().GetPool(uiSize); }

    NiPoolAllocator m_kAllocator;
};

class NiStringTableTest : public NiMemoryTest
{
protected:
    void SetUp() override
    {
        NiMemoryTest::SetUp();
        ASSERT_TRUE(NiGlobalStringTable::Create());
    }
    void TearDown() override
    {
        NiGlobalStringTable::Destroy();
        NiMemoryTest::TearDown();
    }
    static NiGlobalStringTable& Table() { return *NiGlobalStringTable::Get(); }
};
