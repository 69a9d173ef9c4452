/*
 * Open builds the paths and clears the way for a new file; Write formats a line and appends it
 * through a handle that it opens when needed. INVALID_HANDLE_VALUE means no file is held, and
 * CloseFile restores that state, so it can be called repeatedly.
 */
#include "CAppLogFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "win32crt.h"
#include "winbase.h"

CAppLogFile::CAppLogFile() : m_hFile(INVALID_HANDLE_VALUE), m_bOpen(false)
{
    m_acFolderPath[0] = '\0';
    m_acFileName[0] = '\0';
    m_acFullPath[0] = '\0';
}

CAppLogFile::~CAppLogFile()
{
    CloseFile();
}

void CAppLogFile::CloseFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

void CAppLogFile::Open(const char* pcFolderName, const char* pcFileName)
{
    char acCurrent[FOLDER_SIZE] = "";
    if (!_getcwd(acCurrent, sizeof(acCurrent)))
        acCurrent[0] = '\0';
    // Over-long names are cut to the buffers, as the fixed sizes of the log's paths allow.
    if (snprintf(m_acFolderPath, sizeof(m_acFolderPath), "%s\\%s", acCurrent, pcFolderName ? pcFolderName : "") < 0)
        m_acFolderPath[0] = '\0';
    if (snprintf(m_acFileName, sizeof(m_acFileName), "%s", pcFileName ? pcFileName : "") < 0)
        m_acFileName[0] = '\0';
    if (snprintf(m_acFullPath, sizeof(m_acFullPath), "%s\\%s", m_acFolderPath, m_acFileName) < 0)
        m_acFullPath[0] = '\0';
    // The handle goes first: it was opened without delete sharing, so Windows would refuse to
    // delete the file while it is held.
    CloseFile();
    DeleteFileA(m_acFullPath);
    CreateDirectoryA(m_acFolderPath, nullptr);
    // Says only that the paths are set; the file itself may not exist yet.
    m_bOpen = true;
}

bool CAppLogFile::Write(const char* pcFormat, ...)
{
    if (!m_bOpen || !pcFormat)
        return false;

    thread_local char t_acLine[LINE_SIZE + 2];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    const int iLength = vsnprintf(t_acLine, LINE_SIZE, pcFormat, kArgs);
    va_end(kArgs);
    if (iLength < 0)
        return false;
    // vsnprintf returns the untruncated length: for 9000 characters the buffer holds 8191, so CR
    // LF goes at 8191 and 8192, within the two spare bytes.
    size_t stLength = static_cast<size_t>(iLength) < LINE_SIZE ? static_cast<size_t>(iLength) : LINE_SIZE - 1;
    t_acLine[stLength++] = '\r';
    t_acLine[stLength++] = '\n';

    if (m_hFile == INVALID_HANDLE_VALUE)
    {
        m_hFile = CreateFileA(m_acFullPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
        if (m_hFile == INVALID_HANDLE_VALUE)
            return false;
    }
    // OPEN_ALWAYS keeps existing content and starts at offset 0, so a reopened file would be
    // overwritten without this move.
    SetFilePointer(m_hFile, 0, nullptr, FILE_END);
    DWORD uiWritten = 0;
    const BOOL bWritten = WriteFile(m_hFile, t_acLine, static_cast<DWORD>(stLength), &uiWritten, nullptr);
    if (!bWritten || uiWritten != stLength)
    {
        // A failed write drops the handle, so the next line opens the file afresh.
        CloseFile();
        return false;
    }
    return true;
}
