/*
 * Builds the client's fonts from a settings file when the singleton is constructed, and from then
 * on looks them up in one list by face and size. The load steps run in a fixed order: font files
 * and default fonts, chat font, bitmap fonts, centre-message font. The order matters, because the
 * default and the chat font can fall back on the first list entry, which has to come from the
 * default section. Destruction drops the fonts and then reads the settings again to uninstall the
 * same files.
 */
#include "CAppFontManager.h"

#include "AppIniUtil.h"
#include "CAppPathManager.h"
#include "NiSafeFormat.h"
#include "windows.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t NAME_SIZE = 32;
constexpr std::uint16_t FALLBACK_FONT_SIZE = 12;
constexpr std::uint16_t FALLBACK_PAGE_SIZE = 512;

// Bounds the loops that follow: a missing COUNT or one of -5 gives 0, and 5000 gives
// MAX_SETTING_COUNT.
std::int32_t ReadCount(const char* pcSettings, const char* pcSection)
{
    const std::int32_t iCount = GetINI_Int(pcSettings, pcSection, "COUNT", 0);
    return std::clamp(iCount, 0, CAppFontManager::MAX_SETTING_COUNT);
}

// Works on 32-bit values so that it can run before the callers narrow them to 16 bits, where a
// size of 65550 would pass as 14. A size of 14 needs a page of at least 17.
bool UsableGdiFont(std::int32_t iSize, std::int32_t iPageSize)
{
    return iSize >= 1 && iSize <= CAppFontManager::MAX_FONT_SIZE && iPageSize > iSize + 2 &&
           iPageSize <= CAppFontManager::MAX_PAGE_SIZE;
}

// Null while no path manager exists. The constructor then loads nothing and goes straight to its
// fallbacks, and ReleaseFonts uninstalls nothing.
const char* SettingsFile()
{
    return g_pkAppPathManager ? g_pkAppPathManager->m_szFontSettingFile : nullptr;
}

const char* FontFolder()
{
    return g_pkAppPathManager ? g_pkAppPathManager->m_szFontPath : "";
}
} // namespace

CAppFontManager* CAppFontManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFontManager;
    return ms_pkInstance;
}

CAppFontManager::CAppFontManager() : m_kFonts(0, 1), m_usCenterMessageFontSize(0)
{
    const char* pcSettings = SettingsFile();
    if (pcSettings)
    {
        LoadFonts(pcSettings, FontFolder());
        LoadChatFont(pcSettings);
        LoadBitmapFonts(pcSettings, FontFolder());
        LoadCenterMessageFont(pcSettings);
    }
    // Reached without a default when there is no settings file or no usable entry in the default
    // section, even if bitmap fonts were loaded. A matching listed font is reused first, so the
    // fallback does not enter the list twice.
    if (!m_spDefaultFont)
    {
        m_spDefaultFont = FindFont("", FALLBACK_FONT_SIZE);
        if (!m_spDefaultFont)
        {
            m_spDefaultFont = new NiMBCFont(FALLBACK_FONT_SIZE, "", FALLBACK_PAGE_SIZE);
            m_kFonts.Add(m_spDefaultFont);
        }
    }
    // Shares the default font object, so the chat font is set even when its own section and the
    // list gave nothing.
    if (!m_spChatFont)
        m_spChatFont = m_spDefaultFont;
}

CAppFontManager::~CAppFontManager()
{
    ReleaseFonts();
}

// Installs the files before any font is made, because GDI can find a face from such a file only
// once the file is registered.
void CAppFontManager::LoadFonts(const char* pcSettings, const char* pcFolder)
{
    char acName[NAME_SIZE];
    char acPath[MAX_PATH];
    const std::int32_t iFiles = ReadCount(pcSettings, "LOAD_FONT");
    for (std::int32_t i = 0; i < iFiles; ++i)
    {
        char acKey[32];
        NiSafeFormat(acKey, sizeof(acKey), "FONT_NAME_%d", i);
        if (!GetINI_String(pcSettings, "LOAD_FONT", acKey, acName, NAME_SIZE, g_szIniMissingValue))
            continue;
        NiSafeFormat(acPath, sizeof(acPath), "%s%s", pcFolder, acName);
        // The registration belongs to the Windows session and not to an object here, so
        // ReleaseFonts has to undo it by the same path.
        AddFontResourceA(acPath);
    }
    const std::int32_t iDefaults = ReadCount(pcSettings, "DEFAULT_FONT");
    for (std::int32_t j = 0; j < iDefaults; ++j)
    {
        char acKey[32];
        NiSafeFormat(acKey, sizeof(acKey), "FONT_SIZE_%d", j);
        const std::int32_t iSize = GetINI_Int(pcSettings, "DEFAULT_FONT", acKey, 0);
        // A missing key reads as 0 and skips just this entry, so a gap in the numbering does not
        // end the list.
        if (iSize == 0)
            continue;
        NiSafeFormat(acKey, sizeof(acKey), "FONT_TEXTURE_%d", j);
        const std::int32_t iPageSize = GetINI_Int(pcSettings, "DEFAULT_FONT", acKey, 0);
        if (iPageSize == 0)
            continue;
        NiSafeFormat(acKey, sizeof(acKey), "FONT_NAME_%d", j);
        if (!GetINI_String(pcSettings, "DEFAULT_FONT", acKey, acName, NAME_SIZE, g_szIniMissingValue))
            continue;
        // AddFont ignores the page size when it compares, so of two entries with the same face and
        // size only the first is kept.
        if (UsableGdiFont(iSize, iPageSize))
            AddFont(acName, static_cast<std::uint16_t>(iSize), static_cast<std::uint16_t>(iPageSize));
    }
    // The first accepted entry becomes the default: if entry 0 is skipped, entry 1 takes its
    // place.
    if (m_kFonts.GetSize() > 0)
        m_spDefaultFont = m_kFonts.GetAt(0);
}

// The chat font is held by its own pointer and not added to the list, so FindFont and GetFont do
// not reach it unless it is the fallback taken from the list.
void CAppFontManager::LoadChatFont(const char* pcSettings)
{
    char acName[NAME_SIZE];
    if (GetINI_String(pcSettings, "CHATTING_FONT", "FONT_NAME", acName, NAME_SIZE, g_szIniMissingValue))
    {
        const std::int32_t iSize = GetINI_Int(pcSettings, "CHATTING_FONT", "FONT_SIZE", 14);
        const std::int32_t iPageSize = GetINI_Int(pcSettings, "CHATTING_FONT", "FONT_TEXTURE", 512);
        if (UsableGdiFont(iSize, iPageSize))
        {
            m_spChatFont =
                new NiMBCFont(static_cast<std::uint16_t>(iSize), acName, static_cast<std::uint16_t>(iPageSize));
            return;
        }
    }
    // Covers both a missing name and unusable sizes. Bitmap fonts are not loaded yet, so the first
    // entry is a default-section font.
    if (m_kFonts.GetSize() > 0)
        m_spChatFont = m_kFonts.GetAt(0);
}

void CAppFontManager::LoadBitmapFonts(const char* pcSettings, const char* pcFolder)
{
    const std::int32_t iCount = ReadCount(pcSettings, "BITMAP_FONT");
    // Keys count from 1 here, unlike the other lists: a COUNT of 2 reads FONT_NAME_1 and
    // FONT_NAME_2.
    for (std::int32_t b = 1; b <= iCount; ++b)
    {
        char acKey[32];
        char acName[NAME_SIZE];
        char acTexture[NAME_SIZE];
        char acGlyphSet[NAME_SIZE];
        NiSafeFormat(acKey, sizeof(acKey), "FONT_NAME_%d", b);
        if (!GetINI_String(pcSettings, "BITMAP_FONT", acKey, acName, NAME_SIZE, g_szIniMissingValue))
            continue;
        NiSafeFormat(acKey, sizeof(acKey), "FONT_SIZE_%d", b);
        const std::int32_t iSize = GetINI_Int(pcSettings, "BITMAP_FONT", acKey, -1);
        NiSafeFormat(acKey, sizeof(acKey), "FONT_TEXTURE_%d", b);
        GetINI_String(pcSettings, "BITMAP_FONT", acKey, acTexture, NAME_SIZE, g_szIniMissingValue);
        NiSafeFormat(acKey, sizeof(acKey), "FONT_GLYPHSET_%d", b);
        GetINI_String(pcSettings, "BITMAP_FONT", acKey, acGlyphSet, NAME_SIZE, g_szIniMissingValue);
        char acPath[MAX_PATH];
        NiSafeFormat(acPath, sizeof(acPath), "%s%s", pcFolder, acTexture);
        m_kFonts.Add(new NiMBCFont(static_cast<std::uint16_t>(iSize), acName, acPath, acGlyphSet));
    }
}

void CAppFontManager::LoadCenterMessageFont(const char* pcSettings)
{
    char acName[NAME_SIZE];
    // A missing name is read as the missing-value text itself, under which GDI substitutes a face.
    GetINI_String(pcSettings, "CENTERSYSTEMMSG_FONT", "FONT_NAME", acName, NAME_SIZE, g_szIniMissingValue);
    m_kCenterMessageFontName = acName;
    const std::int32_t iSize = GetINI_Int(pcSettings, "CENTERSYSTEMMSG_FONT", "FONT_SIZE", 20);
    // Name and size are kept apart from the font itself, so the getters report them even when
    // AddFont declines because that face and size is already listed.
    m_usCenterMessageFontSize = static_cast<std::uint16_t>(iSize);
    if (UsableGdiFont(iSize, 512))
        AddFont(acName, m_usCenterMessageFontSize, 512);
}

// Drops this manager's references first and unregisters the files afterwards. A font still
// referenced elsewhere outlives this call.
void CAppFontManager::ReleaseFonts()
{
    m_kFonts.RemoveAll();
    m_spChatFont = nullptr;
    m_spDefaultFont = nullptr;
    const char* pcSettings = SettingsFile();
    if (!pcSettings)
        return;
    const std::int32_t iFiles = ReadCount(pcSettings, "LOAD_FONT");
    for (std::int32_t i = 0; i < iFiles; ++i)
    {
        char acKey[32];
        char acName[NAME_SIZE];
        char acPath[MAX_PATH];
        NiSafeFormat(acKey, sizeof(acKey), "FONT_NAME_%d", i);
        if (!GetINI_String(pcSettings, "LOAD_FONT", acKey, acName, NAME_SIZE, g_szIniMissingValue))
            continue;
        // Must build the same path as LoadFonts, since Windows matches the registration by file
        // name.
        NiSafeFormat(acPath, sizeof(acPath), "%s%s", FontFolder(), acName);
        RemoveFontResourceA(acPath);
    }
}

// Scans from the start, so the earliest added match wins. The returned pointer carries no
// reference of its own.
NiMBCFont* CAppFontManager::FindFont(const char* pcFaceName, std::uint16_t usSize) const
{
    for (std::uint16_t i = 0; i < m_kFonts.GetSize(); ++i)
    {
        NiMBCFont* pkFont = m_kFonts.GetAt(i);
        if (pkFont && pkFont->Matches(pcFaceName, usSize))
            return pkFont;
    }
    return nullptr;
}

bool CAppFontManager::AddFont(const char* pcFaceName, std::uint16_t usSize, std::uint16_t usPageSize)
{
    if (!pcFaceName || FindFont(pcFaceName, usSize))
        return false;
    m_kFonts.Add(new NiMBCFont(usSize, pcFaceName, usPageSize));
    return true;
}

// On success the list shares ownership; on false no reference is kept and the font remains the
// caller's concern.
bool CAppFontManager::AddFont(NiMBCFont* pkFont)
{
    if (!pkFont || FindFont(pkFont->GetFaceName(), pkFont->GetHeight()))
        return false;
    m_kFonts.Add(pkFont);
    return true;
}

NiMBCFont* CAppFontManager::GetFont(std::uint32_t uiIndex) const
{
    // The range is checked before narrowing, otherwise index 65536 would wrap to 0 and return the
    // first font.
    return uiIndex < m_kFonts.GetSize() ? m_kFonts.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
}
