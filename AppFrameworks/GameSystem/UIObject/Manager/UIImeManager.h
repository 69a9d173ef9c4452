// UIImeManager: turns keyboard and input-method input into the text of the one edit box that has the keyboard
// focus. It keeps its own copy of that box's text as UTF-16 with a caret, inserts typed characters, compositions
// and committed results, handles the editing keys and Ctrl+V, places the system caret and the input method's
// composition and candidate windows next to the box's caret, and writes the text back into the box (multi-byte
// text of the system code page) after every change.
//
// The client's window procedure offers it every window message first; a message it answers as handled goes no
// further. It posts WM_USER+2 (1026, Japanese input on older systems), WM_USER+3 (1027, the input language
// changed) and WM_USER+4 (1028, the input method opened or closed) to the client window.
//
// The attached and the default box are handles (null once the box is gone). An AppSingletonBase singleton made on
// first use; main thread only. Text taken from a box (attaching, SetEditText, a changed maximum) is cut to the
// box's maximum length in whole characters, with caret and caret end inside it; texts longer than the buffers are
// cut when read; nothing throws.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "UIObjectHandle.h"
#include "windef.h"

class UIEditBox;

class UIImeManager : public AppSingletonBase<UIImeManager>
{
public:
    static constexpr std::int32_t BUFFER_UNITS = 1024;
    static constexpr std::int32_t PASTE_LIMIT = 512;
    static constexpr UINT WM_IME_JAPANESE_CONTEXT = 0x0400 + 2; // WM_USER+2
    static constexpr UINT WM_IME_LANGUAGE_CHANGED = 0x0400 + 3; // WM_USER+3
    static constexpr UINT WM_IME_OPEN_CHANGED = 0x0400 + 4;     // WM_USER+4
    enum
    {
        MODE_DEFAULT = 0,
        MODE_TRADITIONAL_CHINESE = 1,
        MODE_JAPANESE = 2,
        MODE_KOREAN = 3,
        MODE_SIMPLIFIED_CHINESE = 4
    };

    // The manager, created on first use with the mode of the current keyboard layout.
    static UIImeManager* GetInstance();
    UIImeManager();
    ~UIImeManager() override;

    // Every window message; true when the input method or the attached box took it.
    bool HandleMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    // Attaches a box (null detaches): the old one gets its focus-out, the new one its focus-in and its text is
    // loaded with the caret at the end.
    void SetEditBox(UIEditBox* pkBox);
    UIEditBox* GetEditBox() const;
    bool IsAttached(const UIEditBox* pkBox) const { return pkBox != nullptr && pkBox == GetEditBox(); }
    // Replaces the attached box's text from code and reloads the buffer.
    void SetEditText(const char* pcText);
    void ClearBuffers();
    void SetDefaultEditBox(UIEditBox* pkBox);
    UIEditBox* GetDefaultEditBox() const;
    // A box going away: it stops being the attached and the default box without its focus operations.
    void ForgetEditBox(const UIEditBox* pkBox);

    // Dissociates the window's input context (kept) or associates the kept one again.
    void DisableInput();
    void EnableInput();
    // The client window exists: input through the input method starts disabled in the service regions 1 to 8;
    // the system caret (2 x 12) is made hidden.
    void OnWindowCreated(HWND hWnd);
    // Sets (on) or clears (off) conversion and sentence bits; in Japanese mode the native bit opens or closes
    // the input method too.
    void SetConversionMode(DWORD uiConversion, DWORD uiSentence, bool bOn);
    bool IsConversionMode(DWORD uiMask);

    // Hands the caret to the box and moves the system caret (and the composition window) there.
    void UpdateCaret();
    // Writes the buffer into the box and places its caret.
    void Refresh();

    // Read-back.
    std::int32_t GetLanguageMode() const { return m_iLanguageMode; }
    UINT GetCodePage() const { return m_uiCodePage; }
    std::int32_t GetCharSet() const { return m_iCharSet; }
    // The room the candidate window needs below the caret in the current mode.
    std::int32_t GetCandidateReserve() const;
    std::int32_t GetLength() const { return m_iLength; }
    std::int32_t GetCaret() const { return m_iCaret; }
    std::int32_t GetCaretEnd() const { return m_iCaretEnd; }
    const char16_t* GetBuffer() const { return m_acText; }
    bool IsComposing() const { return m_bComposing; }
    bool IsInputDisabled() const { return m_hSavedContext != nullptr; }
    // The client window given by OnWindowCreated (null before).
    HWND GetWindow() const { return m_hWnd; }
    std::int32_t GetMaxLength() const { return m_iMaxLength; }

private:
    bool AtCaret() const { return (m_uiProperty & 0x00010000u) != 0; }
    void SetLanguageFromLayout(HKL hLayout);
    bool OnChar(WPARAM wParam);
    bool OnKeyDown(WPARAM wParam, LPARAM lParam);
    bool PasteTest(LPARAM lParam);
    bool Paste();
    bool OnComposition(LPARAM lParam);
    std::int32_t InsertComposition(HIMC hIMC, std::int32_t iBytes);
    void StartComposition();
    void EndComposition();
    void PlaceCandidateWindow();
    void PlaceCompositionWindow(const POINT& kCaret);
    std::int32_t TextHeight() const;
    // Units of the element that starts at the index (a whole tag, a surrogate pair, or one unit).
    std::int32_t WidthAt(std::int32_t iIndex) const;
    // Units of the element that ends just before the index.
    std::int32_t WidthBefore(std::int32_t iIndex) const;
    // The [start, end] of the tag holding the index; false when the index is in no tag.
    bool TagAround(std::int32_t iIndex, std::int32_t& iStart, std::int32_t& iEnd) const;
    // Loads the attached box's text into the buffer, caret at the end, cut to the maximum length.
    void LoadBoxText();
    // Cuts the text to the maximum length in whole elements and keeps caret and caret end inside it.
    void KeepWithinMaximum();
    void SaveBackup();
    void RestoreBackup();
    // The multi-byte form of a UTF-16 text (system code page) in the conversion buffer.
    const char* ToMultiByte(const char16_t* pcText, std::int32_t iUnits);
    void RemoveUnits(std::int32_t iAt, std::int32_t iCount);
    void InsertUnits(std::int32_t iAt, const char16_t* pcUnits, std::int32_t iCount);

    UIObjectHandle m_kEditBox;
    UIObjectHandle m_kDefaultBox;
    HIMC m_hSavedContext = nullptr;
    std::int32_t m_iLanguageMode = MODE_DEFAULT;
    bool m_bNT = true;
    std::int32_t m_iLength = 0;
    std::int32_t m_iCaret = 0;
    std::int32_t m_iCaretEnd = 0;
    std::int32_t m_iCompLength = 0;
    std::int32_t m_iCompCursor = 0;
    std::int32_t m_iCompAttrCount = 0;
    std::int32_t m_iTargetStart = 0;
    std::int32_t m_iTargetEnd = 0;
    bool m_bTargetClause = false;
    DWORD m_uiProperty = 0;
    UINT m_uiCodePage = 0;
    std::int32_t m_iCharSet = 1;
    bool m_bComposing = false;
    std::uint8_t m_aucAttributes[BUFFER_UNITS + 1] = {};
    std::uint8_t m_aucClauses[4100] = {};
    char16_t m_acText[BUFFER_UNITS + 1] = {};
    char16_t m_acComposition[BUFFER_UNITS + 1] = {};
    char16_t m_acBackup[BUFFER_UNITS + 1] = {};
    std::int32_t m_iBackupLength = 0;
    char m_acMultiByte[2048 + 1] = {};
    std::int32_t m_iMaxLength = 0;
    bool m_bMultiLine = false;
    HWND m_hWnd = nullptr;
};
