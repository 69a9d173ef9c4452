/*
 * Cuts single icons out of PNG sheets and returns them as static images. GetIcon splits a name
 * into a three-character prefix, which selects the sheet, and a number, which selects the cell,
 * and copies that cell into a pixel buffer of its own. Finished icons are stored by name and size,
 * while UseSheet keeps a limited list of whole sheets, the latest used in front. Because the
 * pixels are copied, a sheet can be dropped while its icons live on.
 */
#include "UIIconManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CAppPathManager.h"
#include "NiEngineFile.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "UIStaticImage.h"

namespace
{
constexpr std::size_t kPrefixLength = 3;
// Seven digits give at most 9999999, which fits a 32-bit int, so atoi in GetIcon cannot overflow.
constexpr std::size_t kMaxDigits = 7;
constexpr std::uint32_t kMaxIconSize = 1024;

const char* IconFolder()
{
    return g_pkAppPathManager != nullptr ? g_pkAppPathManager->m_szIconPath : "";
}
} // namespace

UIIconManager* UIIconManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIIconManager;
    return ms_pkInstance;
}

UIIconManager::UIIconManager() : m_kIcons(HASH_SIZE, true) {}

UIIconManager::~UIIconManager()
{
    m_kSheets.clear();
    m_kIcons.RemoveAll();
}

// Size 32 has no number in its file name: prefix "abc" gives abc.png for 32 and abc48.png for 48.
std::string UIIconManager::SheetPath(const char* pcPrefix, std::uint32_t uiSize)
{
    std::string kPath = std::string(IconFolder()) + pcPrefix;
    if (uiSize != 32)
        kPath += std::to_string(uiSize);
    return kPath + ".png";
}

void UIIconManager::SetSheetCacheSize(std::uint32_t uiSheets)
{
    // At least one sheet must stay, because UseSheet reads the front of the list right after
    // trimming.
    m_uiSheetCacheSize = std::max<std::uint32_t>(uiSheets, 1);
    TrimSheets();
}

void UIIconManager::TrimSheets()
{
    while (m_kSheets.size() > m_uiSheetCacheSize)
    {
        // The sheet's texture may live on in nobody's hands but ours: drop its pixels first, as the engine would.
        if (m_kSheets.back().m_spTexture)
            m_kSheets.back().m_spTexture->DropPixelData();
        m_kSheets.pop_back();
    }
}

// The returned pointer is held by the list, so it is good only until a later call trims that
// sheet. A hit moves the sheet to the front, which leaves the least recently used one at the back
// for TrimSheets.
NiSourceTexture* UIIconManager::UseSheet(const std::string& kPath)
{
    m_kCurrentPath = kPath;
    auto kIt =
        std::find_if(m_kSheets.begin(), m_kSheets.end(), [&](const Sheet& kSheet) { return kSheet.m_kPath == kPath; });
    if (kIt != m_kSheets.end())
    {
        m_kSheets.splice(m_kSheets.begin(), m_kSheets, kIt);
        return m_kSheets.front().m_spTexture;
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_DEFAULT;
    kPrefs.m_eAlphaFormat = NiTexture::AF_DEFAULT;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create(kPath.c_str(), kPrefs, false, false);
    if (!spTexture)
        return nullptr;
    spTexture->ReadPixelDataFromFile();
    m_uiSheetLoads++;
    // A sheet without pixels is not kept, so the next request reads the file again.
    if (spTexture->GetSourcePixelData() == nullptr)
        return nullptr;
    m_kSheets.push_front(Sheet{kPath, spTexture});
    TrimSheets();
    return m_kSheets.front().m_spTexture;
}

NiRefPtr<UIStaticImage> UIIconManager::GetIcon(const char* pcName, std::uint32_t uiSize)
{
    if (pcName == nullptr || uiSize == 0 || uiSize > kMaxIconSize)
        return nullptr;
    // Names are at most ten characters; an unterminated eight-byte name is read no further than needed to know.
    const std::size_t stLength = strnlen(pcName, kPrefixLength + kMaxDigits + 1);
    if (stLength < kPrefixLength || stLength > kPrefixLength + kMaxDigits)
        return nullptr;
    const std::string kName(pcName, stLength);

    const std::string kKey = kName + "_" + std::to_string(uiSize);
    NiRefPtr<UIStaticImage> spStored;
    if (m_kIcons.GetAt(kKey.c_str(), spStored))
    {
        NiRefPtr<UIObjectBase> spClone;
        spStored->Clone(spClone);
        // The return value takes its reference before spClone releases its own, so the clone
        // survives.
        return NiCastTo<UIStaticImage>(spClone.Get());
    }

    // Text without leading digits gives 0, and a negative number is raised to 0.
    const std::uint32_t uiNumber = static_cast<std::uint32_t>(std::max(0, std::atoi(kName.c_str() + kPrefixLength)));
    const std::uint32_t uiRow = uiNumber / SHEET_COLUMNS;
    const std::uint32_t uiColumn = uiNumber % SHEET_COLUMNS;

    std::string kPath = SheetPath(kName.substr(0, kPrefixLength).c_str(), uiSize);
    // The fallback is cut at the same cell, and the result is stored under the requested name, so
    // later calls do not look for the sheet again.
    if (!NiEngineFile::Exists(kPath.c_str()))
        kPath = std::string(IconFolder()) + "def.png";
    NiSourceTexture* pkSheet = UseSheet(kPath);
    const NiPixelData* pkPixels = pkSheet != nullptr ? pkSheet->GetSourcePixelData() : nullptr;
    // The copy below counts four bytes per pixel, so other formats are refused.
    if (pkPixels == nullptr || pkPixels->GetPixels() == nullptr || pkPixels->GetPixelStride() != 4)
        return nullptr;

    NiRefPtr<NiPixelData> spCell = NiPixelData::Create(uiSize, uiSize, pkPixels->GetPixelFormat(), 1, 1);
    if (!spCell)
        return nullptr;
    std::uint8_t* pucCell = spCell->GetPixels();
    const std::size_t stRowBytes = static_cast<std::size_t>(uiSize) * 4;
    std::memset(pucCell, 0, stRowBytes * uiSize);
    // Each row of the cell is clipped to the sheet; rows and columns outside it stay transparent.
    const std::uint64_t ulSheetWidth = pkPixels->LevelWidth(0);
    const std::uint64_t ulSheetHeight = pkPixels->LevelHeight(0);
    const std::uint64_t ulLeft = static_cast<std::uint64_t>(uiColumn) * uiSize;
    const std::uint64_t ulTop = static_cast<std::uint64_t>(uiRow) * uiSize;
    if (ulLeft < ulSheetWidth)
    {
        // A sheet 100 pixels wide with a cell of 32 starting at 96 has 4 pixels left, so 16 bytes
        // are copied per row.
        const std::size_t stCopy = static_cast<std::size_t>(std::min<std::uint64_t>(uiSize, ulSheetWidth - ulLeft)) * 4;
        const std::uint8_t* pucSheet = pkPixels->LevelPixels(0);
        for (std::uint32_t y = 0; y < uiSize && ulTop + y < ulSheetHeight; y++)
            std::memcpy(pucCell + y * stRowBytes, pucSheet + ((ulTop + y) * ulSheetWidth + ulLeft) * 4, stCopy);
    }

    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    if (!spImage->SetImageFromPixelData(spCell, static_cast<std::int32_t>(uiSize), static_cast<std::int32_t>(uiSize)))
        return nullptr;
    m_kIcons.SetAt(kKey.c_str(), spImage);
    return spImage;
}
