/*
 * Serves the NPC dialog: CAppPortraitSystem calls one fieldless object here to learn about the NPC
 * and the world, to draw the dialog's picture and menu buttons, and to open or close what
 * surrounds the dialog. Each call finds its target system through a singleton and answers with a
 * neutral value, such as false, -1 or an empty string, when that system is missing. Entering and
 * leaving talk mode are a pair that changes the chat and the quick slots and then puts them back.
 * Service windows are handled by one query and one close method that switch over the same
 * enumeration. The quest list is a static function, so it can also be opened without going through
 * the services object.
 */
#include "CAppClientPortraitLinks.h"

#include <string>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorHeadInfo.h"
#include "CAppAvatarActor.h"
#include "CAppBankSystem.h"
#include "CAppCallbackActor.h"
#include "CAppChattingSystem.h"
#include "CAppCommandManager.h"
#include "CAppDataTableManager.h"
#include "CAppEventSound.h"
#include "CAppFreeMarketSystem.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGuildWarForms.h"
#include "CAppGuildWarSystem.h"
#include "CAppItemChangeSystem.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppMessageArg.h"
#include "CAppNPCActor.h"
#include "CAppNPCShopSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSystem.h"
#include "CAppPathManager.h"
#include "CAppPetCombineSystem.h"
#include "CAppPortraitData.h"
#include "CAppPortraitServices.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "CAppUserShipControl.h"
#include "NiEngineFile.h"
#include "NiNode.h"
#include "NiSourceTexture.h"
#include "UIButton.h"
#include "UIObjectBase.h"
#include "UIStaticImage.h"
#include "UITextureCache.h"

#include <cstring>

namespace
{
// The forms belong to the guild war system, so they are fetched anew for each use and are null
// while that system does not exist.
CAppGuildWarForms* GuildWarForms()
{
    const CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstancePointer();
    return pkWar ? pkWar->GetForms() : nullptr;
}

// Null stands for no UI manager, a null name or an unknown control, and callers test for it once.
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
        // Both ends need a scene node to have a position. The -1 returned otherwise is no
        // distance, so a caller must test for a negative value before comparing with a talk range,
        // or a vanished NPC would count as very near.
        if (!pkNpc || !pkAvatar || !pkNpc->GetNode() || !pkAvatar->GetNode())
            return -1.0f;
        // This is the straight line in all three axes, height included: an offset of (3, 4, 0)
        // gives 5, and (3, 4, 12) gives 13.
        return (pkNpc->GetNode()->GetTranslate() - pkAvatar->GetNode()->GetTranslate()).Length();
    }
    bool IsPlayerOnShip() override
    {
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        // This compares with the one world type eWorldSea, whereas ShouldRestoreShipControl asks
        // IsSeaWorld; the two tests are not interchangeable.
        return pkStages && pkStages->GetWorldType() == eWorldSea;
    }
    // At sea or in the sea tutorial with a battle mode in force (1 or 2), the user ship control's casting bar,
    // hidden while talking, shows again.
    bool ShouldRestoreShipControl() override
    {
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer();
        // On land the answer is false whatever battle mode the ship control still holds.
        if (!pkStages || !pkOcean || !pkStages->IsSeaWorld())
            return false;
        const std::int32_t iMode = pkOcean->GetUserShipControl().GetBattleMode();
        return iMode == 1 || iMode == 2;
    }
    void ShowShipControlForm(bool bShow) override
    {
        if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
            pkOcean->GetUserShipControl().ShowCastingBar(bShow);
    }
    // The NPC's id is deliberately unnamed here because the quest system's call takes none; the
    // report does not depend on which id the caller passes.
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
    // Forwards to the static function at the end, which holds the only copy of the logic.
    void OpenNpcQuestList() override { CAppClientPortraitLinks::OpenNpcQuestList(); }
    void HideQuestRewardForms() override
    {
        if (CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer())
            pkQuests->HideRewardForms();
    }
    bool LoadScript(CAppPortraitData& kData, const char* pcPath, const char* pcScriptName,
                    const char* pcDefaultFile) override
    {
        // The data object does the loading itself; its success or failure goes back to the dialog
        // unchanged.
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
        // A key without text is returned as it is, so a missing entry shows up on screen as its
        // key and not as a blank. Only a null key gives an empty string.
        return pcText ? pcText : (pcKey ? pcKey : "");
    }
    std::int32_t GetCommandID(const char* pcName) override
    {
        const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
        // -1 stands for a null name or a missing command manager, so callers must not treat the
        // result as an id before checking it.
        return pkCommands && pcName ? pkCommands->GetCommandID(pcName) : -1;
    }
    void PlayEventSound(const char* pcName) override
    {
        if (CAppEventSound* pkSound = CAppEventSound::GetInstancePointer())
            pkSound->Play(pcName);
    }
    // The picture becomes the image at its own width and height; the image form shows only when it is larger
    // than 32 x 32.
    bool ShowPortraitImage(const char* pcPath, const char* pcFallback) override
    {
        auto* pkImage = NiCastTo<UIStaticImage>(PortraitControl("UID_PORTRAIT_IMG"));
        if (!pkImage)
            return false;
        // The fallback is tried only when the first file does not exist. A first file that exists
        // but fails to load does not lead to the fallback; the method then returns false.
        const char* pcFile = NiEngineFile::Exists(pcPath) ? pcPath : pcFallback;
        if (!NiEngineFile::Exists(pcFile))
            return false;
        // The texture is fetched first to learn its true size, which the image call below needs.
        // The smart pointer keeps it alive until the method returns.
        const NiRefPtr<NiSourceTexture> spTexture = UITextureCache::GetInstance()->GetTexture(pcFile);
        // The UI takes 16-bit signed sizes, so anything above 32767 is refused before the casts. A
        // width of 40000 would otherwise turn into -25536.
        if (!spTexture || spTexture->GetWidth() > 0x7FFF || spTexture->GetHeight() > 0x7FFF)
            return false;
        const auto sWidth = static_cast<std::int16_t>(spTexture->GetWidth());
        const auto sHeight = static_cast<std::int16_t>(spTexture->GetHeight());
        if (!pkImage->SetImageFile(pcFile, 0, 0, sWidth, sHeight))
            return false;
        // The control is resized only once the image is set, so a failed load leaves its old size.
        pkImage->SetSize(sWidth, sHeight);
        // Both sides must exceed 32: 33 x 33 gives true, but 32 x 200 gives false. By then the
        // picture and the size have already been changed, so false does not mean that the control
        // is untouched.
        return sWidth > 32 && sHeight > 32;
    }
    std::string GetActorFolder(std::int32_t iObjectType) override
    {
        const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(iObjectType) : nullptr;
        // An object type without a folder gives an empty string, which callers can join to a file
        // name without a null test.
        return pcFolder ? pcFolder : "";
    }
    void ClearNpcBalloon(std::uint32_t uiNpc) override
    {
        const CAppObjectRegistry* pkObjects = CAppObjectRegistry::GetInstancePointer();
        // The cast lets only NPC actors through, so an id that now belongs to another kind of
        // object keeps its balloon.
        auto* pkNpc = pkObjects ? NiCastTo<CAppNPCActor>(pkObjects->GetObject(uiNpc)) : nullptr;
        if (CAppActorHeadInfo* pkHead = pkNpc ? pkNpc->GetHeadInfo() : nullptr)
        {
            // The text is cleared as well as the balloon hidden, so showing the balloon again does
            // not bring back the old line.
            pkHead->ClearChat();
            pkHead->ShowChatBalloon(false);
        }
    }
    void ClearTalkTarget() override
    {
        // -1 takes the place of an NPC id and marks that the avatar is talking to nobody.
        if (CAppAvatarActor* pkAvatar = GetAvatarActor())
            pkAvatar->SetTalkTarget(-1);
    }
    // Talking turns the chat to its mini form and hides the quick slots; the port shows none when it ends.
    void EnterTalkMode() override
    {
        // The chat and the quick slots are handled independently, so one still changes if the
        // other system does not exist.
        if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
            pkChat->SetMiniChat(true);
        if (CAppQuickSlotSystem* pkSlots = CAppQuickSlotSystem::GetInstancePointer())
            pkSlots->ShowQuickSlotForms(false);
    }
    void LeaveTalkMode() override
    {
        // Undoes EnterTalkMode. The chat always leaves its mini form, without regard to the form
        // it had before the talk began.
        if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
            pkChat->SetMiniChat(false);
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        CAppQuickSlotSystem* pkSlots = CAppQuickSlotSystem::GetInstancePointer();
        // The world is checked at the end of the talk, not at its start. A missing stage manager
        // counts as not being in port, so the quick slots come back then.
        if (pkSlots && !(pkStages && pkStages->GetWorldType() == eWorldPort))
            pkSlots->ShowQuickSlotForms(true);
    }
    bool HideLayerForms() override
    {
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        // The result is that of HideLayer; false also covers a missing UI manager.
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
        // The button's number becomes part of its control name, so 3 addresses
        // UID_PORTRAIT_MENU_3. A number without such a button in the layout is ignored.
        const std::string kName = "UID_PORTRAIT_MENU_" + std::to_string(iButton);
        auto* pkButton = NiCastTo<UIButton>(PortraitControl(kName.c_str()));
        if (!pkButton)
            return;
        pkButton->SetShow(bShow);
        // The old links go before the early return below, so a hidden button keeps no command from
        // the previous page. On a shown button, clearing stops the new links from piling up on the
        // old ones, which would make one click run both.
        pkButton->ClearCommandLinks();
        if (!bShow)
            return;
        pkButton->SetText(kCaption.c_str());
        // Links are added in the order of the vector. A link without an argument passes null and
        // not an empty string, so the two cases stay distinct for the button.
        for (const CAppPortraitLink& kLink : kLinks)
            pkButton->AddCommandLink(kLink.m_iCommand, kLink.m_bHasArgument ? kLink.m_kArgument.c_str() : nullptr);
    }
    // A window whose system does not exist counts as closed. The enumerator eCount is no window
    // and falls through to the final false. A new window needs a case both here and in
    // CloseServiceWindow, since a missing case here reports it as closed.
    bool IsServiceWindowOpen(CAppPortraitWindow eWindow) override
    {
        switch (eWindow)
        {
        case CAppPortraitWindow::eNpcShop:
        {
            const CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
            return pkShop && pkShop->IsBuyWindowOpen();
        }
        case CAppPortraitWindow::eBank:
        {
            const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
            return pkBank && pkBank->IsShown();
        }
        case CAppPortraitWindow::eItemUpgrade:
            return CAppItemUpgradeSystem::GetInstancePointer() && CAppItemUpgradeSystem::GetInstancePointer()->IsOpen();
        case CAppPortraitWindow::eItemChange:
            return CAppItemChangeSystem::GetInstancePointer() && CAppItemChangeSystem::GetInstancePointer()->IsOpen();
        case CAppPortraitWindow::eItemSeal:
            return CAppItemSealSystem::GetInstancePointer() && CAppItemSealSystem::GetInstancePointer()->IsOpen();
        case CAppPortraitWindow::eItemReseal:
            return CAppItemResealSystem::GetInstancePointer() && CAppItemResealSystem::GetInstancePointer()->IsOpen();
        case CAppPortraitWindow::eFreeMarketList:
            // The market list and the player's own shop belong to the same system but are asked
            // about separately, as either can be shown without the other being tested.
            return CAppFreeMarketSystem::GetInstancePointer() &&
                   CAppFreeMarketSystem::GetInstancePointer()->IsMarketListShown();
        case CAppPortraitWindow::eFreeMarketShop:
            return CAppFreeMarketSystem::GetInstancePointer() &&
                   CAppFreeMarketSystem::GetInstancePointer()->IsMyShopShown();
        case CAppPortraitWindow::eGuildWarForms:
            // Its forms are hidden whether shown or not.
            return GuildWarForms() != nullptr;
        case CAppPortraitWindow::eFuseOption:
        {
            const CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer();
            return pkFuse && pkFuse->IsOpen();
        }
        case CAppPortraitWindow::ePetCombine:
        {
            const CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer();
            return pkCombine && pkCombine->IsOpen();
        }
        case CAppPortraitWindow::eCount:
            break;
        }
        return false;
    }
    // Each case looks its system up again and does nothing if it is missing, so calling this
    // without first asking IsServiceWindowOpen does not dereference a null system. Each case
    // closes just the window named; closing several takes one call for each.
    void CloseServiceWindow(CAppPortraitWindow eWindow) override
    {
        switch (eWindow)
        {
        case CAppPortraitWindow::eNpcShop:
            if (CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer())
                pkShop->CloseBuyWindow();
            return;
        case CAppPortraitWindow::eBank:
            if (CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer())
                pkBank->Close();
            return;
        case CAppPortraitWindow::eItemUpgrade:
            if (CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstancePointer())
                pkUpgrade->Close();
            return;
        case CAppPortraitWindow::eItemChange:
            if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
                pkChange->Close();
            return;
        case CAppPortraitWindow::eItemSeal:
            if (CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstancePointer())
                pkSeal->Close();
            return;
        case CAppPortraitWindow::eItemReseal:
            if (CAppItemResealSystem* pkReseal = CAppItemResealSystem::GetInstancePointer())
                pkReseal->Close();
            return;
        case CAppPortraitWindow::eFreeMarketList:
            if (CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer())
                pkMarket->CloseMarketList();
            return;
        case CAppPortraitWindow::eFreeMarketShop:
            // The own shop closed at the NPC tells the server the character left it.
            if (CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer())
                pkMarket->CloseMyShop(true);
            return;
        case CAppPortraitWindow::eGuildWarForms:
            // Four forms are hidden one by one. A form added to the guild war system stays open
            // after the talk unless it is added to this list.
            if (CAppGuildWarForms* pkForms = GuildWarForms())
                for (const std::int32_t iForm : {CAppGuildWarForms::eInfo, CAppGuildWarForms::eRequest,
                                                 CAppGuildWarForms::eManage, CAppGuildWarForms::eRank})
                    pkForms->ShowForm(iForm, false);
            return;
        case CAppPortraitWindow::eFuseOption:
            if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
                pkFuse->Close();
            return;
        case CAppPortraitWindow::ePetCombine:
            if (CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer())
                pkCombine->Close();
            return;
        case CAppPortraitWindow::eCount:
            break;
        }
    }
    bool DescribeNpc(std::uint32_t uiObjectID, CAppPortraitNpc& kNpc) override
    {
        const CAppObjectRegistry* pkObjects = CAppObjectRegistry::GetInstancePointer();
        const CAppObjectBase* pkObject = pkObjects ? pkObjects->GetObject(uiObjectID) : nullptr;
        // On false the caller's structure is left as it was, so its old contents must not be taken
        // for this object.
        if (!pkObject)
            return false;
        // The structure is reset first because the actor fields below are filled only
        // conditionally. Without this, a reused structure could keep the model, code or occupation
        // of the previous NPC.
        kNpc = CAppPortraitNpc();
        kNpc.m_uiID = pkObject->GetObjectID();
        kNpc.m_uiSecondID = pkObject->GetSecondID();
        kNpc.m_iObjectType = pkObject->GetObjectTableType();
        kNpc.m_kName = pkObject->GetName();
        // The id, type and name come from the base object and are always filled. The model text
        // needs a callback actor, and the code and occupation also need its character record; true
        // is returned even if these stay at their defaults.
        if (const auto* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
        {
            kNpc.m_kModel = pkActor->GetModelText();
            if (const CAppCharacterRecord* pkRecord = pkActor->GetCharacterRecord())
            {
                const char* pcCode = pkRecord->m_kHead.m_acCode;
                // The read stops at the field's size, as a code may fill the field with no closing
                // zero.
                kNpc.m_kCode.assign(pcCode, strnlen(pcCode, sizeof pkRecord->m_kHead.m_acCode));
                kNpc.m_iOccupation = pkRecord->m_iNpcJob;
            }
        }
        return true;
    }
    bool IsFusionExtensionBusy() override
    {
        const CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer();
        return pkExtension && pkExtension->IsBusy();
    }
    void ShowMessage(const char* pcKey, const char* pcArgument) override
    {
        CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
        if (!pkTable || !pcKey)
            return;
        // A null argument becomes an empty string, so the format call below always receives
        // exactly one argument. The string is a named local so that it outlives the argument
        // object built from it.
        const std::string kText = pcArgument ? pcArgument : "";
        const CAppMessageArg kArgument(kText);
        // The string table turns the key and the argument into a message entry, and the dispatcher
        // decides from that entry where it is shown.
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->FormatEntryArgs(pcKey, &kArgument, 1));
    }
    std::int32_t GetUsableShipCount() override
    {
        const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
        // Zero is returned both when no ship is usable and when the fleet window does not exist.
        return pkFleet ? static_cast<std::int32_t>(pkFleet->GetUsableShipCount()) : 0;
    }
    std::string GetLocalizedImagePath(const char* pcFile) override
    {
        NiRefString kPath;
        // The original name is returned if the path manager is missing, finds no localized file or
        // leaves the path empty. Callers thus always get something to try, but not proof that the
        // file exists.
        if (!g_pkAppPathManager || !pcFile || !g_pkAppPathManager->GetLocalizedImagePath(pcFile, kPath) ||
            !kPath.GetText())
            return pcFile ? pcFile : "";
        return kPath.GetText();
    }
    bool IsPackMode() override
    {
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        // The answer comes from the table manager's check for the actor pack; with no table
        // manager it is false.
        return pkTables && pkTables->IsActorPakPresent();
    }
    std::int32_t GetScreenWidth() override { return UIObjectBase::GetScreenWidth(); }
    void SetControlWidth(const char* pcUID, std::int32_t iWidth) override
    {
        // Widths outside 1 to 32767 are ignored, since the size is stored in 16 signed bits and a
        // larger number would change its value in the cast. The height is read back and passed
        // unchanged, because SetSize takes both.
        if (UIObjectBase* pkControl = PortraitControl(pcUID); pkControl && iWidth > 0 && iWidth <= 0x7FFF)
            pkControl->SetSize(static_cast<std::int16_t>(iWidth), static_cast<std::int16_t>(pkControl->GetSize().y));
    }
};

// One object is enough because it has no fields, and its static lifetime keeps the pointer handed
// out by Install valid.
PortraitLinks s_kPortraitLinks;
} // namespace

void CAppClientPortraitLinks::OpenNpcQuestList()
{
    // The dialog's merchant, guard or citizen becomes the quest system's talk NPC, which its NPC-bound requests name,
    // and the quest system fills the dialog's new, reportable and running quest rows.
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
    // The quest system receives the dialog by reference, so both must exist; otherwise the call
    // has no effect and reports nothing.
    if (pkPortrait && pkQuests)
        pkQuests->OpenNpcQuestList(*pkPortrait);
}

void CAppClientPortraitLinks::Install()
{
    // Replaces whatever services were set before; the earlier pointer is not kept, so Uninstall
    // cannot bring it back.
    CAppPortraitSystem::SetServices(&s_kPortraitLinks);
}

void CAppClientPortraitLinks::Uninstall()
{
    // Clears the pointer only while it still names this object, so a late call does not remove
    // services that were installed afterwards.
    if (CAppPortraitSystem::GetServices() == &s_kPortraitLinks)
        CAppPortraitSystem::SetServices(nullptr);
}
