// The option fusion, fusion extension and pet combine windows' commands: open and close the windows, take items
// out of their slots, ask for confirmation (the fee against the player's money first where one is charged) and
// start the work, whose progress animation ends in the window system's request. They drive TradeCommandTarget,
// with the UI target for the question boxes and the inventory target for the money; without them they do
// nothing. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

// A command whose argument is a slot number: a missing text is refused, any other is read as a decimal number.
class CmdFusionSlotCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdFusionSlotCommand, CAppCommandBase)

public:
    bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kText.c_str(); }

protected:
    bool HasSlot() const { return m_bHasSlot; }
    std::int32_t GetSlot() const { return m_iSlot; }

private:
    bool m_bHasSlot = false;
    std::int32_t m_iSlot = 0;
    std::string m_kText;
};

#define FUSION_COMMAND(classname)                                                                                      \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : bool SetArgument(const char*) override { return true; } \
        std::int32_t Execute() override;                                                                               \
    };
#define FUSION_SLOT_COMMAND(classname)                                                                                 \
    class classname : public CmdFusionSlotCommand                                                                      \
    {                                                                                                                  \
        AppDeclareCommand(classname, CmdFusionSlotCommand) public : std::int32_t Execute() override;                   \
    };

// "CID_OPENFUSEOPTIONUI", "CID_CLOSEFUSEOPTIONUI", "CID_REMOVEITEMFROMFUSESLOT".
FUSION_COMMAND(CmdOpenFuseOptionUI)
FUSION_COMMAND(CmdCloseFuseOptionUI)
FUSION_SLOT_COMMAND(CmdRemoveItemFromFuseSlot)
// "CID_FUSEOPTION_OK_BT" and "CID_FUSEOPTION_DEL_BT": the mode (fusing or deleting) set, then the fee tested
// ("GELTPLEASE") and the question asked, whose OK runs "CID_EXCUTEFUSIONOPTION" in that mode.
FUSION_COMMAND(CmdFusionOptionOKBT)
FUSION_COMMAND(CmdFusionOptionDelBT)
FUSION_COMMAND(CmdExuteFusionOption)
// "CID_CLOSEFUSIONEXTENSION", "CID_REMOVEFUSIONEXTENSION", "CID_SENDFUSIONEXTENSION" (the question, without a
// money test), "CID_EXCUTEFUSIONEXTENSION" (1.6 seconds of progress).
FUSION_COMMAND(CmdCloseFusionExtension)
FUSION_SLOT_COMMAND(CmdRemoveItemExtesionSlot)
FUSION_COMMAND(CmdFusionExtensionBT)
FUSION_COMMAND(CmdExcuteFusionExtension)
// "CID_OPENPETCOMBINEUI", "CID_CLOSEPETCOMBINEUI", "CID_REMOVEITEMFROMPETCOMBINESLOT", "CID_PETCOMBINEBT" (the
// fee tested, "NOMONEY_MSG", then the question), "CID_EXCUTEPETCOMBINE" ("PET_COMBINE_NOT_READY" and the window
// closed when it is hidden).
FUSION_COMMAND(CmdOpenPetCombineUI)
FUSION_COMMAND(CmdClosePetCombineUI)
FUSION_SLOT_COMMAND(CmdRemoveItemFromPetCombineSlot)
FUSION_COMMAND(CmdButtonPetCombineItem)
FUSION_COMMAND(CmdExcutePetCombineItem)

#undef FUSION_COMMAND
#undef FUSION_SLOT_COMMAND
