// Text input under arbitrary input: bytes become typed characters, editing keys, Ctrl+V with clipboard text,
// compositions and results of UTF-16 text from the scripted input method, keyboard layout changes and detaching,
// into an edit box of the style and maximum length the first bytes choose. After every step the IME manager's
// length stays within the maximum and its caret within the text.
//
// Byte 0 chooses the style (0-5, or the link-text style), byte 1 the maximum length (times 4), byte 2 the
// language of the scripted input method. Then one operation per byte: a letter, followed by its argument bytes;
// other bytes are skipped. Texts are a length byte and that many bytes (UTF-16 units take two).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CAppFontManager.h"
#include "ImmDetail.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "UITextureCache.h"
#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "imm.h"
#include "windows.h"

namespace
{
HWND s_hWnd = nullptr;

LRESULT CALLBACK FuzzImeProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        if (pkIme->HandleMessage(hWnd, uiMsg, wParam, lParam))
            return 0;
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

struct Reader
{
    const std::uint8_t* pucData;
    size_t uiSize;
    size_t uiAt = 0;
    bool More() const { return uiAt < uiSize; }
    std::uint8_t Next() { return uiAt < uiSize ? pucData[uiAt++] : 0; }
    std::string Bytes()
    {
        const size_t uiLength = Next();
        std::string kOut;
        for (size_t i = 0; i < uiLength && More(); ++i)
            kOut.push_back(static_cast<char>(Next()));
        return kOut;
    }
    std::u16string Units()
    {
        const size_t uiLength = Next();
        std::u16string kOut;
        for (size_t i = 0; i < uiLength && More(); ++i)
        {
            const std::uint8_t ucLow = Next();
            kOut.push_back(static_cast<char16_t>(ucLow | (Next() << 8)));
        }
        return kOut;
    }
};

void Pump()
{
    MSG kMsg;
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&kMsg);
}

void SetClipboard(const std::string& kText)
{
    if (!OpenClipboard(s_hWnd))
        return;
    EmptyClipboard();
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, kText.size() + 1);
    std::memcpy(GlobalLock(hText), kText.c_str(), kText.size() + 1);
    GlobalUnlock(hText);
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
}

void Check(const UIEditBox* pkBox)
{
    UIImeManager* pkIme = UIImeManager::GetInstance();
    const std::int32_t iMax = pkBox->GetMaxLength();
    if (pkIme->GetLength() > (iMax > 0 ? iMax : 0) || pkIme->GetLength() > UIImeManager::BUFFER_UNITS)
        std::abort();
    if (pkIme->GetCaret() < 0 || pkIme->GetCaret() > pkIme->GetLength())
        std::abort();
    if (pkIme->GetCaretEnd() < 0 || pkIme->GetCaretEnd() > UIImeManager::BUFFER_UNITS)
        std::abort();
}

void Step(Reader& kIn, UIEditBox* pkBox)
{
    UIImeManager* pkIme = UIImeManager::GetInstance();
    switch (kIn.Next())
    {
    case 'c': // a typed character
        FuzzImeProc(s_hWnd, WM_CHAR, kIn.Next(), 1);
        break;
    case 'k': // a key, through the box first as the UI manager offers it
    {
        const std::uint8_t ucKey = kIn.Next();
        pkBox->OnKeyDown(ucKey);
        FuzzImeProc(s_hWnd, WM_KEYDOWN, ucKey, 1);
        break;
    }
    case 'v': // Ctrl+V with a clipboard text
        SetClipboard(kIn.Bytes());
        detail::InjectKeyEvent(s_hWnd, VK_CONTROL, true);
        FuzzImeProc(s_hWnd, WM_KEYDOWN, 'V', LPARAM(1 | (47 << 16)));
        detail::InjectKeyEvent(s_hWnd, VK_CONTROL, false);
        break;
    case 's':
        detail::ImmScriptStart(s_hWnd);
        break;
    case 'p': // a composition with its cursor
    {
        const std::u16string kText = kIn.Units();
        const std::uint8_t ucCursor = kIn.Next();
        std::vector<std::uint8_t> kAttributes(kText.size(), 0);
        for (size_t i = 0; i < kAttributes.size(); ++i)
            kAttributes[i] = static_cast<std::uint8_t>((ucCursor + i) % 4);
        detail::ImmScriptCompose(s_hWnd, kText, ucCursor, kAttributes, {0});
        break;
    }
    case 'r':
        detail::ImmScriptCommit(s_hWnd, kIn.Units());
        break;
    case 'e':
        detail::ImmScriptEnd(s_hWnd);
        break;
    case 'l': // a keyboard layout change
    {
        static const WORD s_ausLanguages[] = {0x0409, 0x0404, 0x0411, 0x0412, 0x0804};
        const WORD usLanguage = s_ausLanguages[kIn.Next() % 5];
        detail::SetKeyboardLayout(reinterpret_cast<HKL>(static_cast<uintptr_t>((usLanguage << 16) | usLanguage)), true);
        break;
    }
    case 'd': // detach and attach again
        pkIme->SetEditBox(nullptr);
        pkIme->SetEditBox(pkBox);
        break;
    case 'n': // input method off and on
        if (kIn.Next() % 2 == 0)
            pkIme->DisableInput();
        else
            pkIme->EnableInput();
        break;
    case 'o': // the open status, announced through the window
        if (HIMC hIMC = ImmGetContext(s_hWnd))
        {
            ImmSetOpenStatus(hIMC, kIn.Next() % 2);
            ImmReleaseContext(s_hWnd, hIMC);
        }
        break;
    default:
        break;
    }
    Pump();
    Check(pkBox);
}

void Startup()
{
    NiMainLibrary::Register();
    NiEngineStartup();
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = &FuzzImeProc;
    kClass.lpszClassName = "FuzzImeInput";
    RegisterClassA(&kClass);
    s_hWnd = CreateWindowExA(0, "FuzzImeInput", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    detail::RegisterBoxFace("FuzzBox");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, size_t uiSize)
{
    static const bool s_bStarted = (Startup(), true);
    (void)s_bStarted;
    if (uiSize < 3)
        return 0;
    UIObjectBase::SetScreenSize(1024, 768);
    Reader kIn{pucData, uiSize};
    const std::uint8_t ucStyle = kIn.Next();
    const std::int32_t iMaxLength = kIn.Next() * 4;
    static const detail::ImmScript s_aeScripts[] = {detail::ImmScript::Korean, detail::ImmScript::Japanese,
                                                    detail::ImmScript::Chinese, detail::ImmScript::NoContext};
    detail::SetImmScript(s_aeScripts[kIn.Next() % 4]);
    {
        NiRefPtr<UIEditBox> spBox = new UIEditBox;
        spBox->SetStyle(ucStyle % 7 == 6 ? UIEditBox::STYLE_LINKTEXT : ucStyle % 7);
        UIRect kRect;
        kRect.Set(20, 700, 120, 48);
        spBox->SetRect(kRect);
        spBox->SetFont("FuzzBox", 12);
        spBox->SetMaxLength(iMaxLength);
        UIImeManager::GetInstance()->HandleMessage(s_hWnd, WM_NULL, 0, 0);
        UIImeManager::GetInstance()->SetEditBox(spBox);
        while (kIn.More())
            Step(kIn, spBox);
        // What the box holds survives copying and being laid out again.
        NiRefPtr<UIObjectBase> spCopy;
        spBox->Clone(spCopy);
        spBox->UpdateDisplayText(spBox->GetText());
        UIImeManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
    }
    Pump();
    UITextureCache::DestroyInstance();
    CAppFontManager::DestroyInstance();
    detail::ResetImm();
    detail::ResetClipboard();
    detail::SetKeyboardLayout(reinterpret_cast<HKL>(static_cast<uintptr_t>(0x04120412)), false);
    return 0;
}
