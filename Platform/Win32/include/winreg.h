// winreg.h: the registry functions of the Win32 stand-in layer.
//
// Purpose: the registry is kept in one profile (INI) file, by default "Setting\Registry.ini" in the program's
//          folder (detail::SetRegistryFile in Win32Detail.h chooses another). Each key is a section named by its
//          full path from the root ("HKEY_LOCAL_MACHINE\Software\..."), each value a line of that section; key
//          and value names compare ignoring ASCII case, as on the platform. Only REG_SZ values are kept; text
//          that cannot stand on one line of the file (CR or LF) is refused.
// Threads: any thread; the file is written whole through the profile functions, one call at a time.
// Failure: the functions return ERROR_SUCCESS or a Win32 error code (LSTATUS), as the platform does.
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "windef.h"

typedef LONG LSTATUS;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4

extern "C"
{
    LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult);
    LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                                   REGSAM samDesired, LPVOID lpSecurityAttributes, HKEY* phkResult,
                                   LPDWORD lpdwDisposition);
    // REG_SZ data is read as text up to cbData bytes or its first zero byte, whichever comes first.
    LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                                  DWORD cbData);
    // The text and its terminating zero; ERROR_MORE_DATA with the size needed when the buffer is too small.
    LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                    LPDWORD lpcbData);
    LSTATUS WINAPI RegCloseKey(HKEY hKey);
}
