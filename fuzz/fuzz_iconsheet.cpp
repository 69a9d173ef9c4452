// Fuzzes the icon manager on icon sheets: the first byte picks the icon size, the rest is a PNG sheet read
// through the engine's PNG reader; icons of several cells (inside, across the edges, far outside the sheet) are
// cut from it, and their pixels are read end to end. Nothing may read outside the sheet or the cut picture.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "CAppPathManager.h"
#include "NiEngineStartup.h"
#include "NiExtendedImageTranscoder.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiPNGFileReader.h"
#include "NiPixelData.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "UIIconManager.h"
#include "UIStaticImage.h"

namespace
{
struct Setup
{
    Setup()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        NiExtendedImageTranscoder* pkTranscoder = new NiExtendedImageTranscoder;
        pkTranscoder->RegisterReader(new NiPNGFileReader);
        NiImageTranscoder::SetImageTranscoder(pkTranscoder);
        char acTemplate[] = "/tmp/fuzz_iconsheet_XXXXXX";
        const char* pcFolder = mkdtemp(acTemplate);
        m_kFolder = pcFolder != nullptr ? pcFolder : "/tmp";
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/", m_kFolder.c_str());
    }
    std::string m_kFolder;
};

std::uint32_t Walk(const UIStaticImage* pkImage)
{
    const NiScreenTexture* pkScreen = pkImage->GetScreenImage();
    const NiTexturingProperty* pkTexturing = pkScreen ? pkScreen->GetTexturingProperty() : nullptr;
    const NiTexturingProperty::Map* pkMap = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    const NiSourceTexture* pkTexture = pkMap ? NiCastTo<NiSourceTexture>(pkMap->GetTexture()) : nullptr;
    const NiPixelData* pkPixels = pkTexture ? pkTexture->GetSourcePixelData() : nullptr;
    std::uint32_t uiSum = 0;
    if (pkPixels != nullptr && pkPixels->GetPixels() != nullptr)
        for (std::uint32_t i = 0; i < pkPixels->TotalSize(); i++)
            uiSum += pkPixels->GetPixels()[i];
    return uiSum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize)
{
    static Setup s_kSetup;
    if (uiSize < 1)
        return 0;
    static const std::uint32_t s_auiSizes[] = {32, 16, 40, 64, 1, 7};
    const std::uint32_t uiIconSize = s_auiSizes[pucData[0] % 6];
    const std::string kSheet = s_kSetup.m_kFolder + "/FZZ" + (uiIconSize == 32 ? "" : std::to_string(uiIconSize)) + ".png";
    FILE* pkFile = std::fopen(kSheet.c_str(), "wb");
    if (pkFile == nullptr)
        return 0;
    std::fwrite(pucData + 1, 1, uiSize - 1, pkFile);
    std::fclose(pkFile);

    UIIconManager* pkIcons = UIIconManager::GetInstance();
    volatile std::uint32_t uiSum = 0;
    for (const char* pcName : {"FZZ", "FZZ1", "FZZ15", "FZZ17", "FZZ255", "FZZ9999999", "FZZ-3", "FZ"})
    {
        NiRefPtr<UIStaticImage> spIcon = pkIcons->GetIcon(pcName, uiIconSize);
        if (spIcon)
            uiSum = uiSum + Walk(spIcon);
        // A second request is a copy of the stored picture.
        if (NiRefPtr<UIStaticImage> spCopy = pkIcons->GetIcon(pcName, uiIconSize))
            uiSum = uiSum + Walk(spCopy);
    }
    UIIconManager::DestroyInstance();
    std::remove(kSheet.c_str());
    return 0;
}
