// The text-input services of the window layer: keyboard layout, version, the system caret, global memory blocks
// and the CF_TEXT clipboard (SDL2's when windows are shown on a display, else one kept in the process).
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>

#include "Win32Detail.h"
#include "Win32GLWindowDetail.h"
#include "Win32WindowDetail.h"
#include "WindowBackend.h"
#include "WindowObjects.h"
#include "windows.h"
#include "winerror.h"
#include "winnls.h"

namespace detail
{
std::vector<HWND> TopLevelWindows();

namespace
{
// Guards the layout, caret, memory blocks and clipboard together. It is not recursive, so code
// holding it must use AllocBlock and FreeBlock, not GlobalAlloc and GlobalFree.
std::mutex g_kInputLock;
// Kept apart from the handle so that a null layout set on purpose is not replaced by the default.
bool g_bLayoutSet = false;
HKL g_hLayout = nullptr;

// Puts the language in both halves of the handle: 0x0412 becomes 0x04120412.
HKL MakeLayout(UINT uiLanguage)
{
    return reinterpret_cast<HKL>(static_cast<uintptr_t>((uiLanguage << 16) | uiLanguage));
}

// The environment setting comes first, then a language picked from the process code page.
HKL DefaultLayout()
{
    if (const char* pcSetting = std::getenv("TALUVESTA_KEYBOARD_LAYOUT"))
    {
        char* pcEnd = nullptr;
        const unsigned long ulValue = std::strtoul(pcSetting, &pcEnd, 16);
        // The whole string must be a non-zero hex number of at most 32 bits. "412" is taken as a
        // language and gives 0x04120412, "E0010412" is used as it stands, and "412x" is ignored in
        // favour of the code page.
        if (pcEnd != pcSetting && *pcEnd == '\0' && ulValue != 0 && ulValue <= 0xFFFFFFFFul)
            return ulValue <= 0xFFFF ? MakeLayout(static_cast<UINT>(ulValue))
                                     : reinterpret_cast<HKL>(static_cast<uintptr_t>(ulValue));
    }
    // Each language chosen in a numbered case has its own case in CharSetOfLayout, so extend the
    // two together. The default language gets character set 0 there.
    switch (GetProcessCodePage())
    {
    case 949:
        return MakeLayout(0x0412);
    case 932:
        return MakeLayout(0x0411);
    case 936:
        return MakeLayout(0x0804);
    case 950:
        return MakeLayout(0x0404);
    default:
        return MakeLayout(0x0409);
    }
}

// The system caret (one per program here: the client has one input thread).
struct CaretState
{
    HWND m_hOwner = nullptr;
    RECT m_kRect = {0, 0, 0, 0};
    int m_iHidden = 1; // a new caret starts hidden
    bool m_bExists = false;
};
CaretState g_kCaret;

// Global memory blocks: a handle is the block's own address; the table knows the sizes.
std::map<HGLOBAL, std::unique_ptr<std::vector<uint8_t>>> g_kBlocks;

struct Clipboard
{
    bool m_bOpen = false;
    HWND m_hOwner = nullptr;
    HGLOBAL m_hText = nullptr; // the CF_TEXT block handed out or set (owned by the clipboard)
};
Clipboard g_kClipboard;

bool UsesDisplayClipboard()
{
    WindowBackend* pkBackend = ChosenWindowBackend();
    // After the display went away the clipboard is the process's own again.
    return pkBackend != nullptr && pkBackend->ShowsWindows() && SDL_WasInit(SDL_INIT_VIDEO) != 0 && !IsDisplayLost();
}

HGLOBAL AllocBlock(SIZE_T uiBytes, bool bZero)
{
    // A request for 0 bytes gets 1, so that the block has a real address to serve as its handle.
    // GlobalSize then reports 1.
    auto spBlock = std::make_unique<std::vector<uint8_t>>(uiBytes == 0 ? 1 : uiBytes, uint8_t(0));
    (void)bZero; // blocks always start zeroed
    // Read before the pointer is moved into the table. The address stays valid because the vector
    // lives on the heap and must never be resized.
    HGLOBAL hBlock = spBlock->data();
    g_kBlocks[hBlock] = std::move(spBlock);
    return hBlock;
}

void FreeBlock(HGLOBAL hBlock)
{
    // Releases the bytes as well as the entry. The caller holds the input lock and has to drop any
    // copy of the handle it keeps, as the clipboard functions do with m_hText.
    g_kBlocks.erase(hBlock);
}
} // namespace

namespace
{
std::atomic<TextInputHandler> g_pfnTextInput{nullptr};
}

TextInputHandler SetTextInputHandler(TextInputHandler handler)
{
    // Hands back the previous handler in the same atomic step, so a caller can put it back later.
    return g_pfnTextInput.exchange(handler);
}

TextInputHandler GetTextInputHandler()
{
    return g_pfnTextInput.load();
}

void SetKeyboardLayout(HKL layout, bool postChange)
{
    {
        std::lock_guard<std::mutex> guard(g_kInputLock);
        g_hLayout = layout;
        g_bLayoutSet = true;
    }
    if (!postChange)
        return;
    // Posted after the lock is released, because GetKeyboardLayout takes the same non-recursive
    // lock.
    for (HWND hTop : TopLevelWindows())
        PostMessageA(hTop, WM_INPUTLANGCHANGE, WPARAM(CharSetOfLayout(layout)),
                     LPARAM(reinterpret_cast<uintptr_t>(layout)));
}

UINT CharSetOfLayout(HKL layout)
{
    // Only the low word decides, so 0x04120412 and 0xE0010412 both give 129.
    switch (LOWORD(reinterpret_cast<uintptr_t>(layout)))
    {
    case 0x0412:
        return 129;
    case 0x0411:
        return 128;
    case 0x0804:
        return 134;
    case 0x0404:
        return 136;
    default:
        return 0;
    }
}

bool GetCaretState(HWND& owner, RECT& rect, bool& shown)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    // Without a caret the output arguments are left as they were.
    if (!g_kCaret.m_bExists)
        return false;
    owner = g_kCaret.m_hOwner;
    rect = g_kCaret.m_kRect;
    shown = g_kCaret.m_iHidden <= 0;
    return true;
}

void ResetClipboard()
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    if (g_kClipboard.m_hText != nullptr)
        FreeBlock(g_kClipboard.m_hText);
    // Also closes the clipboard and forgets its owner, whatever state it was in.
    g_kClipboard = Clipboard{};
}

} // namespace detail

using detail::g_kBlocks;
using detail::g_kCaret;
using detail::g_kClipboard;
using detail::g_kInputLock;

extern "C" HKL WINAPI GetKeyboardLayout(DWORD)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    // The default is worked out on the first call and then kept, so later changes to the
    // environment or code page have no effect. A layout set earlier through SetKeyboardLayout
    // wins.
    if (!detail::g_bLayoutSet)
    {
        detail::g_hLayout = detail::DefaultLayout();
        detail::g_bLayoutSet = true;
    }
    return detail::g_hLayout;
}

extern "C" DWORD WINAPI GetVersion(void)
{
    // 6.1, build 7601, NT based (top bit clear).
    return DWORD(6u | (1u << 8) | (7601u << 16));
}

extern "C" BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP, int nWidth, int nHeight)
{
    if (hWnd == nullptr || !IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(g_kInputLock);
    // A caret that replaces another keeps its position but not its hide count. This must be read
    // before the state is reset below.
    const POINT kAt = g_kCaret.m_bExists ? POINT{g_kCaret.m_kRect.left, g_kCaret.m_kRect.top} : POINT{0, 0};
    g_kCaret = detail::CaretState{};
    g_kCaret.m_hOwner = hWnd;
    // Width and height are at least 1, so a zero or negative size still gives a non-empty
    // rectangle.
    g_kCaret.m_kRect = {kAt.x, kAt.y, kAt.x + (nWidth > 0 ? nWidth : 1), kAt.y + (nHeight > 0 ? nHeight : 1)};
    g_kCaret.m_bExists = true;
    return TRUE;
}

extern "C" BOOL WINAPI DestroyCaret(void)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    if (!g_kCaret.m_bExists)
        return FALSE;
    g_kCaret = detail::CaretState{};
    return TRUE;
}

extern "C" BOOL WINAPI SetCaretPos(int X, int Y)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    if (!g_kCaret.m_bExists)
        return FALSE;
    RECT& kRect = g_kCaret.m_kRect;
    // Keeps the size while moving: {10, 10, 12, 26} moved to (50, 20) becomes {50, 20, 52, 36}.
    kRect = {X, Y, X + (kRect.right - kRect.left), Y + (kRect.bottom - kRect.top)};
    return TRUE;
}

extern "C" BOOL WINAPI GetCaretPos(LPPOINT lpPoint)
{
    if (lpPoint == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> guard(g_kInputLock);
    *lpPoint = g_kCaret.m_bExists ? POINT{g_kCaret.m_kRect.left, g_kCaret.m_kRect.top} : POINT{0, 0};
    return g_kCaret.m_bExists ? TRUE : FALSE;
}

extern "C" BOOL WINAPI ShowCaret(HWND hWnd)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    // A null window matches any owner. Refusing a caret that is already shown keeps the count from
    // going below 0, so shows cannot be saved up against later hides.
    if (!g_kCaret.m_bExists || (hWnd != nullptr && hWnd != g_kCaret.m_hOwner) || g_kCaret.m_iHidden <= 0)
        return FALSE;
    --g_kCaret.m_iHidden;
    return TRUE;
}

extern "C" BOOL WINAPI HideCaret(HWND hWnd)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    if (!g_kCaret.m_bExists || (hWnd != nullptr && hWnd != g_kCaret.m_hOwner))
        return FALSE;
    // Hides add up: after two calls on a visible caret, two ShowCaret calls are needed before it
    // appears again.
    ++g_kCaret.m_iHidden;
    return TRUE;
}

extern "C" HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    return detail::AllocBlock(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
}

extern "C" HGLOBAL WINAPI GlobalFree(HGLOBAL hMem)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    // Failure returns the handle itself and success returns null, so callers must test for null to
    // see that the block is gone.
    if (hMem == nullptr || g_kBlocks.count(hMem) == 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    detail::FreeBlock(hMem);
    return nullptr;
}

extern "C" LPVOID WINAPI GlobalLock(HGLOBAL hMem)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    if (hMem == nullptr || g_kBlocks.count(hMem) == 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The handle is already the address, so locking only checks that the block exists. No lock
    // count is kept.
    return hMem;
}

extern "C" BOOL WINAPI GlobalUnlock(HGLOBAL hMem)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    // Unlocking a block that is no longer locked answers FALSE with no error, as on the platform.
    SetLastError(g_kBlocks.count(hMem) != 0 ? NO_ERROR : ERROR_INVALID_HANDLE);
    return FALSE;
}

extern "C" SIZE_T WINAPI GlobalSize(HGLOBAL hMem)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    auto it = g_kBlocks.find(hMem);
    return it != g_kBlocks.end() ? it->second->size() : 0;
}

extern "C" BOOL WINAPI OpenClipboard(HWND hWndNewOwner)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    // There is one open state for the whole process. A second open is refused even for the same
    // window until CloseClipboard is called.
    if (g_kClipboard.m_bOpen)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    g_kClipboard.m_bOpen = true;
    g_kClipboard.m_hOwner = hWndNewOwner;
    return TRUE;
}

extern "C" BOOL WINAPI CloseClipboard(void)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    if (!g_kClipboard.m_bOpen)
        return FALSE;
    // The text block stays, so it can still be read after the next open.
    g_kClipboard.m_bOpen = false;
    g_kClipboard.m_hOwner = nullptr;
    return TRUE;
}

extern "C" BOOL WINAPI EmptyClipboard(void)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    if (!g_kClipboard.m_bOpen)
        return FALSE;
    if (g_kClipboard.m_hText != nullptr)
        detail::FreeBlock(g_kClipboard.m_hText);
    // The freed handle has to be cleared, or a later call would free or return a dead block.
    g_kClipboard.m_hText = nullptr;
    if (detail::UsesDisplayClipboard())
        SDL_SetClipboardText("");
    return TRUE;
}

extern "C" BOOL WINAPI IsClipboardFormatAvailable(UINT format)
{
    if (format != CF_TEXT)
        return FALSE;
    // Answers for the display's text, which another program may have put there, so the process's
    // own block is not consulted.
    if (detail::UsesDisplayClipboard())
        return SDL_HasClipboardText() == SDL_TRUE ? TRUE : FALSE;
    std::lock_guard<std::mutex> guard(g_kInputLock);
    return g_kClipboard.m_hText != nullptr ? TRUE : FALSE;
}

extern "C" HANDLE WINAPI GetClipboardData(UINT uFormat)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    if (!g_kClipboard.m_bOpen || uFormat != CF_TEXT)
        return nullptr;
    if (detail::UsesDisplayClipboard())
    {
        // The display's text (UTF-8) in the ANSI code page, as a block the clipboard keeps until it changes.
        char* pcUtf8 = SDL_GetClipboardText();
        std::string kText;
        if (pcUtf8 != nullptr)
        {
            detail::FromUtf8(CP_ACP, pcUtf8, kText);
            SDL_free(pcUtf8);
        }
        // Empty text counts as no data, and the block from an earlier call is then left in place.
        if (kText.empty())
            return nullptr;
        // Frees the block an earlier call returned, so callers should copy the text before asking
        // again.
        if (g_kClipboard.m_hText != nullptr)
            detail::FreeBlock(g_kClipboard.m_hText);
        // One byte more for the terminator: "abc" takes 4 bytes, and the copy below includes the
        // zero.
        g_kClipboard.m_hText = detail::AllocBlock(kText.size() + 1, true);
        std::memcpy(g_kClipboard.m_hText, kText.c_str(), kText.size() + 1);
    }
    return g_kClipboard.m_hText;
}

extern "C" HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem)
{
    std::lock_guard<std::mutex> guard(g_kInputLock);
    // Accepts only a live block from the table, since the clipboard will later free it through
    // FreeBlock. A null handle is refused too.
    if (!g_kClipboard.m_bOpen || uFormat != CF_TEXT || hMem == nullptr || g_kBlocks.count(hMem) == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Setting the block that is already there must not free it.
    if (g_kClipboard.m_hText != nullptr && g_kClipboard.m_hText != hMem)
        detail::FreeBlock(g_kClipboard.m_hText);
    // The clipboard owns the block from here on, so the caller must not free it.
    g_kClipboard.m_hText = hMem;
    if (detail::UsesDisplayClipboard())
    {
        const std::vector<uint8_t>& kBytes = *g_kBlocks[hMem];
        // The length is bounded by the block size because the caller's text may lack a terminator.
        // A 4-byte block holding "ab" and zeros gives 2 characters.
        const std::string kText(reinterpret_cast<const char*>(kBytes.data()),
                                strnlen(reinterpret_cast<const char*>(kBytes.data()), kBytes.size()));
        std::string kUtf8;
        detail::ToUtf8(CP_ACP, kText, kUtf8);
        SDL_SetClipboardText(kUtf8.c_str());
    }
    return hMem;
}
