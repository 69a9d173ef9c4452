// HudShot's quick-slot bar: the demo layouts' bar forms ("GameUIInclude_Bottom.xml") over the demo character's
// things. The land bar shows three rows (a potion two fifths into its cooldown at position 0, the bullets linked
// to the bar with their corner mark on row 1, a skill on row 2); the sea bar shows page 2 (the potion at position
// 3, the skill at position 5). The bar is filled when its first shot is drawn, so the other shots keep their bag.
#include "HudShot.h"

#include "AppItemKind.h"
#include "AppObjectDefine.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemSkillServicesStub.h"
#include "CAppPathManager.h"
#include "CAppQuickSlotServicesStub.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSkillObjectBase.h"
#include "CAppUIManager.h"
#include "NiRenderer.h"
#include "UIIconArray.h"
#include "UIIconSet.h"
#include "ViewerPNG.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
const char* const s_apcBarForms[] = {"UID_QUICKSLOTFORM", "UID_QUICKSLOTFORM1", "UID_QUICKSLOTFORM2",
                                     "UID_QUICKSLOTFORM3", "UID_QUICKSLOTFORM4"};
const char* const s_apcBarArrays[] = {"UID_QUICKSLOT_SLOT", "UID_QUICKSLOT_SLOT1", "UID_QUICKSLOT_SLOT2",
                                      "UID_QUICKSLOT_SLOT3", "UID_QUICKSLOT_SLOT4"};

UIObjectBase* FindControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

// A picture whose pixels come from the function as RGBA bytes.
template <class Pixel>
bool WritePicture(const std::string& kPath, std::uint32_t uiWidth, std::uint32_t uiHeight, Pixel kPixel)
{
    std::vector<std::uint8_t> kPixels(std::size_t(uiWidth) * uiHeight * 4);
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
            kPixel(uiX, uiY, &kPixels[(std::size_t(uiY) * uiWidth + uiX) * 4]);
    return WriteRGBAPNG(kPath.c_str(), uiWidth, uiHeight, kPixels.data(), uiWidth * 4);
}

void PutColor(std::uint8_t* puc, const NiColor& kColor, std::uint8_t ucAlpha)
{
    puc[0] = std::uint8_t(kColor.r * 255.0f + 0.5f);
    puc[1] = std::uint8_t(kColor.g * 255.0f + 0.5f);
    puc[2] = std::uint8_t(kColor.b * 255.0f + 0.5f);
    puc[3] = ucAlpha;
}

// The sheets (32 and 20 pixels) of the icon's name prefix in one colour, reaching the icon's cell.
bool WriteBarIconSheets(const char* pcName, const NiColor& kColor)
{
    const std::string kName = pcName ? pcName : "";
    if (kName.size() < 4 || !g_pkAppPathManager)
        return false;
    const std::uint32_t uiRows = std::uint32_t(std::max(0, std::atoi(kName.c_str() + 3))) / 16 + 1;
    for (std::uint32_t uiSize : {32u, 20u})
    {
        std::string kPath = std::string(g_pkAppPathManager->m_szIconPath) + kName.substr(0, 3);
        if (uiSize != 32)
            kPath += std::to_string(uiSize);
        if (!WritePicture(kPath + ".png", 16 * uiSize, uiRows * uiSize,
                          [&](std::uint32_t, std::uint32_t, std::uint8_t* puc) { PutColor(puc, kColor, 255); }))
            return false;
    }
    return true;
}

} // namespace

// What the bar asks of the game: its forms and arrays in the UI manager, the demo skill by its slot number, and
// the bag's consumable stacks for its consumable links.
class HudShotBarServices : public CAppQuickSlotServicesStub, public CAppItemSkillServicesStub
{
public:
    void ShowControl(const char* pcName, bool bShow) override
    {
        if (UIObjectBase* pkControl = FindControl(pcName))
            pkControl->SetShow(bShow);
    }
    void SetIconIndexOffset(const char* pcArray, int32_t iOffset) override
    {
        UIObjectBase* pkObject = FindControl(pcArray);
        if (pkObject && NiIsKindOf(UIIconArray::ms_kTypeRecord, pkObject))
            static_cast<UIIconArray*>(pkObject)->SetIndexOffset(iOffset);
    }
    void SetCallTimeVisible(const char* pcArray, bool bVisible) override
    {
        UIObjectBase* pkObject = FindControl(pcArray);
        if (pkObject && NiIsKindOf(UIIconSet::ms_kTypeRecord, pkObject))
            static_cast<UIIconSet*>(pkObject)->SetCoolTimeVisible(bVisible);
    }
    CAppSkillObjectBase* FindSkill(uint8_t ucSlot) override
    {
        return ucSlot == HudShot::BAR_SKILL_SLOT ? m_spSkill.get() : nullptr;
    }
    int32_t GetBagTotal(int32_t iType, uint16_t usIndex) override
    {
        CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
        return pkInven ? pkInven->CountBagConsumable(iType, static_cast<int16_t>(usIndex)) : 0;
    }
    CAppItemBase* FindFirstBagStack(int32_t iType, uint16_t usIndex) override
    {
        CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
        return pkInven ? pkInven->FindBagConsumable(iType, static_cast<int16_t>(usIndex)) : nullptr;
    }
    void RemoveLinkFromBagStacks(CAppLinkObjectBase* pkLink, int32_t iType, uint16_t usIndex) override
    {
        if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
            pkInven->DetachLinkFromConsumables(pkLink, iType, static_cast<int16_t>(usIndex));
    }

    std::unique_ptr<CAppSkillObjectBase> m_spSkill;
    bool m_bFilled = false;
};

void HudShot::BarServicesDeleter::operator()(HudShotBarServices* pkServices) const
{
    delete pkServices;
}

bool HudShot::WriteBarPictures(const std::filesystem::path& kUI, std::string& kError)
{
    // The cooldown sweep darkens the top n / 72 of a cell in state n; the corner mark is a block of its own colour
    // where the button sheet keeps it.
    const bool bPictures =
        WritePicture((kUI / "cooltime.png").string(), 512, 160,
                     [](std::uint32_t uiX, std::uint32_t uiY, std::uint8_t* puc)
                     {
                         const std::uint32_t uiState = uiY / 32 * 16 + uiX / 32;
                         PutColor(puc, NiColor(0.0f, 0.0f, 0.0f), (uiY % 32) * 72 < uiState * 32 ? 0xC0 : 0);
                     }) &&
        WritePicture((kUI / "button.png").string(), 200, 400,
                     [](std::uint32_t uiX, std::uint32_t uiY, std::uint8_t* puc)
                     {
                         const bool bMark = uiX >= 111 && uiX < 122 && uiY >= 101 && uiY < 112;
                         PutColor(puc, BAR_MARK_COLOR, bMark ? 255 : 0);
                     });
    if (!bPictures)
    {
        kError = "cannot write the quick-slot bar's pictures below " + kUI.string();
        return false;
    }
    return true;
}

bool HudShot::StartQuickSlots(std::string& kError)
{
    // The bar makes its icon lists before its forms link to them; its settings file lives in the scratch folder.
    m_spBarServices.reset(new HudShotBarServices);
    CAppQuickSlotServices::Set(m_spBarServices.get());
    SetItemSkillServices(m_spBarServices.get());
    new CAppQuickSlotSystem((std::filesystem::path(m_kFolder) / "QuickSlot.ini").string().c_str());
    const std::string kLayout = (std::filesystem::path(m_kLayoutFolder) / "GameUIInclude_Bottom.xml").string();
    if (!CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2))
    {
        kError = "cannot load the layout " + kLayout;
        return false;
    }
    CAppQuickSlotSystem::GetInstance()->SetupExtensionForms();
    for (const char* pcForm : s_apcBarForms)
    {
        if (!FindControl(pcForm))
        {
            kError = std::string("the bar's layout has no ") + pcForm;
            return false;
        }
    }
    return true;
}

void HudShot::StopQuickSlots()
{
    CAppQuickSlotSystem::DestroyInstance();
    if (m_spBarServices)
    {
        CAppQuickSlotServices::Set(nullptr);
        SetItemSkillServices(nullptr);
    }
    m_spBarServices.reset();
}

// The potion, the bullets and the skill placed on the land rows and on sea page 2, with their icon sheets.
bool HudShot::FillQuickSlots()
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (!pkBar || !pkInventory || !m_spBarServices)
        return false;
    if (m_spBarServices->m_bFilled)
        return true;
    CAppItemBase* pkPotion = CAppItemFactory::GetInstance()->CreateItem(
        BAR_POTION_SERIAL, std::uint8_t(BAR_POTION_BAG_SLOT), item_tbl_consume, 1, nullptr, 0, 5, 0);
    if (!pkPotion || !pkInventory->AddToItemMap(pkPotion))
    {
        delete pkPotion;
        return false;
    }
    pkInventory->PlaceInBag(BAR_POTION_BAG_SLOT, pkPotion);
    pkPotion->SetCoolTime(BAR_COOLDOWN_TOTAL, BAR_COOLDOWN_ELAPSED);
    m_spBarServices->m_spSkill = std::make_unique<CAppActiveSkillObject>(act_type_skill, 1);
    m_spBarServices->m_spSkill->SetListIndex(BAR_SKILL_SLOT);
    m_spBarServices->m_spSkill->SetLearnt(true);
    // The icon arrays read the sheets as soon as the slots are placed; the skill's sheet is the demo skill tables'.
    if (!WriteBarIconSheets(pkPotion->GetIconName().c_str(), ICON_COLOR))
        return false;

    pkBar->SetMode(CAppQuickSlotSystem::MODE_LAND);
    pkBar->SetSet(2);
    pkBar->RegisterBagItem(BAR_POTION_BAG_SLOT, 0);
    pkBar->RegisterBagItem(BAR_BULLET_BAG_SLOT, 13);
    pkBar->RegisterSkill(m_spBarServices->m_spSkill.get(), 26);
    pkBar->SetSlotToItem(BAR_POTION_SERIAL, 87);
    pkBar->SetSlotToSkill(BAR_SKILL_SLOT, 89);
    m_spBarServices->m_bFilled = true;
    return true;
}

void HudShot::DrawQuickSlots(NiRenderer* pkRenderer, bool bSea)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    if (!pkBar || !pkRenderer || !FillQuickSlots())
        return;
    pkBar->SetMode(bSea ? CAppQuickSlotSystem::MODE_SEA : CAppQuickSlotSystem::MODE_LAND);
    pkBar->SetSet(2);
    pkBar->ShowQuickSlotForms(true);
    pkBar->Update(0.0f, 0.001f);
    pkRenderer->SetScreenSpaceCameraData();
    for (std::size_t i = 0; i < std::size(s_apcBarForms); ++i)
    {
        UIObjectBase* pkForm = FindControl(s_apcBarForms[i]);
        if (!pkForm || !pkForm->IsShow())
            continue;
        if (UIObjectBase* pkArray = FindControl(s_apcBarArrays[i]))
            pkArray->Update(0.0f, 0.001f);
        pkForm->UpdateRect();
        pkForm->Draw(pkRenderer);
    }
    pkBar->ShowQuickSlotForms(false);
}

void HudShot::GetBarCell(std::int32_t iRow, std::int32_t iPosition, std::int32_t& iX, std::int32_t& iY)
{
    // The main form at (268, 716), each extension form 40 pixels above the last; the arrays 4 pixels in, cells 36
    // pixels apart.
    iX = 268 + 4 + iPosition * 36;
    iY = 716 - iRow * 40 + 4;
}
