// ImmDetail.h: the input method's own controls, for tests and fuzzing: a scripted input method that composes
// what the test asks for and posts the messages a real one would, and read-back of a context's state.
//
// Threads: the thread that owns the window. Failure: false for an unknown window or a window without a context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imm.h"

namespace detail
{

// The languages of the scripted input method. Each sets the keyboard layout (without posting a change) and the
// property flags (IME_PROP_AT_CARET for all three); NoContext makes ImmGetContext answer NULL for every window.
enum class ImmScript
{
    Korean,
    Japanese,
    Chinese,
    NoContext
};
void SetImmScript(ImmScript script);
// Back to the input method of the display (or none when headless): no script, the property of the layout.
void ResetImm();
// Replaces the property flags ImmGetProperty(IGP_PROPERTY) answers.
void SetImmProperty(DWORD property);

// Scripted composition on the window's context: each step changes the context and posts the messages.
// Start: WM_IME_STARTCOMPOSITION. Compose: the composition, cursor, attributes (one per unit) and clauses (unit
// offsets) with WM_IME_COMPOSITION (GCS_COMPSTR | GCS_CURSORPOS, plus GCS_COMPATTR / GCS_COMPCLAUSE when given).
// Commit: the result with WM_IME_COMPOSITION (GCS_RESULTSTR), the composition emptied. End: WM_IME_ENDCOMPOSITION.
bool ImmScriptStart(HWND hWnd);
bool ImmScriptCompose(HWND hWnd, const std::u16string& composition, int cursor,
                      const std::vector<uint8_t>& attributes = {}, const std::vector<uint32_t>& clauses = {});
bool ImmScriptCommit(HWND hWnd, const std::u16string& result);
bool ImmScriptEnd(HWND hWnd);

struct ImmContextState
{
    bool m_bAssociated = false;
    bool m_bComposing = false;
    std::u16string m_kComposition;
    std::u16string m_kResult;
    COMPOSITIONFORM m_kCompositionForm = {};
    CANDIDATEFORM m_kCandidateForm = {};
    DWORD m_uiConversion = 0;
    DWORD m_uiSentence = 0;
    bool m_bOpen = false;
    int m_iCancelCount = 0;   // CPS_CANCEL and empty SCS_SETSTR
    int m_iCompleteCount = 0; // CPS_COMPLETE
};
// The state of the window's context (made when missing); false for an unknown window.
bool GetImmContextState(HWND hWnd, ImmContextState& state);

} // namespace detail
