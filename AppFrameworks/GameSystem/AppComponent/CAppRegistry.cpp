/*
 * Reads and writes a single registry string, opening and closing its own key handle within each
 * call. ReadValue asks for the stored size, reads the whole value into a temporary block and then
 * cuts it to the caller's buffer. WriteString creates or opens the key and stores the text with
 * its zero.
 */
#include "CAppRegistry.h"

#include <cstring>
#include <vector>

#include "winerror.h"
#include "winreg.h"

bool CAppRegistry::ReadValue(HKEY hRoot, const char* pcSubKey, const char* pcValueName, char* pcBuffer,
                             size_t uiBufferSize)
{
    if (pcBuffer == nullptr || uiBufferSize == 0)
        return false;
    // Emptied before the key is opened, so a caller that ignores a false result still holds a
    // valid empty string.
    pcBuffer[0] = '\0';
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(hRoot, pcSubKey, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
        return false;
    // Read whole, then keep what fits with a terminator: a value stored without its zero, or longer than the
    // buffer, never comes back unterminated.
    DWORD uiSize = 0;
    // Without a data pointer the query only reports the value's size in bytes.
    bool bRead = RegQueryValueExA(hKey, pcValueName, nullptr, nullptr, nullptr, &uiSize) == ERROR_SUCCESS;
    std::vector<char> kData(static_cast<size_t>(uiSize) + 1, '\0');
    if (bRead)
        bRead = RegQueryValueExA(hKey, pcValueName, nullptr, nullptr, reinterpret_cast<BYTE*>(kData.data()), &uiSize) ==
                ERROR_SUCCESS;
    RegCloseKey(hKey);
    if (!bRead)
        return false;
    const size_t uiLength = strnlen(kData.data(), uiSize);
    // One byte stays reserved for the zero: a 20-character value read into an 8-byte buffer gives
    // 7 characters and the terminator.
    const size_t uiCopy = uiLength < uiBufferSize - 1 ? uiLength : uiBufferSize - 1;
    std::memcpy(pcBuffer, kData.data(), uiCopy);
    pcBuffer[uiCopy] = '\0';
    return true;
}

bool CAppRegistry::WriteString(HKEY hRoot, const char* pcSubKey, const char* pcValueName, const char* pcText)
{
    if (pcText == nullptr)
        return false;
    HKEY hKey = nullptr;
    DWORD uiDisposition = 0;
    if (RegCreateKeyExA(hRoot, pcSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey,
                        &uiDisposition) != ERROR_SUCCESS)
        return false;
    const bool bSet = RegSetValueExA(hKey, pcValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pcText),
                                     static_cast<DWORD>(std::strlen(pcText) + 1)) == ERROR_SUCCESS;
    RegCloseKey(hKey);
    return bSet;
}
