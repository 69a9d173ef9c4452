/*
 * Turns key presses into commands through a map from a key code, built from modifier and virtual
 * key, to a command object. Static tables list the bindings for each kind of world; a binding
 * names either an entry of the player's key table or a fixed key. A Build method drops the old map
 * and fills it from one table, so it must run again after the key table or the world changes.
 * ProcessKeyMessage forms the same kind of code from a window message and runs the command found.
 * The map owns its commands, so pointers to them last until the next build.
 */
#include "CAppHotKeySystem.h"

#include <cstring>
#include <iterator>
#include <string>

#include "AppKeyNameTable.h"
#include "AppTextUtil.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppKeyMapTable.h"
#include "UIFocusManager.h"

namespace
{
using Binding = CAppHotKeySystem::Binding;

// These equal the Windows codes VK_CONTROL and VK_SHIFT. GetKeyCode and ProcessKeyMessage must use
// the same values, or no binding with a modifier would match.
constexpr std::int32_t MOD_CTRL = 17;
constexpr std::int32_t MOD_SHIFT = 16;

// Key table entries 32 to 43 map to slot arguments "0" to "11", so the argument is the entry
// number minus 32.
#define QUICK_SLOTS(cmd)                                                                                               \
    {32, nullptr, cmd, "0"}, {33, nullptr, cmd, "1"}, {34, nullptr, cmd, "2"}, {35, nullptr, cmd, "3"},                \
        {36, nullptr, cmd, "4"}, {37, nullptr, cmd, "5"}, {38, nullptr, cmd, "6"}, {39, nullptr, cmd, "7"},            \
        {40, nullptr, cmd, "8"}, {41, nullptr, cmd, "9"}, {42, nullptr, cmd, "10"},                                    \
    {                                                                                                                  \
        43, nullptr, cmd, "11"                                                                                         \
    }

// Entries 32 to 46 and the fixed keys, shared by land and sea.
#define COMMON_TAIL                                                                                                    \
    QUICK_SLOTS("CID_USEQUICKSLOT"), {44, nullptr, "CID_OTHERUSERCULL", "NULL"},                                       \
        {45, nullptr, "CID_TOGGLEDRAWUI", "NULL"}, {46, nullptr, "CID_UIDIALOGTOGGLEVISIBLE", "UID_GAMEHELP_VIEW"},    \
        {-1, "NUMPAD1", "CID_USEQUICKSLOT", "0"}, {-1, "NUMPAD2", "CID_USEQUICKSLOT", "1"},                            \
        {-1, "NUMPAD3", "CID_USEQUICKSLOT", "2"}, {-1, "NUMPAD4", "CID_USEQUICKSLOT", "3"},                            \
        {-1, "NUMPAD5", "CID_USEQUICKSLOT", "4"}, {-1, "NUMPAD6", "CID_USEQUICKSLOT", "5"},                            \
        {-1, "NUMPAD7", "CID_USEQUICKSLOT", "6"}, {-1, "NUMPAD8", "CID_USEQUICKSLOT", "7"},                            \
        {-1, "NUMPAD9", "CID_USEQUICKSLOT", "8"}, {-1, "NUMPAD0", "CID_USEQUICKSLOT", "9"},                            \
        {-1, "CTRL+1", "CID_SETQUICKSLOTSET", "0"}, {-1, "CTRL+2", "CID_SETQUICKSLOTSET", "1"},                        \
        {-1, "CTRL+3", "CID_SETQUICKSLOTSET", "2"}, {-1, "CTRL+4", "CID_SETQUICKSLOTSET", "3"},                        \
        {-1, "CTRL+5", "CID_SETQUICKSLOTSET", "4"}, {-1, "CTRL+R", "CID_TOGGLEQUICKSLOTMODE", "NULL"},                 \
        {-1, "CTRL+B", "CID_TOGGLEHEADNOTICE", "NULL"},                                                                \
    {                                                                                                                  \
        -1, "ESCAPE", "CID_RELEASEFOCUS", "NULL"                                                                       \
    }

// A line gives the key table entry, a fixed key, the command and its argument; entry -1 means the
// fixed key is used. Order decides conflicts, as BuildMap keeps the first line for a code: a
// player who puts NUMPAD1 on entry 14 gets the inventory, and the fixed quick slot line further
// down is passed over.
const Binding s_akLand[] = {
    {14, nullptr, "CID_UITOGGLEINVENTORY", "NULL"},
    {15, nullptr, "CID_OPENAVATARINFO", "0"},
    {16, nullptr, "CID_UIDIALOGTOGGLEVISIBLE", "UID_SKILLVIEW"},
    {17, nullptr, "CID_MINIMAP_OPENCLOSE", "1"},
    {18, nullptr, "CID_WORLDMAP_WORLDVIEW", "0"},
    {19, nullptr, "CID_UIDIALOGTOGGLEVISIBLE", "UID_QUESTVIEW"},
    {20, nullptr, "CID_TOGGLEVISIBLE_SELFMARKETUI", "NULL"},
    {21, nullptr, "CID_TOGGLEGUILDFORM", "NULL"},
    {22, nullptr, "CID_FRIENDTOGGLE", "UID_COMMUNITYVIEW"},
    {23, nullptr, "CID_MAILUIOPEN", "NULL"},
    {12, nullptr, "CID_BALLOON_WND_KEY", "0"},
    {13, nullptr, "CID_OPENAVATARINFO", "1"},
    {24, nullptr, "CID_TOGGLEWEAPONMODE", "NULL"},
    {25, nullptr, "CID_TOGGLEWEAPONMODE", "1"},
    {26, nullptr, "CID_TOGGLEWEAPONMODE", "2"},
    {27, nullptr, "CID_TOGGLEWEAPONMODE", "3"},
    {28, nullptr, "CID_TARGETCLOSESTENEMY", "NULL"},
    {29, nullptr, "CID_NORMALACTIONSIT", "NULL"},
    {30, nullptr, "CID_AUTOPICKUPITEM", "NULL"},
    {31, nullptr, "CID_PROCESSTARGETACT", "NULL"},
    COMMON_TAIL,
};

// Entries 24 and 31 run ship commands here, so the same player key acts differently on land and at
// sea. Entries 18, 25 to 27 and 29 have no binding at sea.
const Binding s_akSea[] = {
    {14, nullptr, "CID_UITOGGLEINVENTORY", "NULL"},
    {15, nullptr, "CID_OPENAVATARINFO", "1"},
    {16, nullptr, "CID_UIDIALOGTOGGLEVISIBLE", "UID_SKILLVIEW"},
    {17, nullptr, "CID_MINIMAP_OPENCLOSE", "1"},
    {19, nullptr, "CID_UIDIALOGTOGGLEVISIBLE", "UID_QUESTVIEW"},
    {20, nullptr, "CID_TOGGLEVISIBLE_SELFMARKETUI", "NULL"},
    {21, nullptr, "CID_TOGGLEGUILDFORM", "NULL"},
    {22, nullptr, "CID_FRIENDTOGGLE", "UID_COMMUNITYVIEW"},
    {23, nullptr, "CID_MAILUIOPEN", "NULL"},
    {12, nullptr, "CID_BALLOON_WND_KEY", "0"},
    {13, nullptr, "CID_OPENAVATARINFO", "1"},
    {24, nullptr, "CID_SHIPTOGGLESHIPMODE", "NULL"},
    {30, nullptr, "CID_AUTOPICKUPITEM", "NULL"},
    {31, nullptr, "CID_SHIPTOGGLEBATTLEMODE", "NULL"},
    {28, nullptr, "CID_TARGETCLOSESTENEMY", "NULL"},
    COMMON_TAIL,
};

// The common tail is left out, so quick slots, the fixed number pad keys and ESCAPE run no command
// from this map.
const Binding s_akDock[] = {
    {14, nullptr, "CID_UITOGGLEINVENTORY", "NULL"},
    {15, nullptr, "CID_OPENAVATARINFO", "1"},
    {16, nullptr, "CID_UIDIALOGTOGGLEVISIBLE", "UID_SKILLVIEW"},
    {19, nullptr, "CID_UIDIALOGTOGGLEVISIBLE", "UID_QUESTVIEW"},
};

const Binding s_akPort[] = {
    {15, nullptr, "CID_OPENAVATARINFO", "0"},
};

const Binding s_akSeaTutorial[] = {
    {31, nullptr, "CID_SHIPTOGGLEBATTLEMODE", "NULL"},
    {24, nullptr, "CID_SHIPTOGGLESHIPMODE", "NULL"},
};
#undef COMMON_TAIL
#undef QUICK_SLOTS
} // namespace

// Creates the object on first use and returns that same object afterwards.
CAppHotKeySystem* CAppHotKeySystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppHotKeySystem;
    return ms_pkInstance;
}

// The tab item is created only if the data registry already exists, so the registry should be up
// before the first GetInstance call.
CAppHotKeySystem::CAppHotKeySystem()
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        m_pkTabIndex = pkRegistry->GetOrCreate("DID_KEYMAPTABINDEX", eUINT);
        // GetOrCreate may hand back an item that already has a value, so the tab is set to the
        // first one explicitly.
        if (m_pkTabIndex)
            m_pkTabIndex->SetIntValue(0);
    }
}

CAppHotKeySystem::~CAppHotKeySystem()
{
    ClearMap();
    if (m_pkTabIndex)
    {
        // The registry may already be gone at shutdown, so it is looked up again rather than
        // assumed.
        if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
            pkRegistry->Remove(&m_pkTabIndex);
    }
}

// Converts a text such as "CTRL+1" into the number used as the map's key. The text is split at its
// first '+', so one modifier is recognised; an unknown word before it adds none. Null gives 0.
std::int32_t CAppHotKeySystem::GetKeyCode(const char* pcKeyText)
{
    if (!pcKeyText)
        return 0;
    const char* pcPlus = std::strchr(pcKeyText, '+');
    std::int32_t iModifier = 0;
    const char* pcKey = pcKeyText;
    // A '+' that starts the text is the plus key itself.
    if (pcPlus && pcPlus != pcKeyText)
    {
        const std::string kWord(pcKeyText, pcPlus);
        if (kWord == "CTRL")
            iModifier = MOD_CTRL;
        else if (kWord == "SHIFT" || kWord == "RSHIFT" || kWord == "LSHIFT")
            iModifier = MOD_SHIFT;
        pcKey = pcPlus + 1;
    }
    // The modifier sits above the low byte, which holds the virtual key. If "1" names key 49,
    // "CTRL+1" becomes 17 * 256 + 49 = 4401 and plain "1" stays 49.
    return iModifier * 256 + KeyNameToVirtualKey(pcKey);
}

// Deletes the commands the map owns and then empties it, so no deleted pointer remains to be
// found. Pointers handed out by GetCommand are invalid after this.
void CAppHotKeySystem::ClearMap()
{
    for (auto& kEntry : m_kMap)
        delete kEntry.second;
    m_kMap.clear();
}

// Replaces the whole map with the given lines. Without a command manager the result is an empty
// map, not the old one.
void CAppHotKeySystem::BuildMap(const Binding* pkBindings, std::uint32_t uiCount)
{
    ClearMap();
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstance();
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        const Binding& kLine = pkBindings[i];
        const char* pcKey =
            kLine.iEntry >= 0 ? pkTable->GetKey(static_cast<std::uint32_t>(kLine.iEntry)).c_str() : kLine.pcKey;
        const std::int32_t iCode = GetKeyCode(pcKey);
        // The duplicate test comes before CreateCommand, so no command is made that the map would
        // not take over. The first line for a code wins.
        if (m_kMap.count(iCode) || !pkCommands)
            continue;
        CAppCommandBase* pkCommand = pkCommands->CreateCommand(kLine.pcCommand);
        // A line whose command cannot be created does not occupy its code, so a later line with
        // the same key can still claim it.
        if (!pkCommand)
            continue;
        pkCommand->SetArgument(kLine.pcArgument);
        m_kMap.emplace(iCode, pkCommand);
    }
}

void CAppHotKeySystem::BuildLandMap()
{
    BuildMap(s_akLand, static_cast<std::uint32_t>(std::size(s_akLand)));
}

void CAppHotKeySystem::BuildSeaMap()
{
    BuildMap(s_akSea, static_cast<std::uint32_t>(std::size(s_akSea)));
}

void CAppHotKeySystem::BuildDockMap()
{
    BuildMap(s_akDock, static_cast<std::uint32_t>(std::size(s_akDock)));
}

void CAppHotKeySystem::BuildPortMap()
{
    BuildMap(s_akPort, static_cast<std::uint32_t>(std::size(s_akPort)));
}

void CAppHotKeySystem::BuildSeaTutorialMap()
{
    BuildMap(s_akSeaTutorial, static_cast<std::uint32_t>(std::size(s_akSeaTutorial)));
}

// Returns true only when a command was run; in all other cases the message is left for others to
// handle.
bool CAppHotKeySystem::ProcessKeyMessage(HWND, UINT uiMessage, WPARAM wParam, LPARAM)
{
    if (uiMessage == WM_KEYUP)
    {
        // 0xFFFF stands for no key held. Real codes stay far below it: the largest, CTRL with key
        // 255, is 4607.
        m_usLastCode = 0xFFFF;
        return false;
    }
    if (uiMessage != WM_KEYDOWN)
        return false;
    // CTRL is tested first, so with both keys held SHIFT is ignored.
    std::int32_t iModifier = IsKeyDown(VK_CONTROL) ? MOD_CTRL : IsKeyDown(VK_SHIFT) ? MOD_SHIFT : 0;
    const UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
    if (pkFocus && pkFocus->IsFocusEditBox())
    {
        // While an edit box has focus, plain and SHIFT keys belong to the text. With CTRL held the
        // modifier is dropped, so CTRL+1 looks up 49, the binding of plain "1", and not 4401.
        if (iModifier != MOD_CTRL)
            return false;
        iModifier = 0;
    }
    const std::int32_t iCode = iModifier * 256 + static_cast<std::int32_t>(wParam & 0xFFFF);
    const std::uint16_t usCode = static_cast<std::uint16_t>(iCode);
    // Windows repeats WM_KEYDOWN while a key is held; the stored code makes the command run once
    // per press. Releasing any key resets it.
    if (usCode == m_usLastCode)
        return false;
    // Stored before the lookup, so a held key without a binding is also filtered out on its
    // repeats.
    m_usLastCode = usCode;
    const auto kFound = m_kMap.find(iCode);
    if (kFound == m_kMap.end())
        return false;
    kFound->second->Execute();
    return true;
}

// Expects a code in the form GetKeyCode returns and gives null if nothing is bound. The command
// still belongs to the map, so the caller must not delete it or keep it past the next build.
CAppCommandBase* CAppHotKeySystem::GetCommand(std::int32_t iCode) const
{
    const auto kFound = m_kMap.find(iCode);
    return kFound == m_kMap.end() ? nullptr : kFound->second;
}
