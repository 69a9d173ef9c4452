// The cash windows' commands: "CID_TOGGLEUICASHITEMLIST" (the cash item list), "CID_TOGGLECASHMALL" (the cash
// mall), "CID_TOGGLERANKING" (the ranking button: nothing) and the list commands, whose argument names the list
// control (a UI id number or a "UID_" name): "CID_MOVETOINVEN_CASHITEM" moves the selected entry's row (selected
// index less the top index; a row outside the visible rows does nothing), "CID_SELECTITEM_POP" the same for a
// list with a selected row, "CID_AllITEM_POP" every entry of that list's tab. An argument that names no list control
// does nothing.
// Moved items go to the first free bag slot. Each works on its system, made on first use. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class UIObjectBase;

class CmdToggleUICashItemList : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleUICashItemList, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// The argument of the list commands: the list control's id.
class CmdCashListCommand : public CAppCommandBase
{
public:
    // A whole number is the id, any other text a "UID_" name; always true.
    bool SetArgument(const char* pcArgument) override;
    std::int32_t GetListID() const { return m_iListID; }

protected:
    // The list control, or null when the id names none.
    UIObjectBase* FindList() const;
    // The cash list's tab the found list names: the presents' list ("UID_CASHITEM_PRESENTLIST_LISTCONTROL") the
    // presents, any other the bought items.
    void SelectTab() const;
    std::int32_t m_iListID = -1;
};

class CmdMoveToInvenCashItem : public CmdCashListCommand
{
    AppDeclareCommand(CmdMoveToInvenCashItem, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSelectItemPop : public CmdCashListCommand
{
    AppDeclareCommand(CmdSelectItemPop, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdAllItemPop : public CmdCashListCommand
{
    AppDeclareCommand(CmdAllItemPop, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdToggleRanking : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleRanking, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdToggleCashMall : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleCashMall, CAppCommandBase)

        public : std::int32_t Execute() override;
};
