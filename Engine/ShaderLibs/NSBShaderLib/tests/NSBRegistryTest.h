// The fixture of tests that read the shader registry's reports: a fake registry whose error callback collects
// every report text.
#pragma once

#include "NiFakeShaderRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class NSBRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reports().clear();
        m_pkRegistry = new NiFakeShaderRegistry;
        m_pkRegistry->AddRef();
        m_pkRegistry->SetErrorCallback(&Collect);
    }
    void TearDown() override { m_pkRegistry->Release(); }

    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> s_kReports;
        return s_kReports;
    }

    NiFakeShaderRegistry* m_pkRegistry = nullptr;

private:
    static std::uint32_t Collect(const char* pcMessage, std::uint32_t, bool)
    {
        Reports().emplace_back(pcMessage);
        return 0;
    }
};
