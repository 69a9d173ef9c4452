// HudShot's item tooltip: a +3 knife with two seal options and a fusion option in the bag, its information window
// written by the item tooltip builder into the demo layouts' gold-framed information window beside its icon.
#include "HudShot.h"

#include "AppItemKind.h"
#include "CAppDataTableManager.h"
#include "CAppItemExplainBuilder.h"
#include "CAppPathManager.h"
#include "NiRenderer.h"
#include "UIExplainWindow.h"
#include "UIIcon.h"
#include "UIIconExplainManager.h"
#include "UIRect.h"
#include "ViewerPNG.h"

#include <bit>
#include <cstdio>
#include <vector>

namespace
{
const UIRect TIP_ICON_RECT(HudShot::TIP_ICON_X, HudShot::TIP_ICON_Y, std::int16_t(HudShot::TIP_ICON_X + 32),
                           std::int16_t(HudShot::TIP_ICON_Y + 32));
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

    // The knife of row 1: upgrade level 3, seal options 5 (+12) and 7 (rate 0.125), fusion option 9 (+4).
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 0;
    kInfo.m_iID = item_tbl_knife;
    kInfo.m_ausWords[0] = 1;
    kInfo.m_iValue = 0;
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
    m_spTipIcon = new UIIcon("knife");
    m_spTipIcon->SetRect(TIP_ICON_RECT);
    m_spTipIcon->UpdateRect();
    m_spTipIcon->SetIconInfo(kInfo);
    return true;
}

void HudShot::StopTooltips()
{
    m_spTipIcon = nullptr;
    UIIconExplainManager::DestroyInstance();
}

void HudShot::DrawTooltip(NiRenderer* pkRenderer)
{
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer();
    if (!pkManager || !m_spTipIcon || !pkRenderer)
        return;
    // Source kind 1, the bag: the window opens beside the icon.
    if (!pkManager->ShowInfo(m_spTipIcon, 1, TIP_ICON_RECT, 0))
        return;
    pkRenderer->SetScreenSpaceCameraData();
    if (UIExplainWindow* pkWindow = pkManager->GetWindow(UIIconExplainManager::WND_MAIN))
        pkWindow->Draw(pkRenderer);
}

UIExplainWindow* HudShot::GetTooltipWindow() const
{
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer();
    return pkManager ? pkManager->GetWindow(UIIconExplainManager::WND_MAIN) : nullptr;
}
