// Shared fixtures of the texture tests: a concrete texture of fixed size, a temporary folder of image files,
// scene-file bodies of source textures and texturing properties for any version, and small pixel data.
#pragma once

#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiPixelData.h"
#include "NiTexture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A texture with a fixed size and nothing else.
class TestFixedTexture : public NiTexture
{
    NiDeclareTypeRecord(TestFixedTexture, NiTexture)

public:
    TestFixedTexture(std::uint32_t uiWidth = 4, std::uint32_t uiHeight = 4) : m_uiWidth(uiWidth), m_uiHeight(uiHeight)
    {
    }
    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }

private:
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
};

// A temporary folder for texture files, removed with everything in it at the end of the test.
class TextureTempFolder : public TestFolder
{
public:
    // The full path of a file in the folder.
    std::string PathOf(const std::string& kRelative) const { return Path(kRelative); }
    // The engine's form of that path: backslash separators.
    std::string EnginePathOf(const std::string& kRelative) const { return ProgramPath(kRelative); }
    // Writes the file (sub-folders are created) and answers its full path.
    std::string Write(const std::string& kRelative, const std::string& kContents = "image")
    {
        WriteFile(kRelative, kContents);
        return Path(kRelative);
    }
    const std::string& GetPath() const { return Root(); }
};

// The NiObjectNET part of a body (no name, no extra data, no controller) for the version.
inline void WriteNamedPart(SceneBytes& kBody, std::uint32_t v)
{
    WriteObjectPart(kBody, v);
    if (v >= 0x14010001)
        kBody.U32(NiObjectStream::NULL_LINK_ID);
    else
        kBody.Text("");
    if (v >= 0x0500000B)
        kBody.U32(0);
    else
        kBody.U32(NiObjectStream::NULL_LINK_ID);
    kBody.U32(NiObjectStream::NULL_LINK_ID);
}

// The fields of a source texture from 10.0.1.4 on: external flag, name (a string-table index from 20.1.0.1 on),
// link, preferences and flags.
struct SourceTextureFields
{
    bool bExternal = true;
    std::string kName;
    std::uint32_t uiNameIndex = 0;
    std::uint32_t uiLink = NiObjectStream::NULL_LINK_ID;
    std::uint32_t uiLayout = NiTexture::PL_DEFAULT;
    std::uint32_t uiMipmap = NiTexture::MM_DEFAULT;
    std::uint32_t uiAlpha = NiTexture::AF_DEFAULT;
    bool bPersistent = false;
};

inline std::vector<std::uint8_t> SourceTextureBody(std::uint32_t v, const SourceTextureFields& kFields)
{
    SceneBytes kBody = SceneBody(v);
    WriteNamedPart(kBody, v);
    kBody.U8(kFields.bExternal ? 1 : 0);
    if (v >= 0x14010001)
        kBody.U32(kFields.uiNameIndex);
    else
        kBody.Text(kFields.kName.c_str());
    kBody.U32(kFields.uiLink);
    kBody.U32(kFields.uiLayout);
    kBody.U32(kFields.uiMipmap);
    kBody.U32(kFields.uiAlpha);
    kBody.U8(1);
    if (v >= 0x0A010067)
        kBody.U8(0);
    if (v >= 0x14020004)
        kBody.U8(kFields.bPersistent ? 1 : 0);
    return kBody.m_kBytes;
}

// A small RGBA32 image whose pixel bytes count up from the seed.
inline NiPixelData* MakeTestPixels(std::uint32_t uiSize, std::uint8_t ucSeed, std::uint32_t uiLevels = 1)
{
    NiPixelData* pkData = NiPixelData::Create(uiSize, uiSize, NiTexelFormat::RGBA32, uiLevels, 1);
    if (pkData)
    {
        for (std::uint32_t i = 0; i < pkData->TotalSize(); i++)
            pkData->GetPixels()[i] = static_cast<std::uint8_t>(ucSeed + i);
    }
    return pkData;
}
