// CAppClientFusionLinks: the client's answers to what the item fusion family asks (CAppFusionServices): the
// inventory's items and cells, the game messages and the avatar's social actions are answered here. The fuse
// option and fusion extension windows, the free market's list mark, the chat's item notice and the items' fusion
// period are not part of this build: their operations are named stand-ins (CAppUnansweredServices) that log once.
// Installed with the inventory. Main thread only.
#pragma once

#include "CAppFusionServices.h"

class CAppClientFusionLinks : public CAppFusionServices
{
public:
    static void Install();
    static void Uninstall();

    CAppItemBase* FindItemBySerial(std::uint16_t usSerial) override;
    CAppItemBase* FindItemByInvenIndex(std::uint8_t ucInvenIndex) override;
    void RedrawBagCell(std::uint16_t usCell) override;
    void RefreshEquipSlot(std::uint16_t usSlot) override;
    void RefreshAccessorySlot(std::uint16_t usSlot) override;
    void NoticeItem(const CAppItemBase& kItem) override;
    std::int32_t GetFusionPeriodMinutes(const CAppItemBase& kItem) override;
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void PlaySocialAction(std::int32_t iAction) override;
    void ForgetMarketList() override;
    void OnFuseSucceeded(bool bDelete, std::uint16_t usSerial, const FusionResult& kResult) override;
    void EndFuseAttempt() override;
    void ApplyToFuseWindow(const CAppItemBase& kItem) override;
    void ClearExtensionRunning() override;
    void SetExtensionTarget(CAppItemBase& kItem) override;
    void CloseExtension() override;
};
