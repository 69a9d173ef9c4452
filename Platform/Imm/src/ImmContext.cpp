// Input contexts: one per window, made on first use, holding the composition, result, candidate and conversion
// state that the backends write and the program reads.
#include "ImmInternal.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "windows.h"
#include "winnls.h"

namespace detail
{

// Guards the contexts and the globals. The exported functions take it, while helpers such as
// FindImmWindow, ContextOf and EndComposition expect the caller to hold it. Being recursive, it
// lets a thread that already holds it lock again.
std::recursive_mutex& ImmLock()
{
    static std::recursive_mutex s_kLock;
    return s_kLock;
}

ImmGlobals& Imm()
{
    static ImmGlobals s_kGlobals;
    return s_kGlobals;
}

// Looks up the window's entry and, with bCreate, makes one for a live window. The liveness test on
// each lookup also clears out entries of destroyed windows. The caller must hold ImmLock.
ImmWindow* FindImmWindow(HWND hWnd, bool bCreate)
{
    ImmGlobals& kImm = Imm();
    auto it = kImm.m_kWindows.find(hWnd);
    if (it != kImm.m_kWindows.end())
    {
        if (IsWindow(hWnd))
            return &it->second;
        // The window is gone: its context goes with it.
        kImm.m_kWindows.erase(it);
    }
    // Also reached after erasing a dead entry, where IsWindow fails and the answer is null.
    if (!bCreate || hWnd == nullptr || !IsWindow(hWnd))
        return nullptr;
    ImmWindow& kWindow = kImm.m_kWindows[hWnd];
    // m_spOwn keeps the context alive for as long as the entry exists; m_pkAssociated is a plain
    // pointer that ImmAssociateContext may clear or redirect. A new window starts with its own
    // context associated.
    kWindow.m_spOwn = std::make_unique<ImmContext>();
    kWindow.m_spOwn->m_hWnd = hWnd;
    kWindow.m_pkAssociated = kWindow.m_spOwn.get();
    return &kWindow;
}

// Turns a handle back into a context by comparing addresses with the contexts in the table. The
// pointer is not dereferenced, so an unknown handle gives null instead of a read through it.
ImmContext* ContextOf(HIMC hIMC)
{
    ImmContext* pkContext = reinterpret_cast<ImmContext*>(hIMC);
    if (pkContext == nullptr)
        return nullptr;
    // Only contexts this layer made are accepted.
    for (auto& kEntry : Imm().m_kWindows)
        if (kEntry.second.m_spOwn.get() == pkContext)
            return pkContext;
    return nullptr;
}

// Messages are queued rather than sent, so the window procedure does not run while the caller
// holds the lock and is still changing the context.
void PostImm(const ImmContext& kContext, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (kContext.m_hWnd != nullptr)
        PostMessageA(kContext.m_hWnd, uiMsg, wParam, lParam);
}

// Empties the composition and posts the end message if one was running, so a second call posts
// nothing. m_kResult is kept on purpose: a program that handles the queued result message later
// must still find its text.
void EndComposition(ImmContext& kContext)
{
    kContext.m_kComposition.clear();
    kContext.m_kAttributes.clear();
    kContext.m_kClauses.clear();
    kContext.m_iCursor = 0;
    if (kContext.m_bComposing)
    {
        kContext.m_bComposing = false;
        PostImm(kContext, WM_IME_ENDCOMPOSITION, 0, 0);
    }
}

// Installs the SDL text handler once. It is called from the entry points a program is likely to
// use first, so no separate initialisation is needed.
void EnsureImmBackend()
{
    ImmGlobals& kImm = Imm();
    if (kImm.m_bBackendSet)
        return;
    kImm.m_bBackendSet = true;
    SetTextInputHandler(&OnSdlTextInput);
}

bool DisplayShowsWindows()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace detail

using namespace detail;

extern "C" HIMC WINAPI ImmGetContext(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    EnsureImmBackend();
    // Checked before the lookup, so this mode answers NULL even for windows that already have a
    // context.
    if (Imm().m_eScript == ImmScriptState::NoContext)
        return nullptr;
    ImmWindow* pkWindow = FindImmWindow(hWnd, true);
    return pkWindow != nullptr ? reinterpret_cast<HIMC>(pkWindow->m_pkAssociated) : nullptr;
}

extern "C" BOOL WINAPI ImmReleaseContext(HWND, HIMC hIMC)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    // Contexts are not counted by ImmGetContext, so there is nothing to give back; the call just
    // reports whether the handle is known.
    return ContextOf(hIMC) != nullptr ? TRUE : FALSE;
}

extern "C" HIMC WINAPI ImmAssociateContext(HWND hWnd, HIMC hIMC)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    EnsureImmBackend();
    ImmWindow* pkWindow = FindImmWindow(hWnd, true);
    if (pkWindow == nullptr)
        return nullptr;
    ImmContext* pkOld = pkWindow->m_pkAssociated;
    ImmContext* pkNew = ContextOf(hIMC);
    // ContextOf gives null both for a NULL handle and for an unknown one. NULL is a valid request
    // to dissociate, so only a non-null unknown handle is refused, with the association unchanged.
    if (hIMC != nullptr && pkNew == nullptr)
        return nullptr;
    // A dissociated window composes nothing: a running composition ends.
    if (pkOld != nullptr && pkOld != pkNew)
        EndComposition(*pkOld);
    // Only the association changes; the owning entry keeps the old context alive. Passing NULL and
    // later passing the returned handle restores it.
    pkWindow->m_pkAssociated = pkNew;
    return reinterpret_cast<HIMC>(pkOld);
}

// Selects a buffer and its size in bytes, then either reports the size or copies. Exactly one
// index is accepted per call; a combination of GCS_ flags falls into the error case.
extern "C" LONG WINAPI ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    if (pkContext == nullptr)
        return IMM_ERROR_GENERAL;
    const void* pvData = nullptr;
    std::size_t uiBytes = 0;
    switch (dwIndex)
    {
    case GCS_COMPSTR:
        pvData = pkContext->m_kComposition.data();
        // Lengths are in bytes, not characters: three UTF-16 units report 6.
        uiBytes = pkContext->m_kComposition.size() * sizeof(char16_t);
        break;
    case GCS_RESULTSTR:
        pvData = pkContext->m_kResult.data();
        uiBytes = pkContext->m_kResult.size() * sizeof(char16_t);
        break;
    case GCS_COMPATTR:
        pvData = pkContext->m_kAttributes.data();
        uiBytes = pkContext->m_kAttributes.size();
        break;
    case GCS_COMPCLAUSE:
        pvData = pkContext->m_kClauses.data();
        uiBytes = pkContext->m_kClauses.size() * sizeof(uint32_t);
        break;
    case GCS_CURSORPOS:
        // The position is the return value itself; the buffer arguments are ignored.
        return pkContext->m_iCursor;
    case GCS_COMPREADSTR:
    case GCS_RESULTREADSTR:
        // No reading strings are kept, so they are reported as empty rather than as an error.
        return 0;
    default:
        return IMM_ERROR_GENERAL;
    }
    // A size query, the usual first call before the program allocates its buffer. The size
    // includes no terminator.
    if (dwBufLen == 0 || lpBuf == nullptr)
        return static_cast<LONG>(uiBytes);
    // A short buffer gets a truncated copy: 6 bytes of text with room for 4 copies two units and
    // returns 4. No terminating zero is written, so the caller must add its own.
    const std::size_t uiCopy = std::min<std::size_t>(uiBytes, dwBufLen);
    // An empty vector may have a null data pointer, which must not reach memcpy even with a zero
    // length.
    if (uiCopy > 0)
        std::memcpy(lpBuf, pvData, uiCopy);
    return static_cast<LONG>(uiCopy);
}

extern "C" BOOL WINAPI ImmSetCompositionStringA(HIMC hIMC, DWORD dwIndex, LPVOID lpComp, DWORD dwCompLen, LPVOID, DWORD)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    if (pkContext == nullptr || dwIndex != SCS_SETSTR)
        return FALSE;
    const char* pcText = static_cast<const char*>(lpComp);
    // The text ends at the first zero byte or at dwCompLen, whichever comes first. A null pointer
    // counts as empty and so cancels the composition.
    const std::size_t uiLength = pcText != nullptr ? strnlen(pcText, dwCompLen) : 0;
    if (uiLength == 0)
    {
        ++pkContext->m_iCancelCount;
        EndComposition(*pkContext);
        return TRUE;
    }
    std::string kUtf8;
    // The ANSI bytes go through UTF-8 to reach UTF-16, reusing the same decoder as the SDL events.
    ToUtf8(CP_ACP, std::string_view(pcText, uiLength), kUtf8);
    pkContext->m_kComposition = Utf8ToUtf16(kUtf8);
    pkContext->m_iCursor = static_cast<int>(pkContext->m_kComposition.size());
    if (!pkContext->m_bComposing)
    {
        pkContext->m_bComposing = true;
        PostImm(*pkContext, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    // Posted after the text and cursor are stored and after any start message, so the program
    // reads the new state.
    PostImm(*pkContext, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS);
    return TRUE;
}

extern "C" BOOL WINAPI ImmNotifyIME(HIMC hIMC, DWORD dwAction, DWORD dwIndex, DWORD)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    if (pkContext == nullptr || dwAction != NI_COMPOSITIONSTR)
        return FALSE;
    if (dwIndex == CPS_CANCEL)
    {
        ++pkContext->m_iCancelCount;
        EndComposition(*pkContext);
        return TRUE;
    }
    if (dwIndex == CPS_COMPLETE)
    {
        ++pkContext->m_iCompleteCount;
        // With nothing composed, no result message is posted and the previous result stays; the
        // request is still counted and succeeds.
        if (!pkContext->m_kComposition.empty())
        {
            // Copied before EndComposition clears the composition. The result message is queued
            // ahead of the end message, the order a committed composition has elsewhere.
            pkContext->m_kResult = pkContext->m_kComposition;
            PostImm(*pkContext, WM_IME_COMPOSITION, pkContext->m_kResult.back(), GCS_RESULTSTR);
        }
        EndComposition(*pkContext);
        return TRUE;
    }
    return FALSE;
}

extern "C" DWORD WINAPI ImmGetProperty(HKL, DWORD fdwIndex)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    EnsureImmBackend();
    // The layout argument is ignored: one set of flags serves every layout, and other indexes
    // answer 0.
    if (fdwIndex != IGP_PROPERTY)
        return 0;
    return Imm().m_uiProperty;
}

extern "C" BOOL WINAPI ImmSetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    if (pkContext == nullptr || lpCompForm == nullptr)
        return FALSE;
    pkContext->m_kCompositionForm = *lpCompForm;
    // Besides being stored for reading back, the position is passed to SDL so that the display's
    // input method can place its window near the text.
    PlaceDisplayInput(lpCompForm->ptCurrentPos);
    return TRUE;
}

extern "C" BOOL WINAPI ImmGetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    if (pkContext == nullptr || lpCompForm == nullptr)
        return FALSE;
    *lpCompForm = pkContext->m_kCompositionForm;
    return TRUE;
}

extern "C" BOOL WINAPI ImmSetCandidateWindow(HIMC hIMC, LPCANDIDATEFORM lpCandidate)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    // There are four slots, 0 to 3; the index is unsigned, so the upper bound is the only check
    // needed.
    if (pkContext == nullptr || lpCandidate == nullptr || lpCandidate->dwIndex > 3)
        return FALSE;
    pkContext->m_akCandidateForms[lpCandidate->dwIndex] = *lpCandidate;
    PlaceDisplayInput(lpCandidate->ptCurrentPos);
    return TRUE;
}

extern "C" BOOL WINAPI ImmGetCandidateWindow(HIMC hIMC, DWORD dwIndex, LPCANDIDATEFORM lpCandidate)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    if (pkContext == nullptr || lpCandidate == nullptr || dwIndex > 3)
        return FALSE;
    *lpCandidate = pkContext->m_akCandidateForms[dwIndex];
    // Written explicitly so that a slot that was not set before still reports the index asked for.
    lpCandidate->dwIndex = dwIndex;
    return TRUE;
}

extern "C" BOOL WINAPI ImmGetConversionStatus(HIMC hIMC, LPDWORD lpfdwConversion, LPDWORD lpfdwSentence)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    if (pkContext == nullptr)
        return FALSE;
    // Either output pointer may be null when the caller wants just one of the modes.
    if (lpfdwConversion != nullptr)
        *lpfdwConversion = pkContext->m_uiConversion;
    if (lpfdwSentence != nullptr)
        *lpfdwSentence = pkContext->m_uiSentence;
    return TRUE;
}

extern "C" BOOL WINAPI ImmSetConversionStatus(HIMC hIMC, DWORD fdwConversion, DWORD fdwSentence)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    if (pkContext == nullptr)
        return FALSE;
    pkContext->m_uiConversion = fdwConversion;
    pkContext->m_uiSentence = fdwSentence;
    // Posted on each successful call, even when the modes are unchanged. The message carries no
    // values; the program reads them with ImmGetConversionStatus.
    PostImm(*pkContext, WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, 0);
    return TRUE;
}

extern "C" BOOL WINAPI ImmGetOpenStatus(HIMC hIMC)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    // An unknown handle and a closed input method both answer FALSE.
    return pkContext != nullptr && pkContext->m_bOpen ? TRUE : FALSE;
}

extern "C" BOOL WINAPI ImmSetOpenStatus(HIMC hIMC, BOOL fOpen)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = ContextOf(hIMC);
    if (pkContext == nullptr)
        return FALSE;
    // Any nonzero value counts as open, so 2 is stored as true.
    pkContext->m_bOpen = fOpen != FALSE;
    PostImm(*pkContext, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
    return TRUE;
}
