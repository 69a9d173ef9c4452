// CLauncherSkin: the launcher window's bitmap resources: which bitmap numbers each language's skin uses for the
// six image buttons, the fixed bitmaps (Exit, option boxes, language flags, backgrounds), and a writer of a
// complete skin drawn by this program itself (tests and the demo installation use it; the real art ships with
// the game). Bitmaps are "<number>.bmp" files in the resource folder.
// Threads: any. Failure: Write answers false when a file could not be written.
#pragma once

#include <string>

#include <windows.h>

class CLauncherSkin
{
public:
    enum
    {
        eTransparent = RGB(255, 0, 255),
        eFirstBackground = 199,
        eBackgroundCount = 6,
        eExitHover = 194,
        eExitNormal = 193,
        eAutoStartUnchecked = 172,
        eAutoStartChecked = 173,
        eWindowModeUnchecked = 174,
        eWindowModeChecked = 175
    };

    // One language's image buttons, normal / hover (the start button also disabled).
    struct ButtonSet
    {
        UINT m_nHomepageNormal, m_nHomepageHover;
        UINT m_nStartNormal, m_nStartHover, m_nStartDisabled;
        UINT m_nManualNormal, m_nManualHover;
        UINT m_nEventNormal, m_nEventHover;
        UINT m_nEvent2Normal, m_nEvent2Hover;
        UINT m_nFaqNormal, m_nFaqHover;
    };

    // The skin of a language index; any index out of 0 to 6 answers the English skin.
    static const ButtonSet& GetButtonSet(int iLanguage);
    // The language flag bitmaps of index 0 to 6 (0 for any other index).
    static UINT GetFlagBitmap(int iLanguage, bool bChecked);

    // Writes every bitmap of the launcher window into a folder (created when missing). With bVaryBackgrounds
    // false the six backgrounds are equal, so a picture of the window does not depend on the random pick.
    static bool Write(const std::string& kFolder, bool bVaryBackgrounds = true);
};
