// The shader-core fixture: a renderer on the recording device with the shader core bound to it, a test shader
// factory whose error reports are collected, and helpers for program byte code and program files.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "D3D9ShaderCode.h"
#include "NiD3DShaderTools.h"
#include "NiDX9RendererFixture.h"
#include "NiFakeShaderRegistry.h"
#include "TestFolder.h"

class NiD3DShaderCoreFixture : public NiDX9RendererTest
{
protected:
    void SetUp() override
    {
        NiDX9RendererTest::SetUp();
        m_pkRegistry = new NiFakeShaderRegistry;
        m_pkRegistry->SetErrorCallback(&NiD3DShaderCoreFixture::CollectError);
        m_spRegistry = m_pkRegistry;
        Errors().clear();
        ConfigureCaps(HalCaps());
        ASSERT_NE(Create(Windowed()), nullptr);
        NiD3DShaderTools::SetRenderer(m_spRenderer);
        Clear();
    }

    void TearDown() override
    {
        NiD3DShaderTools::SetRenderer(nullptr);
        m_spRegistry = nullptr;
        NiDX9RendererTest::TearDown();
    }

    // Changes the device caps before the renderer is made.
    virtual void ConfigureCaps(D3DCAPS9&) {}

    size_t Count(const char* pcMethod) const { return m_spRecording->CountCalls(pcMethod); }
    void Clear() { m_spRecording->ClearCalls(); }
    // The argument lists of every recorded call of the method, in order.
    std::vector<std::vector<uint64_t>> Calls(const char* pcMethod) const
    {
        std::vector<std::vector<uint64_t>> kResult;
        for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
        {
            if (std::string(kCall.pcMethod) == pcMethod)
                kResult.push_back(kCall.kArgs);
        }
        return kResult;
    }

    static std::vector<std::string>& Errors()
    {
        static std::vector<std::string> s_kErrors;
        return s_kErrors;
    }

    // Byte code of the stand-in device for a vertex (or pixel) program of shader model 2.
    static std::vector<DWORD> ProgramCode(bool bPixel)
    {
        detail::D3D9ShaderCode kCode;
        kCode.uiVersion = bPixel ? D3DPS_VERSION(2, 0) : D3DVS_VERSION(2, 0);
        kCode.kProfile = bPixel ? "ps_2_0" : "vs_2_0";
        kCode.kGLSL = "void main() {}";
        return detail::SerializeD3D9ShaderCode(kCode);
    }

    // Writes a file in the test's scratch folder, removed with it; answers its path.
    std::string WriteFile(const char* pcName, const void* pvData, size_t stSize)
    {
        m_kScratch.WriteFile(pcName, stSize ? std::string(static_cast<const char*>(pvData), stSize) : std::string());
        EXPECT_TRUE(m_kScratch.Exists(pcName)) << pcName;
        return m_kScratch.Path(pcName);
    }

    NiFakeShaderRegistry* m_pkRegistry = nullptr;
    NiRefPtr<NiShaderRegistry> m_spRegistry;
    TestFolder m_kScratch;

private:
    static std::uint32_t CollectError(const char* pcMessage, std::uint32_t, bool)
    {
        Errors().push_back(pcMessage ? pcMessage : "");
        return 0;
    }
};
