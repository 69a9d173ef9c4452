// HudShot's tooltips: the information windows the item and skill tooltip builders write into the demo layouts'
// gold-framed information windows beside a bag icon: a +3 knife with two seal options and a fusion option, a ring
// with the two worn rings compared, a shell bundle priced by an open shop, a dead combat pet and a skill whose
// weapon the demo character does not hold. The builders read the demo character through HudShotExplainServices.
#include "HudShot.h"

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "CAppDataTableManager.h"
#include "CAppExplainServices.h"
#include "CAppItemExplainBuilder.h"
#include "CAppPathManager.h"
#include "CAppPetRecord.h"
#include "CAppSmallExplainBuilders.h"
#include "CAppStringTable.h"
#include "ItemTableTree.h"
#include "NiRenderer.h"
#include "UIExplainWindow.h"
#include "UIIcon.h"
#include "UIIconExplainManager.h"
#include "UIRect.h"
#include "ViewerPNG.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
const UIRect TIP_ICON_RECT(HudShot::TIP_ICON_X, HudShot::TIP_ICON_Y, std::int16_t(HudShot::TIP_ICON_X + 32),
                           std::int16_t(HudShot::TIP_ICON_Y + 32));

// The demo character's levels, and the gun it holds (weapon class 4).
constexpr std::int32_t TIP_LAND_LEVEL = 20, TIP_SEA_LEVEL = 10, TIP_WEAPON_CLASS = 4;
// The ring slots and the accessory information kind.
constexpr std::int32_t RING_SLOTS[] = {16, 17};
constexpr std::int32_t ACCESSORY_INFO = 4;

// The texts the tooltips' lines are made of that the pictures show as words.
const char* const TIP_STRINGS = "1\tNORMAL\tRING\tRing\r\n"
                                "1\tNORMAL\tEQUIP_ITEM\t (worn)\r\n"
                                "1\tNORMAL\tBUYPRICE_BULLET\t&<n> for &<p> gelt\tn=%d p=%d\r\n"
                                "1\tNORMAL\tSWORDTYPE\tSwords\r\n"
                                "1\tNORMAL\tPET_CONDITION_DIE\tDead\r\n"
                                "__END\r\n";

CAppIconItemInfo BagInfo(std::int32_t iKind, std::uint16_t usRow, std::int32_t iInfoKind)
{
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 0;
    kInfo.m_iID = iKind;
    kInfo.m_ausWords[0] = usRow;
    kInfo.m_iValue = iInfoKind;
    return kInfo;
}
} // namespace

// What the tooltip builders read of the demo character: its levels and class, the gun it holds, two rings worn,
// and an NPC shop whose buy window is open at TIP_SHOP_RATE while the shell shot asks for it.
class HudShotExplainServices : public CAppExplainServices
{
public:
    std::int32_t GetLevel(std::int32_t iKind) const override { return iKind == 0 ? TIP_LAND_LEVEL : TIP_SEA_LEVEL; }
    std::int32_t GetClassType() const override { return DemoSkillTables::DEMO_CLASS; }
    std::int32_t GetCurrentWeaponClass() const override { return TIP_WEAPON_CLASS; }
    bool GetEquipSlotIcon(std::int32_t iSlot, CAppIconItemInfo& kOut) const override
    {
        for (std::int32_t i = 0; i < 2; ++i)
        {
            if (iSlot == RING_SLOTS[i])
            {
                kOut = BagInfo(item_tbl_accessory, std::uint16_t(HudShot::TIP_RING_ROW + 1 + i), ACCESSORY_INFO);
                return true;
            }
        }
        return false;
    }
    bool IsShopBuyOpen() const override { return m_bShopOpen; }
    float GetShopRate() const override { return m_bShopOpen ? HudShot::TIP_SHOP_RATE : 0.0f; }

    bool m_bShopOpen = false;
};

void HudShot::TipServicesDeleter::operator()(HudShotExplainServices* pkServices) const
{
    if (&CAppExplainServices::Get() == pkServices)
        CAppExplainServices::Install(nullptr);
    delete pkServices;
}

namespace
{
// The tables' rows the tooltip shots show: three rings that may be traded, the shell bundle, a combat pet and a
// land skill that needs swords.
bool PrepareTipRows()
{
    for (std::uint16_t usRow = HudShot::TIP_RING_ROW; usRow <= HudShot::TIP_RING_ROW + 2; ++usRow)
    {
        if (!ItemTableTree::PutItemI32(item_tbl_accessory, usRow, offsetof(CAppAccessoryItemRecord, m_iClassCode), 2) ||
            !ItemTableTree::PutItemI32(item_tbl_accessory, usRow, offsetof(CAppAccessoryItemRecord, m_iLandLevel),
                                       12 + usRow) ||
            !ItemTableTree::PutItemI32(item_tbl_accessory, usRow, offsetof(CAppAccessoryItemRecord, m_iSeaLevel), 0))
            return false;
        for (std::uint32_t uiFlag = 0; uiFlag < 5; ++uiFlag)
        {
            if (!ItemTableTree::PutItemI32(item_tbl_accessory, usRow,
                                           std::uint32_t(offsetof(CAppAccessoryItemRecord, m_kTrade) + 4 * uiFlag), 1))
                return false;
        }
    }
    return ItemTableTree::PutItemFloat(item_tbl_shell, 1, offsetof(CAppAmmoItemRecord, m_fSalePrice),
                                       HudShot::TIP_SHELL_PRICE) &&
           ItemTableTree::PutItemI32(item_tbl_shell, 1, offsetof(CAppAmmoItemRecord, m_iMaxStack),
                                     HudShot::TIP_SHELL_BUNDLE) &&
           ItemTableTree::PutItemI32(item_tbl_pet, 1, offsetof(CAppPetItemRecord, m_iType), 2) &&
           ItemTableTree::PutSkillText(2, HudShot::TIP_SKILL_ROW,
                                       offsetof(CAppSkillActionRecord, m_acWeaponType), "DSTA",
                                       sizeof(CAppSkillActionRecord::m_acWeaponType));
}

// The information record of the shot's hovered icon.
CAppIconItemInfo TipInfo(HudShot::WindowShot eShot)
{
    switch (eShot)
    {
    case HudShot::eRingTooltip:
        return BagInfo(item_tbl_accessory, HudShot::TIP_RING_ROW, ACCESSORY_INFO);
    case HudShot::eShellTooltip:
        return BagInfo(item_tbl_shell, 1, 56);
    case HudShot::ePetTooltip:
    {
        CAppIconItemInfo kInfo = BagInfo(item_tbl_pet, 1, 66);
        kInfo.m_kDetail.m_aucData[CAppPetRecord::LEVEL] = HudShot::TIP_PET_LEVEL;
        const std::int32_t iDead = 2;
        std::memcpy(kInfo.m_kDetail.m_aucData + CAppPetRecord::CONDITION, &iDead, sizeof iDead);
        std::memset(kInfo.m_kDetail.m_aucData + CAppPetRecord::SKILL_SLOTS, 0xFF, 10);
        return kInfo;
    }
    case HudShot::eSkillTooltip:
    {
        // A skill icon: the act type in the value, the record's row in the first word.
        CAppIconItemInfo kInfo;
        kInfo.Reset();
        kInfo.m_iKind = 2;
        kInfo.m_iValue = 2;
        kInfo.m_ausWords[0] = HudShot::TIP_SKILL_ROW;
        return kInfo;
    }
    default:
    {
        // The knife of row 1: upgrade level 3, seal options 5 (+12) and 7 (rate 0.125), fusion option 9 (+4).
        CAppIconItemInfo kInfo = BagInfo(item_tbl_knife, 1, 0);
        kInfo.m_aucInfo[0] = 3;
        kInfo.m_iSocketCount = 2;
        kInfo.m_akSockets[0] = {5, '+', std::bit_cast<std::uint32_t>(12.0f)};
        kInfo.m_akSockets[1] = {7, '*', std::bit_cast<std::uint32_t>(0.125f)};
        kInfo.m_ucAttribute = 1;
        kInfo.m_aiOption[0][0] = 1;
        kInfo.m_aiOption[0][1] = 0;
        kInfo.m_aiOptionValue2[0] = 9;
        kInfo.m_aiOptionValue3[0] = 0;
        kInfo.m_auiOptionValue4[0] = std::bit_cast<std::uint32_t>(4.0f);
        return kInfo;
    }
    }
}
} // namespace

bool HudShot::StartTooltips(const std::filesystem::path& kUI, std::string& kError)
{
    // The information window's frame picture: a 6-pixel gold edge around a dark middle, 32 pixels square.
    std::vector<std::uint8_t> kPixels(32 * 32 * 4);
    for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
        {
            const bool bEdge =
                uiX < TIP_EDGE_SIZE || uiX >= 32 - TIP_EDGE_SIZE || uiY < TIP_EDGE_SIZE || uiY >= 32 - TIP_EDGE_SIZE;
            const NiColor& kColor = bEdge ? TIP_EDGE_COLOR : TIP_MIDDLE_COLOR;
            std::uint8_t* puc = &kPixels[(std::size_t(uiY) * 32 + uiX) * 4];
            puc[0] = std::uint8_t(kColor.r * 255.0f + 0.5f);
            puc[1] = std::uint8_t(kColor.g * 255.0f + 0.5f);
            puc[2] = std::uint8_t(kColor.b * 255.0f + 0.5f);
            puc[3] = 255;
        }
    if (!WriteRGBAPNG((kUI / "TipInfoFrame.png").string().c_str(), 32, 32, kPixels.data(), 32 * 4))
    {
        kError = "cannot write the information window's frame below " + kUI.string();
        return false;
    }
    // The item tables are the ones the demo character's items were made from; the skill tables come from the same
    // generated folder.
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !pkTables->LoadSkillActionTables() || !pkTables->LoadSkillActionResTables())
    {
        kError = "cannot load the skill tables below " + m_kFolder;
        return false;
    }
    // The information windows read their layouts from the UI folder, the demo layouts' folder since the windows'
    // layouts were loaded.
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstance();
    if (!pkManager->GetWindow(UIIconExplainManager::WND_MAIN) ||
        pkManager->GetWindow(UIIconExplainManager::WND_MAIN)->GetLoadedWidth() <= 0)
    {
        kError = "no information window layout \"GameObjectInfoWnd.xml\" in " + m_kLayoutFolder;
        return false;
    }
    pkManager->SetHandler(0, CreateItemExplainBuilder());
    pkManager->SetHandler(2, CreateSkillExplainBuilder());
    std::vector<std::uint8_t> kImage;
    if (!PrepareTipRows() || !CAppStringTable::BuildFileImage(TIP_STRINGS, kImage) ||
        !CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())))
    {
        kError = "the generated tables lack the tooltips' ring, shell, pet or skill rows, or their texts";
        return false;
    }
    m_spTipServices.reset(new HudShotExplainServices);
    CAppExplainServices::Install(m_spTipServices.get());
    m_spTipIcon = new UIIcon("tip");
    m_spTipIcon->SetRect(TIP_ICON_RECT);
    m_spTipIcon->UpdateRect();
    return true;
}

void HudShot::StopTooltips()
{
    m_spTipIcon = nullptr;
    UIIconExplainManager::DestroyInstance();
    m_spTipServices.reset();
}

void HudShot::DrawTooltip(NiRenderer* pkRenderer, WindowShot eShot)
{
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer();
    if (!pkManager || !m_spTipIcon || !pkRenderer || !m_spTipServices)
        return;
    pkManager->HideAll();
    if (eShot != eItemTooltip && eShot != eRingTooltip && eShot != eShellTooltip && eShot != ePetTooltip &&
        eShot != eSkillTooltip)
        return;
    m_spTipServices->m_bShopOpen = eShot == eShellTooltip && m_bTipShopOpen;
    const CAppIconItemInfo kInfo = TipInfo(eShot);
    m_spTipIcon->SetIconInfo(kInfo);
    // Source kind 1, the bag: the window opens beside the icon, with the comparison windows the builder chooses.
    if (!pkManager->ShowInfo(m_spTipIcon, 1, TIP_ICON_RECT, 0))
        return;
    pkRenderer->SetScreenSpaceCameraData();
    for (std::int32_t iWindow = UIIconExplainManager::WND_MAIN; iWindow <= UIIconExplainManager::WND_COMPARE2;
         ++iWindow)
    {
        UIExplainWindow* pkWindow = pkManager->GetWindow(iWindow);
        if (pkWindow && pkWindow->IsShown())
            pkWindow->Draw(pkRenderer);
    }
}

UIExplainWindow* HudShot::GetTooltipWindow(std::int32_t iWindow) const
{
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer();
    return pkManager ? pkManager->GetWindow(iWindow) : nullptr;
}
