// The input contexts and the globals of the input-method layer, shared by its sources. Everything here is read
// and written under ImmLock().
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Win32WindowDetail.h"
#include "imm.h"

namespace detail
{

struct ImmContext
{
    HWND m_hWnd = nullptr;
    bool m_bComposing = false;
    std::u16string m_kComposition;
    std::u16string m_kResult;
    int m_iCursor = 0;
    std::vector<uint8_t> m_kAttributes;
    std::vector<uint32_t> m_kClauses;
    COMPOSITIONFORM m_kCompositionForm = {};
    CANDIDATEFORM m_akCandidateForms[4] = {};
    DWORD m_uiConversion = IME_CMODE_NATIVE;
    DWORD m_uiSentence = IME_SMODE_NONE;
    bool m_bOpen = true;
    int m_iCancelCount = 0;
    int m_iCompleteCount = 0;
};

struct ImmWindow
{
    std::unique_ptr<ImmContext> m_spOwn;
    ImmContext* m_pkAssociated = nullptr; // null while dissociated
};

enum class ImmScriptState
{
    None,
    Scripted,
    NoContext
};

struct ImmGlobals
{
    std::map<HWND, ImmWindow> m_kWindows;
    // The input methods draw their compositions where the program shows them (in its edit boxes).
    DWORD m_uiProperty = IME_PROP_AT_CARET | IME_PROP_UNICODE;
    ImmScriptState m_eScript = ImmScriptState::None;
    bool m_bBackendSet = false;
};

std::recursive_mutex& ImmLock();
ImmGlobals& Imm();
// The window's entry, made (with its own context associated) when bCreate is set and the window exists.
ImmWindow* FindImmWindow(HWND hWnd, bool bCreate);
// The context behind a handle this layer made, else null.
ImmContext* ContextOf(HIMC hIMC);
void PostImm(const ImmContext& kContext, UINT uiMsg, WPARAM wParam, LPARAM lParam);
// Empties the composition; a running one ends with WM_IME_ENDCOMPOSITION.
void EndComposition(ImmContext& kContext);
// Installs the SDL2 text handler of the window layer once.
void EnsureImmBackend();
void OnSdlTextInput(HWND hTarget, const TextInputEvent& kEvent);
// Tells the display's input method where the composition is shown (client coordinates); nothing headless.
void PlaceDisplayInput(const POINT& kPoint);
std::u16string Utf8ToUtf16(const std::string& kUtf8);

} // namespace detail
