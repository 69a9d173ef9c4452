// CAppClientFusionLinks: the client's answers to what the item fusion family asks (CAppFusionServices): the
// inventory's items and cells, the game messages, the avatar's social actions and the chat's item notice are
// answered here; the fuse option window's results, ended attempts and changed options go to
// CAppFuseOptionSystem, the fusion extension's answer and the period of its item to CAppFusionExtensionSystem and
// the item table. The free market's list mark is not part of this build: a named stand-in
// (CAppUnansweredServices) that logs once. Installed with the inventory. Main thread only.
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
