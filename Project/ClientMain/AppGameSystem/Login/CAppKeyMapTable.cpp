/*
 * Ties each entry number to an INI key name and a default text through one constant table, and
 * keeps the current texts in an array with the same index. Load either reads every text from the
 * settings file or creates that file, takes the defaults and hands over to Save, which writes the
 * array back key by key. Both do nothing without a settings folder. Save also wants the file to be
 * found already, so Load has to create it first.
 */
#include "CAppKeyMapTable.h"

#include <cstdio>
#include <cstring>

#include <dbghelp.h>
#include <windows.h>

#include "AppIniUtil.h"
#include "AppLog.h"
#include "AppTextUtil.h"
#include "CAppOptionsPaths.h"

namespace
{
struct KeyEntry
{
    const char* pcName;
    const char* pcDefault;
};

// The position in this table is the entry number, so the order must match the Entry enum:
// eBreakKey = 7 is the eighth line and eQuickSlot1 = 32 is the line "eQuickSlot_1". The names are
// the keys in the file exactly as spelled; after a change, an existing file reads as if that key
// were missing.
const KeyEntry s_akEntries[CAppKeyMapTable::KEY_COUNT] = {
    {"eForwardKey", "W"},
    {"eBackwardKey", "S"},
    {"eLeftTurnKey", "A"},
    {"eRightTurnKey", "D"},
    {"eLeftStepKey", "Q"},
    {"eRightStepKey", "E"},
    {"eAutoMoveKey", "F"},
    {"eBreakKey", "SHIFT"},
    {"eFrontAttackKey", "UP"},
    {"eLeftAttackKey", "LEFT"},
    {"eRightAttackKey", "RIGHT"},
    {"eBackAttackKey", "DOWN"},
    {"eBallonWndKey", "B"},
    {"eShipInfoWndKey", "H"},
    {"eInventoryKey", "I"},
    {"eInfoWndKey", "C"},
    {"eSkillWndKey", "K"},
    {"eMiniMapWndKey", "M"},
    {"eMapToggleKey", "Y"},
    {"eQuestWndKey", "J"},
    {"eStoreWndKey", "N"},
    {"eGuildWndKey", "G"},
    {"eFriendWndKey", "O"},
    {"eMailWndKey", "L"},
    {"eChangeModeKey", "R"},
    {"eChange1stWeapon", "F1"},
    {"eChange2ndWeapon", "F2"},
    {"eChange3rdWeapon", "F3"},
    {"eNextTargeting", "TAB"},
    {"eSitDown", "Z"},
    {"eLooting", "X"},
    {"eFuntionKey", "SPACE"},
    {"eQuickSlot_1", "1"},
    {"eQuickSlot_2", "2"},
    {"eQuickSlot_3", "3"},
    {"eQuickSlot_4", "4"},
    {"eQuickSlot_5", "5"},
    {"eQuickSlot_6", "6"},
    {"eQuickSlot_7", "7"},
    {"eQuickSlot_8", "8"},
    {"eQuickSlot_9", "9"},
    {"eQuickSlot_10", "0"},
    {"eQuickSlot_11", "-"},
    {"eQuickSlot_12", "+"},
    {"eCullingToggle", "V"},
    {"eToggleUIOnOff", "END"},
    {"eHelpWnd", "P"},
    {"eCameraZoomIn", "PAGE UP"},
    {"eCameraZoomOut", "PAGE DOWN"},
};

// MessageBoxA expects the system code page, so the UTF-8 text is converted before it is joined to
// the path.
void ShowSettingError(const std::string& kPath, const char* pcUtf8Text)
{
    const std::string kText = kPath + Utf8ToSystemText(pcUtf8Text);
    MessageBoxA(nullptr, kText.c_str(), "HotKeySettingError", MB_OK);
}
} // namespace

CAppKeyMapTable* CAppKeyMapTable::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppKeyMapTable;
    return ms_pkInstance;
}

CAppKeyMapTable::CAppKeyMapTable() : m_kPath(GetOptionSettingFile("HotKey.ini")) {}

CAppKeyMapTable::~CAppKeyMapTable() = default;

const char* CAppKeyMapTable::GetKeyName(std::uint32_t uiEntry)
{
    return uiEntry < KEY_COUNT ? s_akEntries[uiEntry].pcName : nullptr;
}

const char* CAppKeyMapTable::GetDefault(std::uint32_t uiEntry)
{
    return uiEntry < KEY_COUNT ? s_akEntries[uiEntry].pcDefault : "";
}

void CAppKeyMapTable::SetDefaults()
{
    for (std::uint32_t i = 0; i < KEY_COUNT; ++i)
        m_akKeys[i] = s_akEntries[i].pcDefault;
}

const std::string& CAppKeyMapTable::GetKey(std::uint32_t uiEntry) const
{
    // The function returns a reference, so an entry past the end needs an empty string that
    // outlives the call.
    static const std::string s_kEmpty;
    return uiEntry < KEY_COUNT ? m_akKeys[uiEntry] : s_kEmpty;
}

void CAppKeyMapTable::SetKey(std::uint32_t uiEntry, const char* pcText)
{
    if (uiEntry < KEY_COUNT)
        m_akKeys[uiEntry] = pcText ? pcText : "";
}

bool CAppKeyMapTable::IsFileInTree() const
{
    char acFound[MAX_PATH] = {};
    // The search covers the settings folder and the folders below it.
    return SearchTreeForFile(GetOptionSettingFile("").c_str(), "HotKey.ini", acFound) != FALSE;
}

void CAppKeyMapTable::Load()
{
    if (!HasOptionSettingFolder())
        return;
    if (IsFileInTree())
    {
        for (std::uint32_t i = 0; i < KEY_COUNT; ++i)
        {
            char acValue[256];
            if (GetINI_String(m_kPath.c_str(), "HOT_KEY", s_akEntries[i].pcName, acValue, sizeof(acValue),
                              g_szIniMissingValue))
                m_akKeys[i] = acValue;
            else
                m_akKeys[i] = i == eBallonWndKey ? "B" : i == eShipInfoWndKey ? "H" : "DEFAULT";
        }
        // The fallback texts stay in memory only; the file is not changed until Save runs.
        return;
    }
    // OPEN_ALWAYS creates a missing file and opens an existing one without truncating it.
    HANDLE hFile = CreateFileA(m_kPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        ShowSettingError(m_kPath, "파일 생성 실패");
        return;
    }
    DWORD uiWritten = 0;
    const BOOL bWritten = WriteFile(hFile, "[HOT_KEY]", 9, &uiWritten, nullptr);
    // The handle shares reading only, so it must be closed before Save writes to the same path.
    CloseHandle(hFile);
    if (!bWritten || uiWritten != 9)
    {
        ShowSettingError(m_kPath, "파일 쓰기 실패");
        return;
    }
    SetDefaults();
    Save();
}

void CAppKeyMapTable::Save()
{
    if (!HasOptionSettingFolder() || !IsFileInTree())
        return;
    // One failing key does not stop the rest from being written; the flag gathers the failures
    // into a single log line.
    bool bFailed = false;
    // Every entry is written as the table holds it, the balloon and ship-information keys included.
    for (std::uint32_t i = 0; i < KEY_COUNT; ++i)
        bFailed |= !SetINI_String(m_kPath.c_str(), "HOT_KEY", s_akEntries[i].pcName, m_akKeys[i].c_str());
    if (bFailed)
    {
        const std::string kLine = "CAppKeyMapTable: cannot write " + m_kPath;
        WriteLog(kLine.c_str());
    }
}
