/*
 * Keeps the text typed into the attached edit box as UTF-16 units with a caret, and feeds it from
 * window messages. HandleMessage takes characters to OnChar, keys to OnKeyDown and input method
 * events to the composition steps; typing, deleting and pasting change the buffer through
 * InsertUnits and RemoveUnits. SetEditBox switches from one box to the next and loads the new
 * box's text. The keyboard layout picks the language mode, which sets the code page for typed and
 * pasted bytes. The UIPeer functions at the end give other UI code access to the manager.
 */
#include "UIImeManager.h"

#include <algorithm>
#include <cstring>

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppServiceRegion.h"
#include "NiColorA.h"
#include "UIEditBox.h"
#include "UIPeerCalls.h"
#include "imm.h"
#include "windows.h"
#include "winnls.h"

namespace
{
namespace ime
{
const NiColorA WHITE(1.0f, 1.0f, 1.0f, 1.0f);
constexpr std::int32_t TEXT_STYLE_PLAIN = 3;

// One run of consecutive key codes. m_ppcNames must hold m_iLast - m_iFirst + 1 names, because
// NameOfKey indexes it without another check.
struct KeyName
{
    int m_iFirst;
    int m_iLast;
    const char* const* m_ppcNames;
};
const char* const PUNCTUATION[] = {";", "+", ",", "-", ".", "/"};
const char* const TILDE[] = {"~"};
const char* const OPEN_BRACKET[] = {"["};
const char* const CLOSE_BRACKET[] = {"]"};
const char* const BACKSLASH[] = {"\\"};
const char* const LETTERS[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                               "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
const char* const DIGITS[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const ZERO[] = {"0"};
const char* const TAB[] = {"TAB"};
const char* const SHIFT[] = {"SHIFT"};
const char* const SPACE[] = {"SPACE"};
const char* const PAGES[] = {"PAGE UP", "PAGE DOWN", "END", "HOME"};
const char* const ARROWS[] = {"LEFT", "UP", "RIGHT", "DOWN"};
const char* const EDITING[] = {"INSERT", "DELETE"};
const char* const FUNCTIONS[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// Searched in order, the first match winning.
const KeyName KEY_NAMES[] = {{186, 191, PUNCTUATION},   {192, 192, TILDE},     {219, 219, OPEN_BRACKET},
                             {221, 221, CLOSE_BRACKET}, {220, 220, BACKSLASH}, {65, 90, LETTERS},
                             {49, 57, DIGITS},          {48, 48, ZERO},        {9, 9, TAB},
                             {16, 16, SHIFT},           {32, 32, SPACE},       {33, 36, PAGES},
                             {37, 40, ARROWS},          {45, 46, EDITING},     {112, 123, FUNCTIONS}};

// The distance from the first code of the matching row is the index of the name: key 35 lies in
// the row 33 to 36, so index 2 gives "END". A key in no row gives null.
const char* NameOfKey(int iKey)
{
    for (const KeyName& kEntry : KEY_NAMES)
        if (iKey >= kEntry.m_iFirst && iKey <= kEntry.m_iLast)
            return kEntry.m_ppcNames[iKey - kEntry.m_iFirst];
    return nullptr;
}

// Counts up to the terminating zero and so can differ from m_iLength, which is 0 while a hotkey
// name is shown.
std::int32_t Units(const char16_t* pcText)
{
    std::int32_t i = 0;
    while (pcText[i] != 0)
        ++i;
    return i;
}
} // namespace ime
} // namespace

UIImeManager* UIImeManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIImeManager;
    return ms_pkInstance;
}

UIImeManager::UIImeManager()
{
    // GetVersion leaves the top bit clear on the NT family of Windows. WM_IME_SETCONTEXT handling
    // depends on this flag.
    m_bNT = (GetVersion() & 0x80000000u) == 0;
    SetLanguageFromLayout(GetKeyboardLayout(0));
}

UIImeManager::~UIImeManager() = default;

UIEditBox* UIImeManager::GetEditBox() const
{
    return static_cast<UIEditBox*>(m_kEditBox.Get());
}

UIEditBox* UIImeManager::GetDefaultEditBox() const
{
    return static_cast<UIEditBox*>(m_kDefaultBox.Get());
}

// The low word of the layout handle is the language identifier. Code page and character set follow
// from it, so this has to run again on each layout change, or typed bytes would be converted with
// the previous page.
void UIImeManager::SetLanguageFromLayout(HKL hLayout)
{
    switch (LOWORD(reinterpret_cast<uintptr_t>(hLayout)))
    {
    case 0x0404:
        m_iLanguageMode = MODE_TRADITIONAL_CHINESE;
        break;
    case 0x0411:
        m_iLanguageMode = MODE_JAPANESE;
        break;
    case 0x0412:
        m_iLanguageMode = MODE_KOREAN;
        break;
    case 0x0804:
        m_iLanguageMode = MODE_SIMPLIFIED_CHINESE;
        break;
    default:
        m_iLanguageMode = MODE_DEFAULT;
        break;
    }
    // Indexed by the language mode, so the rows must keep the order of the MODE_ values: default,
    // Traditional Chinese, Japanese, Korean, Simplified Chinese.
    static const struct
    {
        UINT m_uiCodePage;
        std::int32_t m_iCharSet;
    } s_akPages[] = {{0, 1}, {950, 136}, {932, 128}, {949, 129}, {936, 134}};
    // The default mode has no page of its own and takes the system's ANSI code page.
    m_uiCodePage = m_iLanguageMode == MODE_DEFAULT ? GetACP() : s_akPages[m_iLanguageMode].m_uiCodePage;
    m_iCharSet = s_akPages[m_iLanguageMode].m_iCharSet;
    m_uiProperty = ImmGetProperty(hLayout, IGP_PROPERTY);
}

std::int32_t UIImeManager::GetCandidateReserve() const
{
    return m_iLanguageMode == MODE_JAPANESE ? 235 : m_iLanguageMode == MODE_KOREAN ? 32 : 100;
}

bool UIImeManager::HandleMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Stored with every message, because the input context and clipboard calls further down work
    // on m_hWnd.
    m_hWnd = hWnd;
    switch (uiMsg)
    {
    case WM_MOVE:
    case WM_SIZE:
        PlaceCandidateWindow();
        return false;
    case WM_INPUTLANGCHANGE:
        // The buffer is emptied before the code page changes, and Refresh runs once both are done.
        ClearBuffers();
        SetLanguageFromLayout(reinterpret_cast<HKL>(static_cast<uintptr_t>(lParam)));
        Refresh();
        PostMessageA(hWnd, WM_IME_LANGUAGE_CHANGED, wParam, lParam);
        return false;
    case WM_KEYDOWN:
        return OnKeyDown(wParam, lParam);
    case WM_CHAR:
        return GetEditBox() != nullptr && OnChar(wParam);
    case WM_IME_STARTCOMPOSITION:
        // Set even when AtCaret is false, since OnChar, OnKeyDown and SetEditBox all ask whether a
        // composition is running.
        m_bComposing = true;
        if (AtCaret())
            StartComposition();
        return AtCaret();
    case WM_IME_ENDCOMPOSITION:
        m_bComposing = false;
        if (AtCaret())
            EndComposition();
        return AtCaret();
    case WM_IME_COMPOSITION:
        // A hotkey box shows key names only, so composed text is swallowed before it can reach the
        // buffer.
        if (GetEditBox() != nullptr && GetEditBox()->GetStyle() == UIEditBox::STYLE_HOTKEY)
            return true;
        return OnComposition(lParam);
    case WM_IME_SETCONTEXT:
        if (m_iLanguageMode == MODE_JAPANESE && !m_bNT)
            PostMessageA(hWnd, WM_IME_JAPANESE_CONTEXT, wParam, lParam);
        return false;
    case WM_IME_NOTIFY:
        if (wParam == IMN_CHANGECANDIDATE || wParam == IMN_OPENCANDIDATE)
            PlaceCandidateWindow();
        else if (wParam == IMN_SETOPENSTATUS)
            PostMessageA(hWnd, WM_IME_OPEN_CHANGED, wParam, lParam);
        return false;
    case WM_IME_OPEN_CHANGED:
    {
        // The chat window shows the input language through this item; without it there is nothing to show.
        CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
        CAppDataItem* pkItem = pkRegistry != nullptr ? pkRegistry->Find("DID_CHAT_LANGUAGE") : nullptr;
        // The type has to be checked first, as the cast to CAppBoolData below is not checked.
        if (pkItem == nullptr || pkItem->GetDataType() != eBOOL)
            return false;
        HIMC hIMC = ImmGetContext(hWnd);
        // A window without an input context counts as closed and stores 0.
        static_cast<CAppBoolData*>(pkItem)->m_ucValue = hIMC != nullptr && ImmGetOpenStatus(hIMC) ? 1 : 0;
        if (hIMC != nullptr)
            ImmReleaseContext(hWnd, hIMC);
        pkItem->Notify(0, 0, nullptr);
        return false;
    }
    default:
        return false;
    }
}

// Typed characters and keys --------------------------------------------------------------------------------------

bool UIImeManager::OnChar(WPARAM wParam)
{
    // During a composition the text comes through WM_IME_COMPOSITION; taking the characters here
    // as well would compete with it.
    if (m_bComposing)
        return false;
    UIEditBox* pkBox = GetEditBox();
    // Without a box that takes text the character is swallowed: the result is true, but the buffer
    // stays as it is.
    if (pkBox == nullptr || !pkBox->IsInputEnabled() || pkBox->GetStyle() == UIEditBox::STYLE_HOTKEY)
        return true;
    const unsigned int uiChar = static_cast<unsigned int>(wParam);
    if (uiChar == VK_BACK)
    {
        if (m_iCaret == 0)
            return false;
        // One backspace removes a whole element, so a surrogate pair goes as 2 units and a tag as
        // its full length.
        const std::int32_t iWidth = WidthBefore(m_iCaret);
        RemoveUnits(m_iCaret - iWidth, iWidth);
        m_iCaret -= iWidth;
        m_iCaretEnd = std::max(0, m_iCaretEnd - iWidth);
        Refresh();
        UpdateCaret();
        return true;
    }
    // Return and line feed pass only in a multi-line box; other control characters never do. Tab,
    // code 9, is below 32 and gives false.
    if ((uiChar == 13 || uiChar == 10) ? !m_bMultiLine : uiChar < 32)
        return false;
    if (m_bMultiLine && pkBox->IsFull() && m_iLength > 0)
        return true;
    const char cByte = static_cast<char>(uiChar & 0xFF);
    WCHAR wcUnit = 0;
    // A byte that does not convert to exactly one non-zero unit is swallowed without touching the
    // buffer.
    if (MultiByteToWideChar(m_uiCodePage, 0, &cByte, 1, &wcUnit, 1) != 1 || wcUnit == 0)
        return true;
    if (m_iLength > BUFFER_UNITS - 1)
        ClearBuffers();
    // Room for one more unit is needed. With a maximum of 5 and 5 units held, 5 >= 6 fails, so the
    // character is swallowed and nothing changes.
    if (m_iMaxLength >= m_iLength + 1)
    {
        const char16_t cUnit = static_cast<char16_t>(wcUnit);
        InsertUnits(m_iCaret, &cUnit, 1);
        ++m_iCaret;
        m_iCaretEnd = m_iCaret;
        UpdateCaret();
        Refresh();
    }
    return true;
}

bool UIImeManager::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    // With a composition running away from the caret, the keys are left alone.
    if (!AtCaret() && m_bComposing)
        return false;
    UIEditBox* pkBox = GetEditBox();
    const int iKey = static_cast<int>(wParam);
    // A hotkey box takes every key: one with a name replaces the shown text, one without a name
    // changes nothing, and both give true. None of the editing keys below work there.
    if (pkBox != nullptr && pkBox->GetStyle() == UIEditBox::STYLE_HOTKEY)
    {
        if (const char* pcName = ime::NameOfKey(iKey))
        {
            // The name is shown; the buffer counts as empty, so the next key replaces it.
            std::int32_t i = 0;
            for (; pcName[i] != '\0'; ++i)
                m_acText[i] = static_cast<char16_t>(static_cast<unsigned char>(pcName[i]));
            m_acText[i] = 0;
            m_iLength = m_iCaret = m_iCaretEnd = 0;
            Refresh();
        }
        return true;
    }
    // A key that has nothing to do, such as END with the caret already at the end, leaves the
    // switch and is tested as a paste like any other key.
    switch (iKey)
    {
    case VK_END:
        if (m_iCaret != m_iLength)
        {
            m_iCaret = m_iCaretEnd = m_iLength;
            UpdateCaret();
            return true;
        }
        break;
    case VK_HOME:
        if (m_iCaret != 0)
        {
            m_iCaret = m_iCaretEnd = 0;
            UpdateCaret();
            return true;
        }
        break;
    case VK_LEFT:
        if (m_iCaret != 0)
        {
            const std::int32_t iWidth = WidthBefore(m_iCaret);
            if (iWidth > 1)
                return true;
            m_iCaret -= iWidth;
            m_iCaretEnd = m_iCaret;
            UpdateCaret();
            if (pkBox != nullptr)
                pkBox->UpdateDisplayText(pkBox->GetText());
            return true;
        }
        break;
    case VK_RIGHT:
        if (m_iCaret != m_iLength)
        {
            const std::int32_t iWidth = WidthAt(m_iCaret);
            if (iWidth > 1)
                return true;
            m_iCaret += iWidth;
            m_iCaretEnd = m_iCaret;
            UpdateCaret();
            if (pkBox != nullptr)
                pkBox->UpdateDisplayText(pkBox->GetText());
            return true;
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (m_bMultiLine && pkBox != nullptr && (iKey == VK_UP ? m_iCaret != 0 : m_iCaret != m_iLength))
        {
            const std::int32_t iDelta = iKey == VK_UP ? -pkBox->GetLineUpDelta() : pkBox->GetLineDownDelta();
            // The clamp keeps a line jump inside the text: from caret 5, a jump 12 units up gives
            // -7 and ends at 0.
            m_iCaret = std::clamp(m_iCaret + iDelta, 0, m_iLength);
            m_iCaretEnd = m_iCaret;
            UpdateCaret();
            return true;
        }
        break;
    case VK_DELETE:
        if (m_iCaret != m_iLength)
        {
            // The caret stays where it is, because the following text moves up to it.
            RemoveUnits(m_iCaret, WidthAt(m_iCaret));
            Refresh();
            return true;
        }
        break;
    default:
        break;
    }
    return PasteTest(lParam);
}

// Works from the key data rather than the key code. Holding the key down sets the previous-state
// bit, so the high word no longer equals 47 and one press pastes once.
bool UIImeManager::PasteTest(LPARAM lParam)
{
    // The key data word of V's first, not extended, press, with Ctrl down.
    if (((static_cast<DWORD>(lParam) >> 16) & 0xFFFF) != 47 || (GetAsyncKeyState(VK_CONTROL) & 0x8000) == 0)
        return false;
    if (!OpenClipboard(m_hWnd))
        return false;
    // The clipboard is open from here on; Paste closes it on both of its ways out.
    return Paste();
}

// Inserts clipboard text at the end or the start of the buffer. PasteTest must have opened the
// clipboard. The conversion uses the code page of the keyboard layout, like typed characters.
bool UIImeManager::Paste()
{
    HANDLE hData = GetClipboardData(CF_TEXT);
    if (hData == nullptr)
    {
        CloseClipboard();
        return true;
    }
    const char* pcText = static_cast<const char*>(GlobalLock(hData));
    // The length is bounded by the size of the memory block, so data without a terminating zero is
    // not read past its end.
    const std::size_t uiBytes =
        pcText != nullptr ? strnlen(pcText, std::min<std::size_t>(GlobalSize(hData), PASTE_LIMIT)) : 0;
    // One unit longer than the conversion may write, so the zero fill leaves a terminator.
    char16_t acPasted[PASTE_LIMIT + 1] = {};
    std::int32_t iCount = uiBytes > 0 ? MultiByteToWideChar(m_uiCodePage, 0, pcText, static_cast<int>(uiBytes),
                                                            reinterpret_cast<WCHAR*>(acPasted), PASTE_LIMIT)
                                      : 0;
    bool bHandled = true;
    if (iCount <= 0)
        bHandled = false;
    else
    {
        iCount = std::min(iCount, std::max(0, m_iMaxLength));
        // The text goes in whole or not at all: with a maximum of 10 and 8 units held, 3 more
        // would make 11, so nothing is inserted. The key still counts as handled.
        if (m_iLength + iCount > m_iMaxLength)
            iCount = 0; // nothing is pasted
        else if (m_iCaret == m_iLength)
        {
            iCount = std::min(iCount, PASTE_LIMIT - m_iLength);
            if (iCount <= 0)
                bHandled = false;
            else
            {
                InsertUnits(m_iLength, acPasted, iCount);
                Refresh();
            }
        }
        else if (m_iCaret == 0)
        {
            iCount = std::min(iCount, PASTE_LIMIT);
            InsertUnits(0, acPasted, iCount);
            // The cut takes units from the end of the old text, which the insertion has pushed
            // back, and not from the pasted part.
            if (m_iLength > PASTE_LIMIT)
            {
                m_iLength = PASTE_LIMIT;
                m_acText[m_iLength] = 0;
            }
            m_iCaret = m_iCaretEnd = 0;
            Refresh();
        }
    }
    // Unlock comes before close, since the memory belongs to the clipboard and must not be used
    // once it is closed.
    GlobalUnlock(hData);
    CloseClipboard();
    return bHandled;
}

// Attaching -------------------------------------------------------------------------------------------------------

void UIImeManager::SetEditBox(UIEditBox* pkBox)
{
    UIEditBox* pkOld = GetEditBox();
    // Attaching the same box again only renews its limits. Buffer and caret survive, apart from
    // what a smaller maximum cuts off.
    if (pkBox != nullptr && pkBox == pkOld)
    {
        m_iMaxLength = pkBox->GetMaxLength();
        m_bMultiLine = pkBox->GetStyle() == UIEditBox::STYLE_MULTILINE;
        KeepWithinMaximum();
        return;
    }
    if (pkOld != nullptr)
    {
        DestroyCaret();
        // A running composition is completed before the old box is detached. Korean is left out
        // and its composition goes on, which is why the backup is renewed below.
        if (m_bComposing && m_iLanguageMode != MODE_KOREAN)
        {
            if (HIMC hIMC = ImmGetContext(m_hWnd))
            {
                ImmNotifyIME(hIMC, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
                ImmReleaseContext(m_hWnd, hIMC);
            }
        }
        // Cleared before the notice: if the box's focus-out calls SetEditBox(nullptr) in turn,
        // that call finds no old box and does not detach it a second time.
        m_kEditBox = nullptr;
        pkOld->OnFocusOut();
    }
    ClearBuffers();
    // Set before the focus-in notice, so a nested call with the same box takes the short path at
    // the top.
    m_kEditBox = pkBox;
    if (pkBox == nullptr)
        return;
    pkBox->OnFocusIn();
    if (GetEditBox() != pkBox)
        return; // the box's focus-in attached another one
    m_iMaxLength = pkBox->GetMaxLength();
    m_bMultiLine = pkBox->GetStyle() == UIEditBox::STYLE_MULTILINE;
    LoadBoxText();
    // A composition still running restores this text, not the previous box's.
    SaveBackup();
    UpdateCaret();
}

// Replaces the buffer with the box's text and puts the caret at its end. Box text is in the
// system's ANSI code page, the one ToMultiByte also uses, and not in the page of the keyboard
// layout.
void UIImeManager::LoadBoxText()
{
    UIEditBox* pkBox = GetEditBox();
    const char* pcText = pkBox != nullptr ? pkBox->GetText() : "";
    const int iBytes = static_cast<int>(std::strlen(pcText));
    std::int32_t iUnits =
        iBytes > 0 ? MultiByteToWideChar(CP_ACP, 0, pcText, iBytes, reinterpret_cast<WCHAR*>(m_acText), BUFFER_UNITS)
                   : 0;
    // A failed conversion returns 0 and leaves an empty buffer.
    iUnits = std::clamp(iUnits, 0, static_cast<std::int32_t>(BUFFER_UNITS));
    m_acText[iUnits] = 0;
    m_iLength = m_iCaret = m_iCaretEnd = iUnits;
    KeepWithinMaximum();
}

// Restores the buffer's rules after the text or the maximum has changed: length within the maximum
// and both caret positions within the length.
void UIImeManager::KeepWithinMaximum()
{
    const std::int32_t iMax = std::clamp(m_iMaxLength, 0, static_cast<std::int32_t>(BUFFER_UNITS));
    if (m_iLength > iMax)
    {
        // Cut in whole elements: a surrogate pair or a tag stays whole or goes whole.
        std::int32_t iKeep = 0;
        // With a maximum of 4, "ab<c|d>e" keeps "ab": the tag at index 2 is 5 units wide and would
        // end at 7. m_iLength must not change before the loop ends, because WidthAt measures tags
        // against it.
        while (iKeep < m_iLength)
        {
            const std::int32_t iWidth = WidthAt(iKeep);
            if (iKeep + iWidth > iMax)
                break;
            iKeep += iWidth;
        }
        m_iLength = iKeep;
        m_acText[m_iLength] = 0;
    }
    m_iCaret = std::clamp(m_iCaret, 0, m_iLength);
    m_iCaretEnd = std::clamp(m_iCaretEnd, 0, m_iLength);
}

// The buffer is emptied even when no box is attached.
void UIImeManager::SetEditText(const char* pcText)
{
    ClearBuffers();
    UIEditBox* pkBox = GetEditBox();
    if (pkBox == nullptr)
        return;
    pkBox->SetText(pcText != nullptr ? pcText : "", ime::TEXT_STYLE_PLAIN, ime::WHITE);
    // Read back from the box instead of from pcText, so the buffer matches what the box really
    // holds.
    LoadBoxText();
    Refresh();
}

// The backup stays as it is, so RestoreBackup can still bring back the earlier text.
void UIImeManager::ClearBuffers()
{
    m_acText[0] = 0;
    m_iLength = m_iCaret = m_iCaretEnd = 0;
}

void UIImeManager::SetDefaultEditBox(UIEditBox* pkBox)
{
    UIEditBox* pkOld = GetDefaultEditBox();
    m_kDefaultBox = pkBox;
    // Setting the same box again must not send it a focus-out.
    if (pkOld != nullptr && pkOld != pkBox)
        pkOld->OnFocusOut();
    if (pkBox == nullptr)
        return;
    pkBox->OnFocusIn();
    // The default box is attached only when no box is; it does not push out one that is in use.
    if (GetEditBox() == nullptr)
        SetEditBox(pkBox);
    if (GetEditBox() == pkBox)
    {
        m_iMaxLength = pkBox->GetMaxLength();
        m_bMultiLine = pkBox->GetStyle() == UIEditBox::STYLE_MULTILINE;
        KeepWithinMaximum();
    }
}

// Drops the box without calling it: it is compared by address and gets no focus-out, unlike with
// SetEditBox(nullptr). Any other box stays attached.
void UIImeManager::ForgetEditBox(const UIEditBox* pkBox)
{
    if (pkBox == nullptr)
        return;
    if (GetDefaultEditBox() == pkBox)
        m_kDefaultBox = nullptr;
    if (GetEditBox() == pkBox)
    {
        m_kEditBox = nullptr;
        ClearBuffers();
        DestroyCaret();
    }
}

// Input context and conversion status -----------------------------------------------------------------------------

void UIImeManager::DisableInput()
{
    // ImmAssociateContext returns the context it replaces. The test for a saved one keeps a second
    // call from overwriting it with null, after which input could not be enabled again.
    if (m_hSavedContext == nullptr && m_hWnd != nullptr)
        m_hSavedContext = ImmAssociateContext(m_hWnd, nullptr);
}

void UIImeManager::EnableInput()
{
    if (m_hSavedContext != nullptr && m_hWnd != nullptr)
    {
        ImmAssociateContext(m_hWnd, m_hSavedContext);
        m_hSavedContext = nullptr;
    }
}

void UIImeManager::OnWindowCreated(HWND hWnd)
{
    // Must be set before DisableInput, which does nothing without a window.
    m_hWnd = hWnd;
    const std::int32_t iRegion = CAppServiceRegion::GetInstance()->GetRegion();
    if (iRegion >= 1 && iRegion <= 8)
        DisableInput();
    CreateCaret(hWnd, nullptr, 2, 12);
    HideCaret(hWnd);
}

// Changes only the given bits and keeps the others: with a current conversion of 9, switching off
// 1 leaves 8. Without an input context nothing happens.
void UIImeManager::SetConversionMode(DWORD uiConversion, DWORD uiSentence, bool bOn)
{
    HIMC hIMC = ImmGetContext(m_hWnd);
    if (hIMC == nullptr)
        return;
    DWORD uiCurrent = 0;
    DWORD uiCurrentSentence = 0;
    ImmGetConversionStatus(hIMC, &uiCurrent, &uiCurrentSentence);
    if (bOn)
    {
        uiCurrent |= uiConversion;
        uiCurrentSentence |= uiSentence;
    }
    else
    {
        uiCurrent &= ~uiConversion;
        uiCurrentSentence &= ~uiSentence;
    }
    ImmSetConversionStatus(hIMC, uiCurrent, uiCurrentSentence);
    // In Japanese mode the native flag also opens or closes the input method itself.
    if (m_iLanguageMode == MODE_JAPANESE && (uiConversion & IME_CMODE_NATIVE) != 0)
        ImmSetOpenStatus(hIMC, bOn ? TRUE : FALSE);
    ImmReleaseContext(m_hWnd, hIMC);
}

// A status of exactly 2 counts as 3 while the input method is open. Mask 3 asks for both bits, so
// status 2 passes only when open; other masks are met by any one of their bits.
bool UIImeManager::IsConversionMode(DWORD uiMask)
{
    HIMC hIMC = ImmGetContext(m_hWnd);
    if (hIMC == nullptr)
        return false;
    DWORD uiStatus = 0;
    DWORD uiSentence = 0;
    ImmGetConversionStatus(hIMC, &uiStatus, &uiSentence);
    if (uiStatus == 2 && ImmGetOpenStatus(hIMC))
        uiStatus = 3;
    ImmReleaseContext(m_hWnd, hIMC);
    if (uiMask == 3)
        return (uiStatus & 3) == 3;
    return (uiStatus & uiMask) != 0;
}

// The text buffer --------------------------------------------------------------------------------------------------

bool UIImeManager::TagAround(std::int32_t iIndex, std::int32_t& iStart, std::int32_t& iEnd) const
{
    if (iIndex < 0 || iIndex >= m_iLength)
        return false;
    for (std::int32_t j = iIndex; j >= 0; --j)
    {
        if (m_acText[j] == u'>' && j < iIndex)
            return false; // a tag closed before the index
        if (m_acText[j] != u'<')
            continue;
        // A "<" opens a tag when the second character after it is "|", or when it is in the last two places.
        if (!(j >= m_iLength - 2 || m_acText[j + 2] == u'|'))
            return false;
        std::int32_t k = j + 1;
        while (k < m_iLength && m_acText[k] != u'>')
            ++k;
        iStart = j;
        iEnd = std::min(k, m_iLength - 1);
        return iIndex <= iEnd;
    }
    return false;
}

// Width of the element at the index: the whole tag, 2 for a surrogate pair, else 1. From inside a
// tag it is still the full tag, not the rest of it.
std::int32_t UIImeManager::WidthAt(std::int32_t iIndex) const
{
    std::int32_t iStart = 0;
    std::int32_t iEnd = 0;
    if (TagAround(iIndex, iStart, iEnd))
        return iEnd - iStart + 1;
    if (iIndex + 1 < m_iLength && m_acText[iIndex] >= 0xD800 && m_acText[iIndex] <= 0xDBFF)
        return 2;
    return 1;
}

std::int32_t UIImeManager::WidthBefore(std::int32_t iIndex) const
{
    std::int32_t iStart = 0;
    std::int32_t iEnd = 0;
    if (iIndex <= 0)
        return 0;
    // Limited to the index, so callers can subtract the width without going below 0: at index 3 in
    // "<c|d>" the result is 3, not 5.
    if (TagAround(iIndex - 1, iStart, iEnd))
        return std::min(iEnd - iStart + 1, iIndex);
    if (iIndex >= 2 && m_acText[iIndex - 2] >= 0xD800 && m_acText[iIndex - 2] <= 0xDBFF &&
        m_acText[iIndex - 1] >= 0xDC00 && m_acText[iIndex - 1] <= 0xDFFF)
        return 2;
    return 1;
}

// Closes the gap and writes a new terminator; counts past the end are cut. Removing 5 units at 2
// from "ab<c|d>e" moves one unit and leaves "abe". The caret is the caller's task.
void UIImeManager::RemoveUnits(std::int32_t iAt, std::int32_t iCount)
{
    iAt = std::clamp(iAt, 0, m_iLength);
    iCount = std::clamp(iCount, 0, m_iLength - iAt);
    std::memmove(m_acText + iAt, m_acText + iAt + iCount,
                 static_cast<std::size_t>(m_iLength - iAt - iCount) * sizeof(char16_t));
    m_iLength -= iCount;
    m_acText[m_iLength] = 0;
}

// Opens a gap and fills it: "xy" at 2 in "abe" gives "abxye". Units beyond BUFFER_UNITS are
// dropped silently, and the caret is not moved. m_acText needs one more place than BUFFER_UNITS
// for the terminator.
void UIImeManager::InsertUnits(std::int32_t iAt, const char16_t* pcUnits, std::int32_t iCount)
{
    iAt = std::clamp(iAt, 0, m_iLength);
    iCount = std::clamp(iCount, 0, BUFFER_UNITS - m_iLength);
    std::memmove(m_acText + iAt + iCount, m_acText + iAt, static_cast<std::size_t>(m_iLength - iAt) * sizeof(char16_t));
    std::memcpy(m_acText + iAt, pcUnits, static_cast<std::size_t>(iCount) * sizeof(char16_t));
    m_iLength += iCount;
    m_acText[m_iLength] = 0;
}

// Copies up to the terminator but stores m_iLength separately, since the two differ while a hotkey
// name is shown: "TAB" has 3 units and length 0.
void UIImeManager::SaveBackup()
{
    const std::int32_t iUnits = ime::Units(m_acText);
    std::memcpy(m_acBackup, m_acText, static_cast<std::size_t>(iUnits + 1) * sizeof(char16_t));
    m_iBackupLength = m_iLength;
}

void UIImeManager::RestoreBackup()
{
    const std::int32_t iUnits = ime::Units(m_acBackup);
    std::memcpy(m_acText, m_acBackup, static_cast<std::size_t>(iUnits + 1) * sizeof(char16_t));
    // The smaller value keeps the length from passing the copied terminator. A hotkey name saved
    // with length 0 comes back as empty text.
    m_iLength = std::min(m_iBackupLength, iUnits);
    m_acText[m_iLength] = 0;
    KeepWithinMaximum();
}

// The result lies in a member buffer and holds only until the next call. The unit count is passed
// instead of a terminated string, so no terminator is converted and one is added here. Text that
// does not fit makes the conversion return 0 and gives an empty string.
const char* UIImeManager::ToMultiByte(const char16_t* pcText, std::int32_t iUnits)
{
    const int iBytes =
        iUnits > 0 ? WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const WCHAR*>(pcText), iUnits, m_acMultiByte,
                                         static_cast<int>(sizeof(m_acMultiByte)) - 1, nullptr, nullptr)
                   : 0;
    m_acMultiByte[std::clamp(iBytes, 0, static_cast<int>(sizeof(m_acMultiByte)) - 1)] = '\0';
    return m_acMultiByte;
}

// The UI's calls into the input method.
UIEditBox* UIPeer::ImeGetEditBox()
{
    UIImeManager* pkIme = UIImeManager::GetInstancePointer();
    return pkIme != nullptr ? pkIme->GetEditBox() : nullptr;
}

UIEditBox* UIPeer::ImeGetDefaultEditBox()
{
    UIImeManager* pkIme = UIImeManager::GetInstancePointer();
    return pkIme != nullptr ? pkIme->GetDefaultEditBox() : nullptr;
}

void UIPeer::ImeSetEditBox(UIEditBox* pkBox)
{
    // Only a real box is worth creating the manager for; detaching when none exists does nothing.
    // ImeSetDefaultEditBox follows the same rule.
    if (pkBox != nullptr || UIImeManager::GetInstancePointer() != nullptr)
        UIImeManager::GetInstance()->SetEditBox(pkBox);
}

void UIPeer::ImeSetDefaultEditBox(UIEditBox* pkBox)
{
    if (pkBox != nullptr || UIImeManager::GetInstancePointer() != nullptr)
        UIImeManager::GetInstance()->SetDefaultEditBox(pkBox);
}

void UIPeer::ImeForgetEditBox(UIEditBox* pkBox)
{
    // No manager means no box to forget. This and the calls below never create one.
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->ForgetEditBox(pkBox);
}

void UIPeer::ImeSetEditText(const char* pcText)
{
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->SetEditText(pcText);
}

void UIPeer::ImeClearBuffers()
{
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->ClearBuffers();
}

void UIPeer::ImeEnableInput()
{
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->EnableInput();
}

void UIPeer::ImeDisableInput()
{
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->DisableInput();
}
