// UIIconEntry: what icon sets and icon arrays read of an icon list entry to dress an icon, with the entry's flags
// under the names the icon controls use: locked (the lock mask), locked2 (a lock without mask: the blocked flag),
// loading (the highlighted flag), framed (the second mark), the mask-3 outline, the blink timing pair (total and
// period in milliseconds), the toggle effect (the effect flag) and the tint (the overlay colour). Internal to the
// UI library. Main thread only.
#pragma once

#include <cstdint>

#include "NiColor.h"
#include "NiColorA.h"

class CAppIconData;
class UIIcon;

struct UIIconEntry
{
    explicit UIIconEntry(const CAppIconData& kEntry);

    // ShowMask3, SetMaskKind, ShowLoading, ShowSelected, ShowMark, ShowOutline, SetBlink and ShowToggled.
    void ApplyMasks(UIIcon& kIcon) const;
    // The cool-down (0) and second timer (3), the toggle effect (6) with its flag, and the use flash (1).
    void PlayTimers(UIIcon& kIcon, bool bFlash) const;

    // A drag value or any other double as an index: values that are not finite or lie outside the integer
    // range are 0.
    static std::int32_t ToIndex(double dValue);
    // Whether a double truncates to an integer: finite and inside the integer range.
    static bool IsIndex(double dValue) { return dValue > -2147483649.0 && dValue < 2147483648.0; }
    // A sum of indexes kept inside the integer range.
    static std::int32_t Clamp(std::int64_t llValue)
    {
        return llValue < INT32_MIN ? INT32_MIN : llValue > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(llValue);
    }

    std::int32_t m_iCount = 0;
    std::int32_t m_iNumber = 0;
    NiColor m_kColor;
    NiColorA m_kTint;
    bool m_bVisible = true;
    bool m_bLocked = false;
    bool m_bLocked2 = false;
    bool m_bLoading = false;
    bool m_bSelected = false;
    bool m_bMarked = false;
    bool m_bFramed = false;
    bool m_bMask3 = false;
    std::int32_t m_iMaskKind = 0;
    bool m_bToggled = false;
    bool m_bToggleEffect = false;
    float m_fBlinkTotal = 0.0f;
    float m_fBlinkPeriod = 0.0f;
    float m_fCoolTotal = 0.0f;
    float m_fCoolElapsed = 0.0f;
    float m_fSecondTotal = 0.0f;
    float m_fSecondElapsed = 0.0f;
};
