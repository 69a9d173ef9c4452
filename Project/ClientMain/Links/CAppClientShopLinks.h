// CAppClientShopLinks: the client's answers to what the NPC shop asks (CAppShopServices): boxes and game messages
// through the social output, the shop's requests through the trade family's protocol manager, the modal wait box
// through the network message box, the current map, the targeted merchant (its second id, object id and the
// index of its store in the store data), the territory tax of the current map from the guild war's territory data
// and the frame clock. Installed with the trade family's links. Main thread only.
#pragma once

#include <cstdint>

#include "CAppShopServices.h"

class CAppClientShopLinks : public CAppShopServices
{
public:
    // The shop tax of a guild-war territory (0-3): its owner record's tax value divided by 100 (a value of 5
    // gives 0.05); 0 for any other index or without the territory data.
    static float TerritoryTaxOf(std::int32_t iTerritory);

    static void Install();
    static void Uninstall();

    void ShowShopBox(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowShopMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    bool SendNpcBuy(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                    const std::vector<CAppShopBuyRecord>& kRecords) override;
    bool SendNpcSell(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                     const std::vector<CAppShopSellRecord>& kRecords) override;
    bool SendCommerceInfoRequest(std::uint16_t usAreaID, std::uint8_t ucAreaByte, std::uint8_t ucValue) override;
    void ShowWaitBox() override;
    void CloseWaitBox() override;
    bool IsWaitBoxShown() override;
    std::string GetCurrentMapCode() override;
    bool GetTargetMerchant(CAppShopMerchant& kOut) override;
    float GetTerritoryTaxFraction() override;
    float GetClientTime() override;
    bool CanUseItemCode(const char* pcCode) override;

private:
    std::int32_t m_iWaitBox = -1;
};
