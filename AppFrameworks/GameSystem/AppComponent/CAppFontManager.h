// CAppFontManager: the client's fonts. At creation it installs the region's font files, creates the default
// fonts, the chat font, the bitmap fonts and the centre-message font from the region's font settings file
// ("Font\FontSetting_<region code>.ini" in the data folder), and from then on hands fonts out by face name and
// size. Fonts are shared by reference; the list only grows. When the settings make no default font, a
// 12-pixel font of the default face is made so that text always has a font.
//
// Settings values that would make unusable fonts are skipped: sizes outside 1-512, page sizes outside
// size + 3 to 4096, and more than MAX_SETTING_COUNT entries of a list. Main thread only.
#pragma once

#include "AppSingletonBase.h"
#include "NiMBCFont.h"
#include "NiRefString.h"
#include "NiTArray.h"

#include <cstdint>

class CAppFontManager : public AppSingletonBase<CAppFontManager>
{
public:
    static constexpr std::int32_t MAX_SETTING_COUNT = 1024;
    static constexpr std::uint16_t MAX_FONT_SIZE = 512;
    static constexpr std::uint16_t MAX_PAGE_SIZE = 4096;

    // The manager, created (and loaded from the settings) on first use.
    static CAppFontManager* GetInstance();
    ~CAppFontManager() override;

    // The first font of exactly that face name and size, or null.
    NiMBCFont* FindFont(const char* pcFaceName, std::uint16_t usSize) const;
    // False when a font of that face and size exists (the page size is not compared); else a new GDI font.
    bool AddFont(const char* pcFaceName, std::uint16_t usSize, std::uint16_t usPageSize);
    bool AddFont(NiMBCFont* pkFont);

    NiMBCFont* GetDefaultFont() const { return m_spDefaultFont; }
    NiMBCFont* GetChatFont() const { return m_spChatFont; }
    // Null when there is none.
    NiMBCFont* GetFont(std::uint32_t uiIndex) const;
    std::uint32_t GetFontCount() const { return m_kFonts.GetSize(); }
    const char* GetCenterMessageFontName() const { return m_kCenterMessageFontName.GetText(); }
    std::uint16_t GetCenterMessageFontSize() const { return m_usCenterMessageFontSize; }

private:
    CAppFontManager();
    void LoadFonts(const char* pcSettings, const char* pcFolder);
    void LoadChatFont(const char* pcSettings);
    void LoadBitmapFonts(const char* pcSettings, const char* pcFolder);
    void LoadCenterMessageFont(const char* pcSettings);
    void ReleaseFonts();

    NiTArray<NiMBCFontPtr> m_kFonts;
    NiMBCFontPtr m_spChatFont;
    NiMBCFontPtr m_spDefaultFont;
    NiRefString m_kCenterMessageFontName;
    std::uint16_t m_usCenterMessageFontSize;
};
