// UIImeManager: compositions, the box refresh, the caret and the input method's windows.
#include <algorithm>
#include <cstring>

#include "NiColorA.h"
#include "UIEditBox.h"
#include "UIImeManager.h"
#include "imm.h"
#include "windows.h"
#include "winnls.h"

namespace
{
namespace imecomp
{
// The composition window moves up this far when it would sit closer to the client area's bottom.
constexpr LONG COMPOSITION_MARGIN = 54;
// In the simplified Chinese mode the candidate window is placed this far to the right of the
// caret.
constexpr std::int32_t SIMPLIFIED_CHINESE_SHIFT = 132;
} // namespace imecomp
} // namespace

// Each message first takes the previous composition out of the text through the backup, then puts
// the current string in at the caret. A result is counted into the length and becomes the new
// backup; an unfinished composition stays outside m_iLength, so the next message can replace it.
// The true returned on most paths tells the caller that the message is handled.
bool UIImeManager::OnComposition(LPARAM lParam)
{
    HIMC hIMC = ImmGetContext(m_hWnd);
    if (hIMC == nullptr)
        return true;
    UIEditBox* pkBox = GetEditBox();
    // A full multi-line box takes no more text: the message is answered as handled before the
    // buffer is touched.
    if (pkBox != nullptr && m_bMultiLine && pkBox->IsFull())
    {
        ImmReleaseContext(m_hWnd, hIMC);
        return true;
    }
    if (m_bComposing)
        RestoreBackup();
    const DWORD uiFlags = static_cast<DWORD>(lParam);
    const LONG lBufferBytes = static_cast<LONG>(BUFFER_UNITS * sizeof(char16_t));
    if ((uiFlags & GCS_RESULTSTR) != 0)
    {
        m_bTargetClause = false;
        // The call returns a byte count, or a negative error code that the clamp turns into 0. The
        // upper bound keeps the terminator inside the array: 2048 bytes give index 1024, the last
        // element.
        const LONG lBytes = std::clamp<LONG>(
            ImmGetCompositionStringW(hIMC, GCS_RESULTSTR, m_acComposition, static_cast<DWORD>(lBufferBytes)), 0,
            lBufferBytes);
        m_acComposition[lBytes / 2] = 0;
        // The string counts with its bytes, two per unit. With 10 units in the text and a result
        // of 3 units, 10 + 6 + 1 = 17 may not exceed the maximum; otherwise the input method's
        // string is set to empty and nothing is inserted.
        if (m_iLength + lBytes + 1 > m_iMaxLength)
        {
            char acEmpty[1] = {0};
            ImmSetCompositionStringA(hIMC, SCS_SETSTR, acEmpty, 1, nullptr, 0);
        }
        else
        {
            const std::int32_t iInserted = InsertComposition(hIMC, lBytes);
            if (iInserted > 0)
            {
                m_iLength += iInserted;
                m_iCaret += iInserted;
                m_iCaretEnd = m_iCaret;
                m_acText[m_iLength] = 0;
                // m_iCompLength still holds the size of the last unfinished composition here, so
                // EndComposition may restore the backup. Saving it now, with the result inside, is
                // what keeps the committed text.
                SaveBackup();
            }
        }
    }
    else if ((uiFlags & GCS_COMPSTR) != 0)
    {
        // Without the at-caret property the input method shows the composition in its own window,
        // so the message is left unhandled and the text gets no composition.
        if (!AtCaret())
        {
            ImmReleaseContext(m_hWnd, hIMC);
            return false;
        }
        const LONG lBytes = std::clamp<LONG>(
            ImmGetCompositionStringW(hIMC, GCS_COMPSTR, m_acComposition, static_cast<DWORD>(lBufferBytes)), 0,
            lBufferBytes);
        m_acComposition[lBytes / 2] = 0;
        if (m_iLanguageMode == MODE_JAPANESE && m_iLength + lBytes + 1 > m_iMaxLength)
        {
            char acEmpty[1] = {0};
            ImmSetCompositionStringA(hIMC, SCS_SETSTR, acEmpty, 1, nullptr, 0);
            ImmReleaseContext(m_hWnd, hIMC);
            return true;
        }
        // Korean compositions use neither attributes, cursor nor clauses; the caret end stays
        // where it was.
        if (m_iLanguageMode != MODE_KOREAN)
        {
            // There is one attribute byte per UTF-16 unit, so the returned byte count is also the
            // number of units described.
            if ((uiFlags & GCS_COMPATTR) != 0)
                m_iCompAttrCount = std::clamp<LONG>(
                    ImmGetCompositionStringW(hIMC, GCS_COMPATTR, m_aucAttributes, BUFFER_UNITS), 0, BUFFER_UNITS);
            // The cursor position comes back as the return value, in units from the start of the
            // composition; the clamp keeps it inside the string just read.
            if ((uiFlags & GCS_CURSORPOS) != 0)
                m_iCompCursor = std::clamp<LONG>(ImmGetCompositionStringW(hIMC, GCS_CURSORPOS, nullptr, 0), 0,
                                                 static_cast<LONG>(lBytes / 2));
            if ((uiFlags & GCS_COMPCLAUSE) != 0)
                ImmGetCompositionStringW(hIMC, GCS_COMPCLAUSE, m_aucClauses, sizeof(m_aucClauses));
            if (m_iLanguageMode == MODE_TRADITIONAL_CHINESE || m_iLanguageMode == MODE_SIMPLIFIED_CHINESE)
            {
                m_bTargetClause = true;
                // The target clause is the run of converted target units from the cursor on, as
                // buffer indexes with an exclusive end. With the caret at 5, the cursor at 2 and
                // units 2 and 3 marked, it runs from 7 to 9.
                m_iTargetStart = m_iCaret + m_iCompCursor;
                std::int32_t iAt = m_iCompCursor;
                while (iAt < m_iCompAttrCount && m_aucAttributes[iAt] == ATTR_TARGET_CONVERTED)
                    ++iAt;
                m_iTargetEnd = m_iCaret + iAt;
            }
        }
        const std::int32_t iInserted = InsertComposition(hIMC, lBytes);
        // m_iCaret stays at the start of the composition and the caret end moves into it: behind
        // the last unit in Japanese mode, to the input method's cursor in the other modes handled
        // here.
        if (iInserted > 0 && m_iLanguageMode != MODE_KOREAN)
            m_iCaretEnd = m_iLanguageMode == MODE_JAPANESE ? m_iCaret + lBytes / 2 : m_iCaret + m_iCompCursor;
        // This length is in bytes, unlike m_iLength; the code that reads it just tests whether a
        // composition is present.
        m_iCompLength = lBytes;
    }
    else
        m_iCompLength = 0;
    ImmReleaseContext(m_hWnd, hIMC);
    UpdateCaret();
    Refresh();
    return true;
}

// Puts m_acComposition into the text at the caret and returns the units inserted, 0 when nothing
// went in. Callers must add the count to m_iLength themselves if the text is to stay.
std::int32_t UIImeManager::InsertComposition(HIMC hIMC, std::int32_t iBytes)
{
    if (m_iLength + 1 > m_iMaxLength)
        return 0;
    // An odd byte count is rounded up to whole units: 5 bytes become 6, so 3 units.
    if ((iBytes & 1) != 0)
        ++iBytes;
    std::int32_t iUnits = std::min(iBytes / 2, static_cast<std::int32_t>(BUFFER_UNITS));
    // Text and composition together must stay below 1024 units. With 1000 units, the caret at 900
    // and 30 units to insert, the first 900 go, 100 remain and the composition lands at index 0.
    if (m_iLength + iUnits >= BUFFER_UNITS)
    {
        if (m_iCaret > 0)
        {
            // The text before the caret goes; what follows it stays.
            std::memmove(m_acText, m_acText + m_iCaret,
                         static_cast<std::size_t>(m_iLength - m_iCaret) * sizeof(char16_t));
            m_iLength -= m_iCaret;
            m_acText[m_iLength] = 0;
            m_iCaret = m_iCaretEnd = 0;
            // The backup has to follow the shortened text, or the next restore would bring the
            // dropped part back.
            SaveBackup();
        }
        else
        {
            // With the caret at 0 there is nothing in front of it to drop, so the composition is
            // cancelled and the buffers are emptied.
            ImmNotifyIME(hIMC, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
            ClearBuffers();
            return 0;
        }
        // A composition longer than the room left is cut.
        iUnits = std::min(iUnits, BUFFER_UNITS - m_iLength);
    }
    // The composition goes in at the caret, followed by the rest of the text; the length is left to the caller.
    std::memmove(m_acText + m_iCaret + iUnits, m_acText + m_iCaret,
                 static_cast<std::size_t>(m_iLength - m_iCaret) * sizeof(char16_t));
    std::memcpy(m_acText + m_iCaret, m_acComposition, static_cast<std::size_t>(iUnits) * sizeof(char16_t));
    // Refresh reads up to the first zero, so this terminator makes the box show a composition that
    // m_iLength does not count.
    m_acText[m_iLength + iUnits] = 0;
    return iUnits;
}

// Saves the text as it is before the composition, the state that OnComposition and EndComposition
// go back to. A text of more than 1022 units is cleared first, and in Korean mode the box is told
// that composing has begun.
void UIImeManager::StartComposition()
{
    if (m_iLength > BUFFER_UNITS - 2)
        ClearBuffers();
    UIEditBox* pkBox = GetEditBox();
    if (m_iLanguageMode == MODE_KOREAN && pkBox != nullptr)
    {
        pkBox->SetComposing(1);
        UpdateCaret();
    }
    SaveBackup();
}

void UIImeManager::EndComposition()
{
    m_bTargetClause = false;
    UIEditBox* pkBox = GetEditBox();
    if (m_iLanguageMode == MODE_KOREAN && pkBox != nullptr)
    {
        pkBox->SetComposing(0);
        UpdateCaret();
    }
    // A composition that ended without a result leaves nothing in the text.
    if (m_iCompLength > 0)
        RestoreBackup();
    // Reset before Refresh, which would otherwise still pass the ended composition to a box in
    // Japanese mode.
    m_iCompLength = 0;
    m_acComposition[0] = 0;
    Refresh();
}

void UIImeManager::Refresh()
{
    UIEditBox* pkBox = GetEditBox();
    if (pkBox == nullptr)
        return;
    // The text is measured up to its terminator instead of taking m_iLength, because an unfinished
    // composition lies beyond that length.
    std::int32_t iUnits = 0;
    while (iUnits < BUFFER_UNITS && m_acText[iUnits] != 0)
        ++iUnits;
    pkBox->SetText(ToMultiByte(m_acText, iUnits), 3, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    UpdateCaret();
    if (m_iLanguageMode == MODE_JAPANESE && m_iCompLength >= 1 && m_iCaret != m_iCaretEnd)
    {
        std::int32_t iComp = 0;
        while (iComp < BUFFER_UNITS && m_acComposition[iComp] != 0)
            ++iComp;
        // ToMultiByte gives its text in the one conversion buffer, so this call overwrites the
        // text converted for SetText above.
        pkBox->ShowComposition(m_iCaret, ToMultiByte(m_acComposition, iComp));
    }
    else
        pkBox->ShowComposition(0, "");
}

void UIImeManager::UpdateCaret()
{
    UIEditBox* pkBox = GetEditBox();
    if (pkBox == nullptr)
        return;
    // The box counts characters: a surrogate pair is one.
    std::int32_t iChars = 0;
    // The low half of a pair is skipped: for one letter, a surrogate pair and another letter, a
    // caret end of 4 units gives 3 characters.
    for (std::int32_t i = 0; i < m_iCaretEnd && i < BUFFER_UNITS; ++i)
        if (!(m_acText[i] >= 0xDC00 && m_acText[i] <= 0xDFFF && i > 0 && m_acText[i - 1] >= 0xD800 &&
              m_acText[i - 1] <= 0xDBFF))
            ++iChars;
    pkBox->SetCaretIndex(pkBox->ToDisplayIndex(iChars));
    const UIPoint kCaret = pkBox->GetCaretScreenPos();
    // SetCaretPos fails while the thread owns no caret; one is then created, hidden, and
    // positioned with a second call.
    if (!SetCaretPos(kCaret.x, kCaret.y))
    {
        CreateCaret(m_hWnd, nullptr, 2, 12);
        HideCaret(m_hWnd);
        SetCaretPos(kCaret.x, kCaret.y);
    }
    if (!AtCaret())
        PlaceCompositionWindow(POINT{kCaret.x, kCaret.y});
}

// Height of the font selected in the window's device context, or 0 without a window or context, in
// which case the windows are placed as if the text had no height.
std::int32_t UIImeManager::TextHeight() const
{
    HDC hDC = m_hWnd != nullptr ? GetDC(m_hWnd) : nullptr;
    if (hDC == nullptr)
        return 0;
    TEXTMETRICA kMetrics = {};
    const std::int32_t iHeight = GetTextMetricsA(hDC, &kMetrics) ? static_cast<std::int32_t>(kMetrics.tmHeight) : 0;
    ReleaseDC(m_hWnd, hDC);
    return iHeight;
}

void UIImeManager::PlaceCompositionWindow(const POINT& kCaret)
{
    HIMC hIMC = ImmGetContext(m_hWnd);
    if (hIMC == nullptr)
        return;
    COMPOSITIONFORM kForm = {};
    kForm.dwStyle = CFS_POINT;
    // The window goes one text height above the caret position. With the caret at y 570, a height
    // of 16 and a client bottom of 600, y is 554; the 46 left are less than 54, so it moves up to
    // 500.
    kForm.ptCurrentPos.x = kCaret.x;
    kForm.ptCurrentPos.y = kCaret.y - TextHeight();
    RECT kClient = {0, 0, 0, 0};
    GetClientRect(m_hWnd, &kClient);
    if (kClient.bottom - kForm.ptCurrentPos.y < imecomp::COMPOSITION_MARGIN)
        kForm.ptCurrentPos.y -= imecomp::COMPOSITION_MARGIN;
    ImmSetCompositionWindow(hIMC, &kForm);
    ImmReleaseContext(m_hWnd, hIMC);
}

// Places the candidate window just below the caret, or above it when the room below is too small.
// Without an attached box the system caret's position is used.
void UIImeManager::PlaceCandidateWindow()
{
    HIMC hIMC = ImmGetContext(m_hWnd);
    if (hIMC == nullptr)
        return;
    POINT kCaret = {0, 0};
    if (UIEditBox* pkBox = GetEditBox())
    {
        const UIPoint kPoint = pkBox->GetCaretScreenPos();
        kCaret = POINT{kPoint.x, kPoint.y};
    }
    else
        GetCaretPos(&kCaret);
    const std::int32_t iHeight = TextHeight();
    CANDIDATEFORM kForm = {};
    kForm.ptCurrentPos.x = kCaret.x;
    kForm.ptCurrentPos.y = kCaret.y + iHeight + 1;
    if (m_iLanguageMode == MODE_SIMPLIFIED_CHINESE)
    {
        CANDIDATEFORM kCurrent = {};
        ImmGetCandidateWindow(hIMC, 0, &kCurrent);
        kForm.ptCurrentPos.x += imecomp::SIMPLIFIED_CHINESE_SHIFT;
    }
    RECT kClient = {0, 0, 0, 0};
    GetClientRect(m_hWnd, &kClient);
    const std::int32_t iReserve = GetCandidateReserve();
    // With the caret at y 560, a height of 16, a reserve of 100 and a bottom of 600, 577 + 100
    // does not fit and y becomes 460. The Japanese and Korean modes also move right, here by 33
    // and 17.
    if (kForm.ptCurrentPos.y + iReserve > kClient.bottom)
    {
        kForm.ptCurrentPos.y = kCaret.y - iReserve;
        if (m_iLanguageMode == MODE_JAPANESE)
            kForm.ptCurrentPos.x += 2 * iHeight + 1;
        else if (m_iLanguageMode == MODE_KOREAN)
            kForm.ptCurrentPos.x += iHeight + 1;
    }
    kForm.dwIndex = 0;
    // This style makes the input method take the exact point instead of adjusting it, so the check
    // against the client area has to be done here.
    kForm.dwStyle = CFS_FORCE_POSITION;
    ImmSetCandidateWindow(hIMC, &kForm);
    ImmReleaseContext(m_hWnd, hIMC);
}
