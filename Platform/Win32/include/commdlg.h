// commdlg.h: the common dialog part of the Win32 stand-in layer (for now only the save-file dialog).
//
// Purpose: GetSaveFileNameA shows a modal dialog of the dialog layer (the structure's title, a file-name edit
//          box holding the proposed name, Save and Cancel) and runs its own message loop until one of the buttons
//          ends it. With OFN_OVERWRITEPROMPT an existing file is confirmed through MessageBoxA (MB_YESNO) first;
//          anything but IDYES keeps the dialog open. There is no folder browser or filter list: the edit box takes
//          a path. Test seam: detail::SetFileDialogHook is called with the dialog once it shows (a test types and
//          clicks there); headless without a hook the proposed name is accepted at once, as MessageBoxA answers
//          at once, and a dialog left with nothing more to hear is cancelled, so a headless run never blocks.
// Threads: the thread that owns the owner window. Failure: FALSE, with CommDlgExtendedError telling why (0 for a
//          cancel, FNERR_BUFFERTOOSMALL, CDERR_STRUCTSIZE, CDERR_INITIALIZATION).
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "windef.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

// The dialog's file-name edit box and label (their platform control ids).
#define edt1 0x0480
#define stc3 0x0442

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA
{
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

extern "C"
{

    BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn);
    DWORD WINAPI CommDlgExtendedError(void);

} // extern "C"

typedef OPENFILENAMEA OPENFILENAME;
inline constexpr auto& GetSaveFileName = GetSaveFileNameA;

namespace detail
{
// Called once with the save-file dialog after it shows; NULL restores the default. Returns the previous hook.
using FileDialogHook = void (*)(HWND hDlg);
FileDialogHook SetFileDialogHook(FileDialogHook hook);
} // namespace detail
