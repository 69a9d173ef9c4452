// CAppFreeMarketServices: what the personal shops ask of the client: the NPC the player targets, the requests of
// the free market family (the family's manager keeps the add and take-back pending flags and refuses names over
// 20 units), game messages and texts by string-table key, the keyword filter, the player's name and gelt, map
// names, the bag, the port-war stage test and message boxes. Answered by the client's free-market link (Links/); tests
// install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppItemBase;

// An item put into the own shop (28, 10).
struct CAppMarketAddRequest
{
    std::uint8_t m_ucKind = 0;
    std::uint16_t m_usIndex = 0;
    std::uint16_t m_usAmount = 0;
    std::uint32_t m_uiPrice = 0;
    std::uint8_t m_ucSlot = 0;
    std::uint16_t m_usSerial = 0;
};

// An item taken back from the own shop (28, 20).
struct CAppMarketTakeBackRequest
{
    std::uint8_t m_ucKind = 0;
    std::uint16_t m_usIndex = 0;
    std::uint8_t m_ucBagSlot = 0;
    std::uint16_t m_usSerial = 0;
    std::uint8_t m_ucInvenIndex = 0;
    // The like item already in the bag slot, 0xFFFF when none.
    std::uint16_t m_usStackSerial = 0xFFFF;
};

// A purchase (28, 60).
struct CAppMarketBuyRequest
{
    std::uint16_t m_usShopIndex = 0;
    std::uint32_t m_uiShopID = 0;
    std::uint16_t m_usSerial = 0;
    std::uint8_t m_ucKind = 0;
    std::uint16_t m_usIndex = 0;
    std::uint32_t m_uiPrice = 0;
    std::uint16_t m_usAmount = 0;
    std::uint8_t m_ucBagSlot = 0;
};

class CAppFreeMarketServices
{
public:
    virtual ~CAppFreeMarketServices() = default;

    // The targeted NPC's second id and object id; false when the target is missing or no NPC.
    virtual bool GetTargetNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) = 0;
    // The family's requests, each after the NPC's two ids; false when nothing was sent.
    virtual bool SendMyShopRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID) = 0;
    virtual bool SendListRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint32_t uiContinuation,
                                 std::uint16_t usFirstIndex, std::int32_t iStamp) = 0;
    virtual bool SendLeave(std::uint32_t uiSecondID, std::uint32_t uiObjectID) = 0;
    virtual bool SendAddItem(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const CAppMarketAddRequest& kAdd) = 0;
    virtual bool SendTakeBackItem(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                  const CAppMarketTakeBackRequest& kTake) = 0;
    virtual bool SendOpenShop(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName) = 0;
    virtual bool SendCloseShop(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint16_t usIndex,
                               std::uint32_t uiShopID) = 0;
    virtual bool SendBuyItem(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const CAppMarketBuyRequest& kBuy) = 0;

    // A game message of the key, formatted with the arguments (never as a format of their own).
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The key's text formatted with the arguments.
    virtual std::string GetText(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The money text of an amount of gelt.
    virtual std::string GetMoneyText(double dGelt) = 0;
    // Whether the keyword filter finds a forbidden word in the text.
    virtual bool HasForbiddenWords(const std::string& kText) = 0;
    virtual std::string GetPlayerName() = 0;
    virtual double GetPlayerGelt() = 0;
    // The display name of the map of a code ("" when unknown), and of the map the player is on.
    virtual std::string GetMapDisplayName(const std::string& kMapCode) = 0;
    virtual std::string GetCurrentMapDisplayName() = 0;
    // The bag: its item at a slot (null when empty), its first free slot (0xFFFF when full).
    virtual CAppItemBase* GetBagItem(std::uint16_t usSlot) = 0;
    virtual std::uint16_t FindFreeBagSlot() = 0;
    // Whether the player is in the port war's stage.
    virtual bool IsPortWarStage() = 0;
    // A message box of the title's and the text's key texts.
    virtual void ShowBox(const char* pcTitleKey, const char* pcTextKey) = 0;
};
