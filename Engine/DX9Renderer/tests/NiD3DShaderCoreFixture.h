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
        for (const std::string& kPath : m_kFiles)
            std::remove(kPath.c_str());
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

    // Writes a file in the temporary folder, removed at tear-down; answers its path.
    std::string WriteFile(const char* pcName, const void* pvData, size_t stSize)
    {
        const std::string kPath =
            (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + pcName)).string();
        FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        EXPECT_NE(pkFile, nullptr);
        if (pkFile)
        {
            if (stSize)
                std::fwrite(pvData, 1, stSize, pkFile);
            std::fclose(pkFile);
        }
        m_kFiles.push_back(kPath);
        return kPath;
    }

    NiFakeShaderRegistry* m_pkRegistry = nullptr;
    NiRefPtr<NiShaderRegistry> m_spRegistry;
    std::vector<std::string> m_kFiles;

private:
    static std::uint32_t CollectError(const char* pcMessage, std::uint32_t, bool)
    {
        Errors().push_back(pcMessage ? pcMessage : "");
        return 0;
    }
};
