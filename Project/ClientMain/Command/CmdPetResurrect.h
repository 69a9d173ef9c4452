// The pet resurrection at a merchant NPC and the amount dialog's money filler.
//
// CmdOpenPetResurrectRequestBox ("CID_OPENPETRESURRECTREQUESTBOX"): without an equipped pet item, or with a pet
// that is not dead, a one-button notice ("PET_NO_EQUIP_MSG1", "PET_ITEM_USE_NO_DIE"); for a dead pet the cost is
// its level x 100: with that much money a question ("PET_REVIVAL_MSG1" with the cost) whose OK carries
// "CID_SENDPETRESURRECTREQUEST" and whose other button closes the box, else the notice "NOMONEY_MSG". Every
// button also returns the NPC dialog to its first page ("CID_PORTRAIT_CHANGESTATE" "0").
// CmdPetResurrectRequest ("CID_SENDPETRESURRECTREQUEST", any argument): the request, when the current target is a
// merchant NPC.
// CmdSetTotalMoneyToCalculator ("CID_SET_TALMONEY_TO_CALCULATOR"): the amount dialog's text becomes the player's
// money.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdOpenPetResurrectRequestBox : public CAppCommandBase
{
    AppDeclareCommand(CmdOpenPetResurrectRequestBox, CAppCommandBase)

        public : std::int32_t Execute() override;
    // The cost of bringing back a pet of that level.
    static std::uint32_t GetCost(std::uint8_t ucLevel) { return std::uint32_t(ucLevel) * 100u; }
};

class CmdPetResurrectRequest : public CAppCommandBase
{
    AppDeclareCommand(CmdPetResurrectRequest, CAppCommandBase)

        public : bool SetArgument(const char*) override
    {
        return true;
    }
    std::int32_t Execute() override;
};

class CmdSetTotalMoneyToCalculator : public CAppCommandBase
{
    AppDeclareCommand(CmdSetTotalMoneyToCalculator, CAppCommandBase)

        public : std::int32_t Execute() override;
};
