// UIIconManager: icon pictures cut from icon sheets. An icon sheet is one image, a grid of square cells 16 cells
// wide, named by a three-letter prefix; an icon name is that prefix followed by the cell number (at most seven
// digits). The first request for a name and size cuts the cell into a picture of its own and keeps it as the
// template, which that first caller receives; later requests receive clones of the template.
//
// Sheets lie in the icon folder: "<prefix>.png" at size 32, "<prefix><size>.png" at other sizes, "def.png" when
// that file does not exist. A few decoded sheets stay loaded (the most recently used ones), so icons taken from
// two or three sheets in turn do not decode each sheet again; a cache size of 1 keeps only the current sheet.
// Cells are clipped to the sheet: whatever part of a cell lies outside it is transparent.
//
// Failure: a name outside 3 to 10 characters, a sheet without pixels or with pixels other than four bytes wide
// gives an empty reference and nothing is stored. Created on first use; deleted by the UI manager. Main thread.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiTStringMap.h"

class NiSourceTexture;
class UIStaticImage;

class UIIconManager : public AppSingletonBase<UIIconManager>
{
public:
    static constexpr std::uint32_t HASH_SIZE = 37;
    static constexpr std::uint32_t SHEET_COLUMNS = 16;
    static constexpr std::uint32_t DEFAULT_SHEET_CACHE = 4;

    // The manager, created on first use.
    static UIIconManager* GetInstance();

    UIIconManager();
    ~UIIconManager() override;

    // The picture of the icon at size x size pixels (see above); empty when there is none.
    NiRefPtr<UIStaticImage> GetIcon(const char* pcName, std::uint32_t uiSize);

    // How many decoded sheets stay loaded (at least 1); extra sheets are dropped, least recently used first.
    void SetSheetCacheSize(std::uint32_t uiSheets);
    std::uint32_t GetSheetCacheSize() const { return m_uiSheetCacheSize; }

    // Read-back for tests and benchmarks.
    std::uint32_t GetIconCount() const { return m_kIcons.GetCount(); }
    std::uint32_t GetLoadedSheetCount() const { return static_cast<std::uint32_t>(m_kSheets.size()); }
    // Sheet decodes since construction.
    std::uint32_t GetSheetLoads() const { return m_uiSheetLoads; }
    // The path of the sheet used last, empty before the first.
    const std::string& GetCurrentSheetPath() const { return m_kCurrentPath; }
    // The sheet path for a prefix and size, without the fallback.
    static std::string SheetPath(const char* pcPrefix, std::uint32_t uiSize);

private:
    struct Sheet
    {
        std::string m_kPath;
        NiRefPtr<NiSourceTexture> m_spTexture;
    };

    // The decoded sheet of the path, made the most recently used; null when it has no pixels.
    NiSourceTexture* UseSheet(const std::string& kPath);
    void TrimSheets();

    NiTStringMap<NiRefPtr<UIStaticImage>> m_kIcons;
    // Most recently used first.
    std::list<Sheet> m_kSheets;
    std::uint32_t m_uiSheetCacheSize = DEFAULT_SHEET_CACHE;
    std::uint32_t m_uiSheetLoads = 0;
    std::string m_kCurrentPath;
};
