// CAppQuestRuntimeServices: what the quest runtime asks of the client: the quest family's requests, the game
// messages, boxes, centre lines and event sounds, the tutorial's quest events, the completion effect, the world
// map's quest marks, the quest windows and forms, the party check and players' names. Every operation is pure:
// the client answers each with its quest runtime link (Links/); tests install a recording fake. Not owned; main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQuestInfo;

class CAppQuestRuntimeServices
{
public:
    virtual ~CAppQuestRuntimeServices() = default;

    // Requests of the quest family; false when nothing went out (no server, or the family is suspended).
    virtual bool SendQuestByNPC(std::int32_t iSecondID, std::int32_t iObjectID, std::uint16_t usQuest) = 0;
    virtual bool SendQuestByItem(std::uint16_t usSerial, std::uint16_t usItemIndex, std::uint16_t usQuest) = 0;
    virtual bool SendGiveUp(std::uint8_t ucSlot) = 0;
    virtual bool SendRequestNPCDialog(std::int32_t iSecondID, std::int32_t iObjectID, std::uint8_t ucSlot) = 0;
    virtual bool SendReward(std::uint8_t ucSlot, std::int32_t iSecondID, std::int32_t iObjectID,
                            const std::vector<std::uint8_t>& kChoices) = 0;
    virtual bool SendMiniView(std::uint8_t ucSlot, std::uint8_t ucOn) = 0;
    virtual bool SendJoint(std::uint8_t ucSlot) = 0;
    virtual bool SendJointAskReply(std::uint8_t ucReply, std::int32_t iPlayerID, std::uint16_t usQuest) = 0;
    virtual bool SendPartyJoint(std::uint8_t ucValue) = 0;

    // A game message of the string table by key, formatted with the arguments; a one-button box of a key.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    virtual void ShowBox(const char* pcKey) = 0;
    // A ready text in the centre of the screen.
    virtual void ShowCenterMessage(const char* pcText) = 0;
    virtual void PlayEventSound(const char* pcName) = 0;
    virtual void OnTutorialQuestEvent(std::int32_t iEvent) = 0;
    // "Quest_complete.nif" on the player's scene node.
    virtual void ShowQuestCompleteEffect() = 0;
    // The world map's marker of a quest's work.
    virtual void RemoveQuestMapMark(const CQuestInfo& kInfo, std::int32_t iWork) = 0;

    // The quest windows (tree, details, mini view) and the NPC dialog's lists follow the running quests; the
    // slot's row is selected (0xFFFF: none).
    virtual void RefreshQuestWindows(std::uint16_t usSelectSlot) = 0;
    virtual void ShowOfferForm(const CQuestInfo& kInfo) = 0;
    virtual void HideOfferForm() = 0;
    // bAllItems: every reward item is given (the plain form), else the player picks (the selection form).
    virtual void ShowRewardForm(const CQuestInfo& kInfo, bool bAllItems) = 0;
    virtual void HideRewardForms() = 0;
    // The reward cells the player selected, in cell order.
    virtual std::vector<std::uint8_t> GetSelectedRewardCells() = 0;

    // The party lets the player take a party quest.
    virtual bool IsPartyQuestAllowed() = 0;
    // A known actor's name (the avatar included); false when the player is out of sight.
    virtual bool GetPlayerName(std::uint32_t uiObjectID, std::string& kName) = 0;
};
