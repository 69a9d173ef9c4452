// The commands of the inventory, character and ship windows' buttons. Each acts on its window's singleton when it
// exists (it never creates one) and returns 0.
//
// CmdToggleInvenOpenMode ("CID_TOGGLEINVENOPENMODE"): one window with pages <-> separate view windows.
// CmdCloseInvenForm ("CID_CLOSEINVENFORM"): argument: a view 0-4, whose check button goes off.
// CmdAvatarCombo ("CID_COMBO_BT"): argument: the side (0 left, 1 right) of the character window's combo pages.
// CmdShipInfoComboButton ("CID_SHIPINFO_COMBOBT"): the same for the ship window; a negative side does nothing.
// CmdStatePoint ("CID_STATUSPOINT"): argument exactly "0" to "5": one stat point for STR, DEX, CON, INT, WIS or VOL
// (8, 34); any other text ("05", "6") spends nothing.
// CmdSendInitStatePoint ("CID_STATUSSENDINIT"): argument "0" (the confirming button) asks for the stat reset;
// any other argument does nothing.
// CmdUIToggleInventory ("CID_UITOGGLEINVENTORY"): shows or hides the inventory and plays "inventoryopen" or
// "inventoryclose".
// (The panel switch and the preview rotation, "CID_TOGGLEINVENEQUIPUI" and "CID_TOGGLESHIPVIEWCAMERA", are the
// inventory commands of CmdInventory.h.)
// CmdInitStatePoint ("CID_STATUSINIT"): a yes/no box with "STATEPOINT_RESET" whose buttons post
// "CID_STATUSSENDINIT" with "0" (yes) and "1".
// CmdSendAddShipSlot ("CID_SENDADDSHIPSLOT"): argument n: the ship window opens slots until n are owned (at most
// ten), each new slot's row of the inventory's owned-ship list empty; nothing is sent. Without an open slot (the
// fleet not downloaded yet) nothing opens.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

// A window button's text argument, read as a number.
class CmdWindowArgument : public CAppCommandBase
{
    AppDeclareCommand(CmdWindowArgument, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kArgument.GetText(); }
    std::int32_t Execute() override { return 0; }
    // False for an empty argument or one that is no number.
    bool GetNumber(std::int32_t& iValue) const;

protected:
    NiRefString m_kArgument;
};

class CmdToggleInvenOpenMode : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleInvenOpenMode, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdCloseInvenForm : public CmdWindowArgument
{
    AppDeclareCommand(CmdCloseInvenForm, CmdWindowArgument)

        public : std::int32_t Execute() override;
};

class CmdAvatarCombo : public CmdWindowArgument
{
    AppDeclareCommand(CmdAvatarCombo, CmdWindowArgument)

        public : std::int32_t Execute() override;
};

class CmdShipInfoComboButton : public CmdWindowArgument
{
    AppDeclareCommand(CmdShipInfoComboButton, CmdWindowArgument)

        public : std::int32_t Execute() override;
};

class CmdStatePoint : public CmdWindowArgument
{
    AppDeclareCommand(CmdStatePoint, CmdWindowArgument)

        public : std::int32_t Execute() override;
};

class CmdSendInitStatePoint : public CmdWindowArgument
{
    AppDeclareCommand(CmdSendInitStatePoint, CmdWindowArgument)

        public : std::int32_t Execute() override;
};

class CmdUIToggleInventory : public CAppCommandBase
{
    AppDeclareCommand(CmdUIToggleInventory, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdInitStatePoint : public CAppCommandBase
{
    AppDeclareCommand(CmdInitStatePoint, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSendAddShipSlot : public CmdWindowArgument
{
    AppDeclareCommand(CmdSendAddShipSlot, CmdWindowArgument)

        public : std::int32_t Execute() override;
};
