// The weapon-set, equipment appearance and link commands of the inventory window.
//
// CmdToggleWeaponMode ("CID_TOGGLEWEAPONMODE", "NULL", "1", "2" or "3"): "NULL" cycles to the next weapon set that
// holds a weapon (the current one when none does), "1" to "3" select sets 0 to 2; any other text does nothing.
// The set is asked for as CID_SETWEAPONMODE does (nothing while the avatar is dead).
// CmdItemStorageChange ("CID_ITEMSTORAGECHANGE", four numbers): takes its numbers and does nothing.
// CmdEquipItem ("CID_EQUIPITEM"; the character selection fills one with SetInfo and runs it at once): a loaded
// model put on a player character's part slot and recorded, applied once.
// CmdRemoveItem (not registered; built by the item family's handler and the item upgrade): a part slot back to
// the default look.
// CmdToggle_Hat_View ("CID_TOGGLE_HAT_VIEW") and CmdToggle_Cloak_View ("CID_TOGGLE_CLOAK_VIEW"): ask the server to
// show the avatar's hat (part 0) or cloak (part 11) when it is hidden, and to hide it when it is shown; 1 when
// the request went out, 0 without the avatar's appearance.
// CmdUnLinkCrewItem ("CID_UNLINKCREWITEM"): the crew item's link released.
//
// The equipment appearance is reached through ShellCommandTarget, the inventory through InventoryCommandTarget;
// without them the commands do nothing. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefPtr.h"

class NiAVObject;

class CmdToggleWeaponMode : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleWeaponMode, CAppCommandBase)

        public : ~CmdToggleWeaponMode() override;
    // Keeps the text (at most 255 characters); false for a null text.
    bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_acText; }
    std::int32_t Execute() override;
    // The set "NULL" selects from the current one: the first of the two following sets (in the order 0, 1, 2, 0)
    // with an item in one of its two weapon slots, else the current set.
    static std::int32_t NextWeaponSet(std::int32_t iCurrent, bool (*pfnFilled)(std::int32_t iSlot));

private:
    char m_acText[256] = {};
};

class CmdItemStorageChange : public CAppCommandBase
{
    AppDeclareCommand(CmdItemStorageChange, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t m_aiValues[4] = {-1, -1, -1, -1};
};

class CmdEquipItem : public CAppCommandBase
{
    AppDeclareCommand(CmdEquipItem, CAppCommandBase)

        public : CmdEquipItem();
    ~CmdEquipItem() override;
    // Fills the command; the model reference replaces the one held and the command may be applied again.
    void SetInfo(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex, NiAVObject* pkModel,
                 std::int32_t iPartSlot, const std::int16_t* psValue);
    std::int32_t Execute() override;
    bool IsDone() const { return m_ucDone != 0; }

private:
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iItemType = 255;
    std::uint16_t m_usItemIndex = 0;
    NiRefPtr<NiAVObject> m_spModel;
    std::uint8_t m_ucDone = 0;
    std::int32_t m_iPartSlot = 0;
    std::int16_t m_sValue = 0;
};

class CmdRemoveItem : public CAppCommandBase
{
    AppDeclareCommand(CmdRemoveItem, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiObjectID, std::int32_t iPartSlot);
    std::int32_t Execute() override;
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iPartSlot = 0;
};

class CmdToggle_Hat_View : public CAppCommandBase
{
    AppDeclareCommand(CmdToggle_Hat_View, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdToggle_Cloak_View : public CAppCommandBase
{
    AppDeclareCommand(CmdToggle_Cloak_View, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdUnLinkCrewItem : public CAppCommandBase
{
    AppDeclareCommand(CmdUnLinkCrewItem, CAppCommandBase)

        public : std::int32_t Execute() override;
};
