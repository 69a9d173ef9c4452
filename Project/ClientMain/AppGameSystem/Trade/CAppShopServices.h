// CAppShopServices: what the NPC shop, its basket and the trade-goods price board ask of the client: message boxes
// and game messages by string-table key, the shop's requests of the trade family (10/30, 10/50, 10/70), the wait
// box shown while prices are asked, the current map, the merchant the player targets and the client clock.
// Answered by the client's shop link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One buy record of the purchase request (13 bytes on the wire).
struct CAppShopBuyRecord
{
    std::uint16_t m_usSection = 0;
    std::uint16_t m_usSlot = 0;
    std::uint16_t m_usAmount = 0;
    std::uint8_t m_ucKind = 0;
    std::uint16_t m_usIndex = 0;
    std::int32_t m_iPrice = 0;
};

// One sell record of the sale request (12 bytes on the wire).
struct CAppShopSellRecord
{
    std::uint16_t m_usSerial = 0;
    std::uint16_t m_usAmount = 0;
    std::uint8_t m_ucType = 0;
    std::uint16_t m_usIndex = 0;
    std::int32_t m_iPrice = 0;
    std::uint8_t m_ucStorage = 0;
};

// The merchant the player targets: its second id, server object id and store index.
struct CAppShopMerchant
{
    std::uint32_t m_uiSecondID = 0;
    std::uint32_t m_uiObjectID = 0;
    std::uint16_t m_usStoreIndex = 0;
};

class CAppShopServices
{
public:
    virtual ~CAppShopServices() = default;

    // A message box of the key's text (blank title, OK), formatted with the arguments.
    virtual void ShowShopBox(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // A game message of the key through the message dispatcher, formatted with the arguments.
    virtual void ShowShopMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // (10, 30), (10, 50) and (10, 70); false when nothing was sent.
    virtual bool SendNpcBuy(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                            const std::vector<CAppShopBuyRecord>& kRecords) = 0;
    virtual bool SendNpcSell(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                             const std::vector<CAppShopSellRecord>& kRecords) = 0;
    virtual bool SendCommerceInfoRequest(std::uint16_t usAreaID, std::uint8_t ucAreaByte, std::uint8_t ucValue) = 0;
    // The modal "SERVER_WAIT_INFO" box while prices are asked: shown, closed, and whether it is still shown
    // (another path, a log-out or the player, may have closed it).
    virtual void ShowWaitBox() = 0;
    virtual void CloseWaitBox() = 0;
    virtual bool IsWaitBoxShown() = 0;
    // The code of the map the player is on ("" when none).
    virtual std::string GetCurrentMapCode() = 0;
    // The merchant the player targets; false when the target is no merchant.
    virtual bool GetTargetMerchant(CAppShopMerchant& kOut) = 0;
    // The tax of the territory the player is in, as a fraction (0 outside the territories).
    virtual float GetTerritoryTaxFraction() = 0;
    // Whether the character may use the item of the code: the shop's and the basket's icons of items it may not
    // use are tinted red.
    virtual bool CanUseItemCode(const char* pcCode) = 0;
    // The client's running time in seconds (the timed commands' clock).
    virtual float GetClientTime() = 0;
};
