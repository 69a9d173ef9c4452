/*
 * Keeps a list of cursors loaded from files and puts one of them on the mouse. A cursor's index is
 * its position in m_kCursors, which only grows until the destructor releases it, so an index stays
 * valid for the life of the object. m_ucCurrent remembers the last successful selection, which
 * HandleSetCursor applies again.
 */
#include "CSysCursor.h"

#include "AppIniUtil.h"
#include "CAppPathManager.h"
#include "NiSafeFormat.h"
#include "windows.h"

CSysCursor* CSysCursor::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CSysCursor;
    return ms_pkInstance;
}

CSysCursor::CSysCursor() : m_ucCurrent(0) {}

CSysCursor::~CSysCursor()
{
    ReleaseCursors();
}

void CSysCursor::ReleaseCursors()
{
    for (CSysCursorEntry* pkEntry : m_kCursors)
    {
        // AddCursor loads without LR_SHARED, so the handles belong to this object and have to be
        // destroyed here.
        if (pkEntry->m_hCursor)
            DestroyCursor(pkEntry->m_hCursor);
        delete pkEntry;
    }
    m_kCursors.clear();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

bool CSysCursor::LoadCursors()
{
    if (!g_pkAppPathManager)
        return false;
    const char* pcSettings = g_pkAppPathManager->m_szCursorSettingFile;
    // The mask wraps larger counts: 258 reads as 2, and 256 as 0, which loads nothing.
    const std::int32_t iCount = GetINI_Int(pcSettings, "CURSOR", "CURSOR_COUNT", 0) & 0xFF;
    for (std::int32_t i = 1; i <= iCount; ++i)
    {
        char acKey[32];
        char acName[32];
        char acPath[MAX_PATH];
        NiSafeFormat(acKey, sizeof(acKey), "CURSOR_%d", i);
        // A missing key reads as the missing-value text, which names no cursor file.
        GetINI_String(pcSettings, "CURSOR", acKey, acName, sizeof(acName), g_szIniMissingValue);
        // Joined without a separator, so m_szCursorPath has to end with one.
        NiSafeFormat(acPath, sizeof(acPath), "%s%s", g_pkAppPathManager->m_szCursorPath, acName);
        if (AddCursor(acPath) == -1)
            return false;
    }
    if (!m_kCursors.empty() && m_kCursors[0]->m_hCursor)
    {
        m_ucCurrent = 0;
        SetCursor(m_kCursors[0]->m_hCursor);
    }
    return true;
}

std::int32_t CSysCursor::AddCursor(const char* pcPath)
{
    HCURSOR hCursor =
        pcPath ? static_cast<HCURSOR>(LoadImageA(nullptr, pcPath, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE)) : nullptr;
    if (!hCursor)
    {
        MessageBoxA(nullptr, "Failed : CSysCursor::AddCursor()", pcPath ? pcPath : "", MB_OK);
        return -1;
    }
    auto* pkEntry = new CSysCursorEntry{static_cast<std::uint32_t>(m_kCursors.size()), hCursor, NiRefString(pcPath)};
    m_kCursors.push_back(pkEntry);
    return static_cast<std::int32_t>(pkEntry->m_uiIndex);
}

bool CSysCursor::SetCurrentCursor(std::uint32_t uiIndex)
{
    // Cut to 8 bits before the range check, so 257 asks for cursor 1. A refused index leaves the
    // shown cursor and m_ucCurrent as they were.
    const std::uint8_t ucIndex = static_cast<std::uint8_t>(uiIndex);
    if (ucIndex >= m_kCursors.size() || !m_kCursors[ucIndex]->m_hCursor)
        return false;
    SetCursor(m_kCursors[ucIndex]->m_hCursor);
    m_ucCurrent = ucIndex;
    return true;
}

HCURSOR CSysCursor::GetCursorHandle(std::uint32_t uiIndex) const
{
    return uiIndex < m_kCursors.size() ? m_kCursors[uiIndex]->m_hCursor : nullptr;
}

const CSysCursorEntry* CSysCursor::GetCursorEntry(std::uint32_t uiIndex) const
{
    return uiIndex < m_kCursors.size() ? m_kCursors[uiIndex] : nullptr;
}
