// The inventory's item-use commands. Each acts on CAppInventorySystem when it exists and returns 0.
//
// CmdUseInvenSlot ("CID_USEINVENSLOT"): a bag slot, activated (the double click of a bag icon).
// CmdSendUseConsumeItem ("CID_SENDUSECONSUMEITEM"): an inventory index (the OK of a use confirmation): the item with
// that index is sent to the server's use; nothing when there is no such item.
// CmdSendUseChangeName ("CID_SENDUSECHANGENAME"), CmdSendUseChangePetName ("CID_SENDUSECHANGEPETNAME") and
// CmdSpeaker_OK ("CID_OK_SPEAKER_ITEM"): an inventory index (the OK of the rename and speaker boxes): the typed
// text is checked and sent (CAppInventorySystem::ConfirmCharacterName, ConfirmPetName, ConfirmSpeakerText).
// CmdSendUseClassInit ("CID_SENDUSECLASSINIT"): a value (the item's serial), sent as the class reset request.
// CmdSpeaker_CANCEL ("CID_CANCEL_SPEAKER_ITEM"): any argument (the box id); the speaker box is hidden and emptied.
// CmdSendOpenRandombox ("CID_SENDOPENRANDOMBOX"): an inventory index; the random box of that index is opened.
// CmdStartOpenRandomitemUI ("CID_STARTOPENRANDOMITEMUI"): an inventory index (the OK of the random box's
// confirmation); the random box window plays its 1.5-second opening and then opens the box.
// CmdSendUseRecipe ("CID_SENDUSERECIPE", "serial,inventory index"), CmdSendUseChangeSex ("CID_SENDUSECHANGESEX") and
// CmdSendUseChangeFace ("CID_SENDUSECHANGEFACE", "serial,inventory index,value"): the confirmed requests; the random
// appearance is refused with "CASHITEM_NOTUSE_MSG1" while equipment slot 0 or 11 holds an item.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdInvenNumber : public CAppCommandBase
{
    AppDeclareCommand(CmdInvenNumber, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

protected:
    std::int32_t m_iValue = -1;
};

class CmdUseInvenSlot : public CmdInvenNumber
{
    AppDeclareCommand(CmdUseInvenSlot, CmdInvenNumber)

        public : std::int32_t Execute() override;
};

class CmdSendUseConsumeItem : public CmdInvenNumber
{
    AppDeclareCommand(CmdSendUseConsumeItem, CmdInvenNumber)

        public : std::int32_t Execute() override;
};

class CmdSendUseChangeName : public CmdInvenNumber
{
    AppDeclareCommand(CmdSendUseChangeName, CmdInvenNumber)

        public : std::int32_t Execute() override;
};

class CmdSendUseChangePetName : public CmdInvenNumber
{
    AppDeclareCommand(CmdSendUseChangePetName, CmdInvenNumber)

        public : std::int32_t Execute() override;
};

class CmdSpeaker_OK : public CmdInvenNumber
{
    AppDeclareCommand(CmdSpeaker_OK, CmdInvenNumber)

        public : std::int32_t Execute() override;
};

class CmdSpeaker_CANCEL : public CAppCommandBase
{
    AppDeclareCommand(CmdSpeaker_CANCEL, CAppCommandBase)

        public : bool SetArgument(const char*) override
    {
        return true;
    }
    std::int32_t Execute() override;
};

class CmdStartOpenRandomitemUI : public CmdInvenNumber
{
    AppDeclareCommand(CmdStartOpenRandomitemUI, CmdInvenNumber)

        public : static constexpr float OPENING_SECONDS = 1.5f;
    std::int32_t Execute() override;
};

class CmdSendUseClassInit : public CmdInvenNumber
{
    AppDeclareCommand(CmdSendUseClassInit, CmdInvenNumber)

        public : std::int32_t Execute() override;
};

class CmdSendOpenRandombox : public CmdInvenNumber
{
    AppDeclareCommand(CmdSendOpenRandombox, CmdInvenNumber)

        public : std::int32_t Execute() override;
};

// Up to three comma-separated numbers.
class CmdInvenNumbers : public CAppCommandBase
{
    AppDeclareCommand(CmdInvenNumbers, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

protected:
    std::int32_t m_aiValues[3] = {-1, -1, -1};
    std::int32_t m_iCount = 0;
};

class CmdSendUseRecipe : public CmdInvenNumbers
{
    AppDeclareCommand(CmdSendUseRecipe, CmdInvenNumbers)

        public : std::int32_t Execute() override;
};

class CmdSendUseChangeSex : public CmdInvenNumbers
{
    AppDeclareCommand(CmdSendUseChangeSex, CmdInvenNumbers)

        public : std::int32_t Execute() override;
};

class CmdSendUseChangeFace : public CmdInvenNumbers
{
    AppDeclareCommand(CmdSendUseChangeFace, CmdInvenNumbers)

        public : std::int32_t Execute() override;
};
