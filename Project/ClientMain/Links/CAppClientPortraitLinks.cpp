#include "CAppClientPortraitLinks.h"

#include <string>

#include "AppGameAccessors.h"
#include "CAppCommandManager.h"
#include "CAppEventSound.h"
#include "CAppFuseOptionSystem.h"
#include "CAppNPCShopSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppPetCombineSystem.h"
#include "CAppPortraitData.h"
#include "CAppPortraitServices.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestSystem.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "CAppUnansweredServices.h"
#include "NiEngineFile.h"
#include "NiNode.h"
#include "UIButton.h"
#include "UIObjectBase.h"
#include "UIStaticImage.h"

namespace
{
UIObjectBase* PortraitControl(const char* pcUID)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pcUID ? pkUI->FindObject(pcUID) : nullptr;
}

class PortraitLinks : public CAppPortraitServices
{
public:
    float GetDistanceToNpc(std::uint32_t uiNpc) override
    {
        const CAppObjectRegistry* pkObjects = CAppObjectRegistry::GetInstancePointer();
        const CAppObjectBase* pkNpc = pkObjects ? pkObjects->GetObject(uiNpc) : nullptr;
        const CAppObjectBase* pkAvatar = GetAvatar();
        if (!pkNpc || !pkAvatar || !pkNpc->GetNode() || !pkAvatar->GetNode())
            return -1.0f;
        return (pkNpc->GetNode()->GetTranslate() - pkAvatar->GetNode()->GetTranslate()).Length();
    }
    bool IsPlayerOnShip() override
    {
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        return pkStages && pkStages->GetWorldType() == 2;
    }
    bool ShouldRestoreShipControl() override
    {
        if (!IsPlayerOnShip())
            return false;
        ReportNotBuilt(CAppUnanswered::ePortraitShipControl);
        return false;
    }
    void ShowShipControlForm(bool) override { ReportNotBuilt(CAppUnanswered::ePortraitShipControl); }
    bool ReportMeetNpc(std::uint32_t) override
    {
        CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        return pkQuests && pkQuests->ReportMeetNpc();
    }
    bool IsNpcEngaged(std::uint32_t uiNpc) override
    {
        const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        return pkQuests && pkQuests->IsNpcEngaged(uiNpc);
    }
    bool HasNewQuest(std::uint32_t uiNpc) override
    {
        const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        return pkQuests && pkQuests->HasNewQuest(uiNpc);
    }
    void OpenNpcQuestList() override { ReportNotBuilt(CAppUnanswered::ePortraitQuestLists); }
    void HideQuestRewardForms() override
    {
        if (CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer())
            pkQuests->HideRewardForms();
    }
    bool LoadScript(CAppPortraitData& kData, const char* pcPath, const char* pcScriptName,
                    const char* pcDefaultFile) override
    {
        return kData.Load(pcPath, pcScriptName, pcDefaultFile);
    }
    std::string GetScriptFolder() override
    {
        return g_pkAppPathManager ? g_pkAppPathManager->GetPortraitTablePath() : "";
    }
    std::string GetString(const char* pcKey) override
    {
        CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
        const char* pcText = pkTable && pcKey ? pkTable->GetString(pcKey) : nullptr;
        return pcText ? pcText : (pcKey ? pcKey : "");
    }
    std::int32_t GetCommandID(const char* pcName) override
    {
        const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
        return pkCommands && pcName ? pkCommands->GetCommandID(pcName) : -1;
    }
    void PlayEventSound(const char* pcName) override
    {
        if (CAppEventSound* pkSound = CAppEventSound::GetInstancePointer())
            pkSound->Play(pcName);
    }
    bool ShowPortraitImage(const char* pcPath, const char* pcFallback) override
    {
        auto* pkImage = NiCastTo<UIStaticImage>(PortraitControl("UID_PORTRAIT_IMG"));
        if (!pkImage)
            return false;
        const char* pcFile = NiEngineFile::Exists(pcPath) ? pcPath : pcFallback;
        if (!NiEngineFile::Exists(pcFile))
            return false;
        const UIPoint kSize = pkImage->GetSize();
        return pkImage->SetImageFile(pcFile, 0, 0, kSize.x, kSize.y) && kSize.x > 32 && kSize.y > 32;
    }
    std::string GetActorFolder(std::int32_t iObjectType) override
    {
        const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(iObjectType) : nullptr;
        return pcFolder ? pcFolder : "";
    }
    void ClearNpcBalloon(std::uint32_t) override { ReportNotBuilt(CAppUnanswered::ePortraitTalkMode); }
    void ClearTalkTarget() override { ReportNotBuilt(CAppUnanswered::ePortraitTalkMode); }
    void EnterTalkMode() override { ReportNotBuilt(CAppUnanswered::ePortraitTalkMode); }
    void LeaveTalkMode() override { ReportNotBuilt(CAppUnanswered::ePortraitTalkMode); }
    bool HideLayerForms() override
    {
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        return pkUI && pkUI->HideLayer(2);
    }
    bool HasControl(const char* pcUID) override { return PortraitControl(pcUID) != nullptr; }
    void ShowControl(const char* pcUID, bool bShow) override
    {
        if (UIObjectBase* pkControl = PortraitControl(pcUID))
            pkControl->SetShow(bShow);
    }
    void SetMenuButton(std::int32_t iButton, bool bShow, const std::string& kCaption,
                       const std::vector<CAppPortraitLink>& kLinks) override
    {
        const std::string kName = "UID_PORTRAIT_MENU_" + std::to_string(iButton);
        auto* pkButton = NiCastTo<UIButton>(PortraitControl(kName.c_str()));
        if (!pkButton)
            return;
        pkButton->SetShow(bShow);
        pkButton->ClearCommandLinks();
        if (!bShow)
            return;
        pkButton->SetText(kCaption.c_str());
        for (const CAppPortraitLink& kLink : kLinks)
            pkButton->AddCommandLink(kLink.m_iCommand, kLink.m_bHasArgument ? kLink.m_kArgument.c_str() : nullptr);
    }
    bool IsServiceWindowOpen(CAppPortraitWindow eWindow) override
    {
        if (eWindow == CAppPortraitWindow::eNpcShop)
        {
            const CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
            return pkShop && pkShop->IsBuyWindowOpen();
        }
        if (eWindow == CAppPortraitWindow::eFuseOption)
        {
            const CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer();
            return pkFuse && pkFuse->IsOpen();
        }
        if (eWindow == CAppPortraitWindow::ePetCombine)
        {
            const CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer();
            return pkCombine && pkCombine->IsOpen();
        }
        ReportNotBuilt(CAppUnanswered::ePortraitServiceWindows);
        return false;
    }
    void CloseServiceWindow(CAppPortraitWindow eWindow) override
    {
        if (eWindow == CAppPortraitWindow::eNpcShop)
        {
            if (CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer())
                pkShop->CloseBuyWindow();
            return;
        }
        if (eWindow == CAppPortraitWindow::eFuseOption)
        {
            if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
                pkFuse->Close();
            return;
        }
        if (eWindow == CAppPortraitWindow::ePetCombine)
        {
            if (CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer())
                pkCombine->Close();
            return;
        }
        ReportNotBuilt(CAppUnanswered::ePortraitServiceWindows);
    }
};

PortraitLinks s_kPortraitLinks;
} // namespace

void CAppClientPortraitLinks::Install()
{
    CAppPortraitSystem::SetServices(&s_kPortraitLinks);
}

void CAppClientPortraitLinks::Uninstall()
{
    if (CAppPortraitSystem::GetServices() == &s_kPortraitLinks)
        CAppPortraitSystem::SetServices(nullptr);
}
