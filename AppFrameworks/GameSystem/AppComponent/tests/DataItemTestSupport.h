// Shared pieces of the data-item tests: an observer that records what it hears, and a fixture that gives each
// test fresh registries.
#pragma once

#include "CAppDataItem.h"
#include "CAppDataRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

struct RecordedNotify
{
    int32_t iEvent;
    uint32_t uiIndex;
    bool operator==(const RecordedNotify&) const = default;
};

class RecordingObserver : public CAppDataObserver
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void*) override
    {
        m_kHeard.push_back({iEvent, uiIndex});
        if (m_kOnNotify)
            m_kOnNotify();
    }

    std::vector<RecordedNotify> m_kHeard;
    std::function<void()> m_kOnNotify;
};

class DataRegistryFixture : public ::testing::Test
{
protected:
    void SetUp() override { CreateDataRegistries(); }
    void TearDown() override { DestroyDataRegistries(); }
};
