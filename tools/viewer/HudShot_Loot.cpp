// HudShot: the loot window shot: a dead crab beside the avatar holding money, the demo gun and the bullets, opened
// through the looting system as the game opens a corpse; and the random box shot: the box window after its
// opening, the demo gun as what the box gave.
#include "HudShot.h"

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "CAppDataTableManager.h"
#include "CAppDropEntry.h"
#include "CAppLootingSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppRandomBoxSystem.h"
#include "CAppUIManager.h"
#include "NiNode.h"

#include "UIObjectBase.h"
#include <cstring>
#include <string>

void HudShot::ShowLoot()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkRegistry || !pkUI || !GetAvatar())
        return;
    CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstance();
    if (!m_spLootCorpse)
    {
        auto spCorpse = std::make_unique<CAppObjectBase>(LOOT_CORPSE_ID, 1);
        spCorpse->SetNode(new NiNode);
        spCorpse->SetPosition(AVATAR + NiVector3(60.0f, 0.0f, 0.0f));
        spCorpse->SetName("Reef crab");
        pkRegistry->Register(LOOT_CORPSE_ID, spCorpse.get());
        m_spLootCorpse = std::move(spCorpse);

        // The entries are the avatar's own: the money, then the two items.
        const std::uint32_t uiPlayer = GetAvatar()->GetObjectID();
        SetAvatarObjectID(uiPlayer);
        auto Entry = [uiPlayer](std::uint32_t uiEntryID)
        {
            CAppDropEntry kEntry;
            kEntry.m_uiEntryID = uiEntryID;
            kEntry.m_iOwner = std::int32_t(uiPlayer);
            kEntry.m_uiObjectID = LOOT_CORPSE_ID;
            return kEntry;
        };
        CAppDropEntry kMoney = Entry(1);
        kMoney.m_uiMoney = LOOT_MONEY;
        CAppDropEntry kGun = Entry(2);
        kGun.m_ucItemKind = std::uint8_t(item_tbl_gun);
        kGun.m_usItemIndex = GUN_ROW;
        CAppDropEntry kBullets = Entry(3);
        kBullets.m_ucItemKind = std::uint8_t(item_tbl_bullet);
        kBullets.m_usItemIndex = BULLET_ROW;
        for (const CAppDropEntry& kEntry : {kMoney, kGun, kBullets})
            pkLoot->AddPendingDrop(kEntry);
        pkLoot->ApplyPendingDrops(LOOT_CORPSE_ID);
    }
    if (UIObjectBase* pkForm = pkUI->FindObject("UID_ITEMLOOTINGFORM"))
        pkForm->SetShow(true);
    pkLoot->HideLootForm();
    if (pkLoot->OpenLooting(LOOT_CORPSE_ID))
        pkUI->Update(0.0f, 0.0f);
}

void HudShot::StopLoot()
{
    if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
        pkLoot->HideLootForm();
    CAppLootingSystem::DestroyInstance();
    if (m_spLootCorpse)
    {
        if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
            pkRegistry->Unregister(LOOT_CORPSE_ID);
        m_spLootCorpse.reset();
    }
}

void HudShot::ShowRandomBox()
{
    CAppRandomBoxSystem* pkBox = CAppRandomBoxSystem::GetInstancePointer();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppTableRecordHead* pkGun = pkTables ? pkTables->GetItemRecord(item_tbl_gun, GUN_ROW) : nullptr;
    if (!pkBox || !pkGun)
        return;
    // No box of the bag is named, so the opening sends nothing; steps of 1/16 s reach the eighth frame at 1.5 s.
    pkBox->Start(1.5f, CAppRandomBoxSystem::NO_BOX);
    for (std::int32_t i = 0; i < 25; ++i)
        pkBox->Update(0.0625f);
    const std::string kCode(pkGun->m_acCode, strnlen(pkGun->m_acCode, sizeof pkGun->m_acCode));
    pkBox->ShowItemResult(kCode.c_str(), 1);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Update(0.0f, 0.0f);
}
