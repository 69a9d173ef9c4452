// CAppHotKeySystem: the hot keys of the current world. A build turns the key table's texts and the fixed keys of a
// world's binding table into a map from hot-key code (modifier x 256 + virtual key; modifier 17 Ctrl, 16 Shift,
// 0 none) to ready commands; a key press runs the command of its code at once.
//
// Key texts: a key name of the key-name table, optionally behind a modifier word and '+' ("CTRL+1"); "CTRL" is
// Ctrl, "SHIFT", "RSHIFT" and "LSHIFT" are Shift, any other word none; "+" alone is the plus key.
//
// An AppSingletonBase singleton created on first use; it owns the commands of its map. Main thread.
#pragma once

#include <cstdint>
#include <map>

#include <windows.h>

#include "AppSingletonBase.h"

class CAppCommandBase;
class CAppDataItem;

class CAppHotKeySystem : public AppSingletonBase<CAppHotKeySystem>
{
public:
    // One line of a binding table: a key-table entry (or -1 and a fixed key text), the command and its argument.
    struct Binding
    {
        std::int32_t iEntry;
        const char* pcKey;
        const char* pcCommand;
        const char* pcArgument;
    };

    static CAppHotKeySystem* GetInstance();
    ~CAppHotKeySystem() override;

    // The code of a key text.
    static std::int32_t GetKeyCode(const char* pcKeyText);

    void BuildLandMap();
    void BuildSeaMap();
    void BuildDockMap();
    void BuildPortMap();
    void BuildSeaTutorialMap();
    // Empties the map and binds each line in order: a code already bound keeps its first binding, and a command
    // name that is not registered binds nothing.
    void BuildMap(const Binding* pkBindings, std::uint32_t uiCount);
    void ClearMap();

    // True when the key message ran a hot key. WM_KEYUP re-arms the last key; a key held down runs once. While an
    // edit box has the focus only Ctrl keys run, and as the key alone.
    bool ProcessKeyMessage(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);

    // Debug read-back: the command bound to a code, or null.
    CAppCommandBase* GetCommand(std::int32_t iCode) const;
    std::uint32_t GetBindingCount() const { return static_cast<std::uint32_t>(m_kMap.size()); }

private:
    CAppHotKeySystem();

    std::map<std::int32_t, CAppCommandBase*> m_kMap;
    CAppDataItem* m_pkTabIndex = nullptr;
    std::uint16_t m_usLastCode = 0xFFFF;
};
