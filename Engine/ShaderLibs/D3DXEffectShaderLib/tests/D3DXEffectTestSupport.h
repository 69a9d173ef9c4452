// Shared pieces of the effect library's tests: a fake shader registry collecting every report, and effect text
// read through the compiler object (no device) under the library's macros.
#pragma once

#include "NiFakeShaderRegistry.h"

#include <d3dx9effect.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class D3DXEffectRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reports().clear();
        m_pkRegistry = new NiFakeShaderRegistry;
        m_pkRegistry->AddRef();
        m_pkRegistry->SetErrorCallback(&Collect);
    }
    void TearDown() override
    {
        for (ID3DXEffectCompiler* pk : m_kCompilers)
            pk->Release();
        m_pkRegistry->Release();
    }

    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> s_kReports;
        return s_kReports;
    }

    // The effect text as a parse-only effect; null (with a test failure) when it does not compile.
    ID3DXEffectCompiler* Compile(const std::string& kText)
    {
        const D3DXMACRO akMacros[] = {{"_DX9", "1\n"}, {"KORVINTH_USE_D3DX_FALLBACKS", "1\n"}, {nullptr, nullptr}};
        ID3DXEffectCompiler* pk = nullptr;
        ID3DXBuffer* pkErrors = nullptr;
        const HRESULT hr =
            D3DXCreateEffectCompiler(kText.data(), UINT(kText.size()), akMacros, nullptr, 0, &pk, &pkErrors);
        std::string kErrors = pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer()) : "";
        if (pkErrors)
            pkErrors->Release();
        EXPECT_EQ(hr, D3D_OK) << kErrors;
        if (pk)
            m_kCompilers.push_back(pk);
        return pk;
    }

    NiFakeShaderRegistry* m_pkRegistry = nullptr;
    std::vector<ID3DXEffectCompiler*> m_kCompilers;

private:
    static std::uint32_t Collect(const char* pcMessage, std::uint32_t, bool)
    {
        Reports().emplace_back(pcMessage);
        return 0;
    }
};
