// Shared pieces of the icon tests: PNG sheets whose every pixel tells where it lies (red = x & 0xFF, green =
// x >> 8 | 0x80 for a sheet's own mark, blue = y, alpha 255), the icon folder in a scratch folder, and the
// pixels of a picture made from pixel data.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CAppPathManager.h"
#include "ImageFixtureWriters.h"
#include "NiExtendedImageTranscoder.h"
#include "NiPNGFileReader.h"
#include "NiPixelData.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "TestFolder.h"
#include "UIStaticImage.h"

// A sheet of the size; uiMark goes into the green channel's low bits so that sheets can be told apart.
inline std::string IconSheetPng(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint8_t ucMark = 0)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    kSpec.kRows.resize(static_cast<std::size_t>(uiWidth) * uiHeight * 4);
    for (std::uint32_t y = 0; y < uiHeight; y++)
        for (std::uint32_t x = 0; x < uiWidth; x++)
        {
            std::uint8_t* puc = &kSpec.kRows[(static_cast<std::size_t>(y) * uiWidth + x) * 4];
            puc[0] = static_cast<std::uint8_t>(x & 0xFF);
            puc[1] = static_cast<std::uint8_t>(((x >> 8) << 4) | (ucMark & 0x0F));
            puc[2] = static_cast<std::uint8_t>(y);
            puc[3] = 255;
        }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

// The decoded pixel of a sheet pixel (x, y) of a sheet marked ucMark, as four bytes RGBA packed in one word.
inline std::uint32_t SheetPixel(std::uint32_t x, std::uint32_t y, std::uint8_t ucMark = 0)
{
    return (x & 0xFF) | (((((x >> 8) << 4) | (ucMark & 0x0F)) & 0xFF) << 8) | ((y & 0xFF) << 16) | (255u << 24);
}

// The pixel data behind a picture made from pixel data (null when there is none).
inline const NiPixelData* PicturePixels(const UIStaticImage* pkImage)
{
    const NiScreenTexture* pkScreen = pkImage ? pkImage->GetScreenImage() : nullptr;
    const NiTexturingProperty* pkTexturing = pkScreen ? pkScreen->GetTexturingProperty() : nullptr;
    const NiTexturingProperty::Map* pkMap = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    const NiSourceTexture* pkTexture = pkMap ? NiCastTo<NiSourceTexture>(pkMap->GetTexture()) : nullptr;
    return pkTexture ? pkTexture->GetSourcePixelData() : nullptr;
}

inline std::uint32_t PixelAt(const NiPixelData* pkPixels, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* puc =
        pkPixels->LevelPixels(0) + (static_cast<std::size_t>(y) * pkPixels->LevelWidth(0) + x) * 4;
    return puc[0] | (puc[1] << 8) | (puc[2] << 16) | (static_cast<std::uint32_t>(puc[3]) << 24);
}

// A scratch folder that is the path manager's icon folder (and UI texture and XML folder) while it lives, with
// the engine's image readers installed.
class IconFolderScope
{
public:
    IconFolderScope() : m_spOldTranscoder(NiImageTranscoder::GetImageTranscoder())
    {
        NiExtendedImageTranscoder* pkTranscoder = new NiExtendedImageTranscoder;
        pkTranscoder->RegisterReader(new NiPNGFileReader);
        NiImageTranscoder::SetImageTranscoder(pkTranscoder);
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/Icon/",
                      m_kFolder.Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/Texture/",
                      m_kFolder.Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/Xml/",
                      m_kFolder.Root().c_str());
    }
    ~IconFolderScope()
    {
        CAppPathManager::Destroy();
        NiImageTranscoder::SetImageTranscoder(m_spOldTranscoder);
    }
    IconFolderScope(const IconFolderScope&) = delete;
    IconFolderScope& operator=(const IconFolderScope&) = delete;

    void WriteIcon(const std::string& kName, const std::string& kBytes) const
    {
        m_kFolder.WriteFile("Icon/" + kName, kBytes);
    }
    void WriteTexture(const std::string& kName, const std::string& kBytes) const
    {
        m_kFolder.WriteFile("Texture/" + kName, kBytes);
    }
    void WriteXml(const std::string& kName, const std::string& kText) const
    {
        m_kFolder.WriteFile("Xml/" + kName, kText);
    }
    const TestFolder& Folder() const { return m_kFolder; }

private:
    NiRefPtr<NiImageTranscoder> m_spOldTranscoder;
    TestFolder m_kFolder;
};

// Every picture of the common UI resources, as coordinate sheets large enough for their states and areas, and the
// emoticon sheet in the icon folder.
inline void WriteCommonPictures(const IconFolderScope& kFolder)
{
    const struct
    {
        const char* m_pcName;
        std::uint32_t m_uiWidth, m_uiHeight;
    } akPictures[] = {
        {"cooltime.png", 512, 160},       {"SkillToggle.png", 544, 34}, {"iconanitype.png", 1024, 224},
        {"skill_pre_order.png", 256, 32}, {"IconMask.png", 16, 16},     {"IconMask2.png", 16, 16},
        {"IconMask3.png", 32, 32},        {"IconMask4.png", 32, 32},    {"IconMask5.png", 32, 32},
        {"button.png", 200, 400},         {"icon_outline.png", 32, 32},
    };
    for (const auto& kPicture : akPictures)
        kFolder.WriteTexture(kPicture.m_pcName, IconSheetPng(kPicture.m_uiWidth, kPicture.m_uiHeight));
    kFolder.WriteIcon("emoticonlist.png", IconSheetPng(144, 126));
}
