// imm.h: the input method editor (IMM) stand-in: input contexts and their composition, result, candidate and
// conversion state.
//
// Purpose: each window has an input context, made on first use; ImmAssociateContext dissociates it (NULL) and
//          gives it back. While composing, the input method sends WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION
//          (with GCS_* flags in lParam) and WM_IME_ENDCOMPOSITION; the strings are read back with
//          ImmGetCompositionStringW (lengths in bytes). Two backends feed the contexts: SDL2's text editing
//          events when windows are shown on a display, and a scripted one for tests (ImmDetail.h). Composition
//          attributes and clauses come only from the scripted backend.
// Threads: the thread that owns the window (the program's input thread). Failure: NULL, FALSE or IMM_ERROR_*.
// Layer principles (Platform/Imm): platform names and real constant values only; no exceptions; messages are
//          posted to the window's queue, never handled here.
#pragma once

#include "windef.h"

// HIMC is declared with the other handles in windef.h.

typedef struct tagCOMPOSITIONFORM
{
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
} COMPOSITIONFORM, *PCOMPOSITIONFORM, *LPCOMPOSITIONFORM;

typedef struct tagCANDIDATEFORM
{
    DWORD dwIndex;
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
} CANDIDATEFORM, *PCANDIDATEFORM, *LPCANDIDATEFORM;

// ImmGetCompositionString indexes and WM_IME_COMPOSITION flags.
#define GCS_COMPREADSTR 0x0001
#define GCS_COMPREADATTR 0x0002
#define GCS_COMPREADCLAUSE 0x0004
#define GCS_COMPSTR 0x0008
#define GCS_COMPATTR 0x0010
#define GCS_COMPCLAUSE 0x0020
#define GCS_CURSORPOS 0x0080
#define GCS_DELTASTART 0x0100
#define GCS_RESULTREADSTR 0x0200
#define GCS_RESULTREADCLAUSE 0x0400
#define GCS_RESULTSTR 0x0800
#define GCS_RESULTCLAUSE 0x1000
#define CS_INSERTCHAR 0x2000
#define CS_NOMOVECARET 0x4000

#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)

// ImmSetCompositionString.
#define SCS_SETSTR (GCS_COMPREADSTR | GCS_COMPSTR)
#define SCS_CHANGEATTR (GCS_COMPREADATTR | GCS_COMPATTR)
#define SCS_CHANGECLAUSE (GCS_COMPREADCLAUSE | GCS_COMPCLAUSE)

// ImmNotifyIME.
#define NI_OPENCANDIDATE 0x0010
#define NI_CLOSECANDIDATE 0x0011
#define NI_SELECTCANDIDATESTR 0x0012
#define NI_CHANGECANDIDATELIST 0x0013
#define NI_COMPOSITIONSTR 0x0015
#define CPS_COMPLETE 0x0001
#define CPS_CONVERT 0x0002
#define CPS_REVERT 0x0003
#define CPS_CANCEL 0x0004

// ImmGetProperty.
#define IGP_GETIMEVERSION (DWORD)(-4)
#define IGP_PROPERTY 0x00000004
#define IGP_CONVERSION 0x00000008
#define IGP_SENTENCE 0x0000000c
#define IGP_UI 0x00000010
#define IGP_SETCOMPSTR 0x00000014
#define IGP_SELECT 0x00000018
#define IME_PROP_AT_CARET 0x00010000
#define IME_PROP_SPECIAL_UI 0x00020000
#define IME_PROP_CANDLIST_START_FROM_1 0x00040000
#define IME_PROP_UNICODE 0x00080000
#define IME_PROP_COMPLETE_ON_UNSELECT 0x00100000

// Composition and candidate window styles.
#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020
#define CFS_CANDIDATEPOS 0x0040
#define CFS_EXCLUDE 0x0080

// Conversion and sentence modes.
#define IME_CMODE_ALPHANUMERIC 0x0000
#define IME_CMODE_NATIVE 0x0001
#define IME_CMODE_CHINESE IME_CMODE_NATIVE
#define IME_CMODE_HANGUL IME_CMODE_NATIVE
#define IME_CMODE_JAPANESE IME_CMODE_NATIVE
#define IME_CMODE_KATAKANA 0x0002
#define IME_CMODE_LANGUAGE 0x0003
#define IME_CMODE_FULLSHAPE 0x0008
#define IME_CMODE_ROMAN 0x0010
#define IME_SMODE_NONE 0x0000
#define IME_SMODE_PLAURALCLAUSE 0x0001
#define IME_SMODE_SINGLECONVERT 0x0002
#define IME_SMODE_AUTOMATIC 0x0004
#define IME_SMODE_PHRASEPREDICT 0x0008

// Composition attributes.
#define ATTR_INPUT 0x00
#define ATTR_TARGET_CONVERTED 0x01
#define ATTR_CONVERTED 0x02
#define ATTR_TARGET_NOTCONVERTED 0x03
#define ATTR_INPUT_ERROR 0x04

// WM_IME_NOTIFY commands.
#define IMN_CLOSESTATUSWINDOW 0x0001
#define IMN_OPENSTATUSWINDOW 0x0002
#define IMN_CHANGECANDIDATE 0x0003
#define IMN_CLOSECANDIDATE 0x0004
#define IMN_OPENCANDIDATE 0x0005
#define IMN_SETCONVERSIONMODE 0x0006
#define IMN_SETSENTENCEMODE 0x0007
#define IMN_SETOPENSTATUS 0x0008
#define IMN_SETCANDIDATEPOS 0x0009
#define IMN_SETCOMPOSITIONFONT 0x000A
#define IMN_SETCOMPOSITIONWINDOW 0x000B
#define IMN_SETSTATUSWINDOWPOS 0x000C

extern "C"
{

    // The window's context, NULL while it is dissociated (or when the input method offers none).
    HIMC WINAPI ImmGetContext(HWND hWnd);
    BOOL WINAPI ImmReleaseContext(HWND hWnd, HIMC hIMC);
    // Associates hIMC (NULL: none) with the window; returns the context it had.
    HIMC WINAPI ImmAssociateContext(HWND hWnd, HIMC hIMC);

    // Bytes copied (or needed when dwBufLen is 0) for strings, attributes and clauses; the cursor position in
    // UTF-16 units for GCS_CURSORPOS; IMM_ERROR_NODATA / IMM_ERROR_GENERAL.
    LONG WINAPI ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen);
    // SCS_SETSTR replaces the composition (text of the ANSI code page); an empty string ends it.
    BOOL WINAPI ImmSetCompositionStringA(HIMC hIMC, DWORD dwIndex, LPVOID lpComp, DWORD dwCompLen, LPVOID lpRead,
                                         DWORD dwReadLen);
    // NI_COMPOSITIONSTR with CPS_CANCEL drops the composition, with CPS_COMPLETE commits it as a result.
    BOOL WINAPI ImmNotifyIME(HIMC hIMC, DWORD dwAction, DWORD dwIndex, DWORD dwValue);
    DWORD WINAPI ImmGetProperty(HKL hKL, DWORD fdwIndex);

    BOOL WINAPI ImmSetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm);
    BOOL WINAPI ImmGetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm);
    BOOL WINAPI ImmSetCandidateWindow(HIMC hIMC, LPCANDIDATEFORM lpCandidate);
    BOOL WINAPI ImmGetCandidateWindow(HIMC hIMC, DWORD dwIndex, LPCANDIDATEFORM lpCandidate);

    BOOL WINAPI ImmGetConversionStatus(HIMC hIMC, LPDWORD lpfdwConversion, LPDWORD lpfdwSentence);
    // Posts WM_IME_NOTIFY IMN_SETCONVERSIONMODE to the context's window.
    BOOL WINAPI ImmSetConversionStatus(HIMC hIMC, DWORD fdwConversion, DWORD fdwSentence);
    BOOL WINAPI ImmGetOpenStatus(HIMC hIMC);
    // Posts WM_IME_NOTIFY IMN_SETOPENSTATUS to the context's window.
    BOOL WINAPI ImmSetOpenStatus(HIMC hIMC, BOOL fOpen);

} // extern "C"
