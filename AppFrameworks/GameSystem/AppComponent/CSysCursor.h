// CSysCursor: the client's mouse cursors, loaded from the cursor files that "Cursor\CursorSetting.ini" lists
// (section "CURSOR": CURSOR_COUNT, of which the low 8 bits count, and CURSOR_1 to CURSOR_<count>, which become
// indices 0 up). Game code selects a cursor by index (low 8 bits); the client's window procedure puts the
// selected cursor back on WM_SETCURSOR. Main thread only.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefString.h"
#include "windef.h"

#include <cstdint>
#include <vector>

struct CSysCursorEntry
{
    std::uint32_t m_uiIndex;
    HCURSOR m_hCursor;
    NiRefString m_kPath;
};

class CSysCursor : public AppSingletonBase<CSysCursor>
{
public:
    // The instance, created empty on first use.
    static CSysCursor* GetInstance();
    ~CSysCursor() override;

    // Loads the cursors of the settings file; a file that does not load shows one message box and ends the
    // loading (false; the cursors loaded so far stay). Cursor 0 is selected when it loaded.
    bool LoadCursors();
    // Index of the new cursor, or -1 (after a message box) when the file does not load.
    std::int32_t AddCursor(const char* pcPath);
    bool SetCurrentCursor(std::uint32_t uiIndex);
    std::uint8_t GetCurrentCursor() const { return m_ucCurrent; }
    HCURSOR GetCursorHandle(std::uint32_t uiIndex) const;
    const CSysCursorEntry* GetCursorEntry(std::uint32_t uiIndex) const;
    std::uint32_t GetCursorCount() const { return static_cast<std::uint32_t>(m_kCursors.size()); }
    // The client's window procedure: on WM_SETCURSOR the selected cursor is set again; true when handled.
    bool HandleSetCursor() { return SetCurrentCursor(m_ucCurrent); }

private:
    CSysCursor();
    void ReleaseCursors();

    std::vector<CSysCursorEntry*> m_kCursors;
    std::uint8_t m_ucCurrent;
};
