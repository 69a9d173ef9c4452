/*
 * Keeps the player point, the party markers and the hovered area of a chart picture current, once
 * per frame from Update. The player point has two exclusive placers: PlaceAreaMarker puts it on a
 * child area's icon and raises m_bPointOnArea, and while that flag is up PlacePlayerPoint does not
 * hand over to the base class. The hover index becomes a map record in UpdateHoveredArea, and that
 * record is what a zoom gets. Picture geometry comes from m_pfImageRatios, with the offset in
 * entries 0 and 1 and the extent in 2 and 3.
 */
#include "CAppAreaMapView.h"

#include <cmath>
#include <string>

#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppWorldMapHooks.h"
#include "NiScreenElements.h"
#include "NiVector3.h"
#include "UIButton.h"

void CAppAreaMapView::Update(float /*fTime*/, std::int32_t iPoint)
{
    ClearTooltipLines();
    // A negative index stands for no area under the point. It is refreshed before the tooltip
    // lines are rebuilt.
    m_iHoveredArea = OnMouseMove(iPoint);
    PlacePlayerPoint();
    UpdatePartyHover(iPoint);
    BuildTooltipLines();
}

const CAppMapInfo* CAppAreaMapView::FindZoomTarget(std::int32_t iDirection)
{
    // Even for direction 1 the result is null while no area is hovered, so callers have to test
    // it.
    return iDirection == 1 ? m_pkHoveredArea : nullptr;
}

void CAppAreaMapView::UpdateHoveredArea(std::int32_t /*iPoint*/)
{
    // Written on both outcomes, so an area hovered earlier cannot remain as the zoom target.
    m_pkHoveredArea = (m_pkMapInfo && m_iHoveredArea >= 0) ? m_pkMapInfo->GetChild(m_iHoveredArea) : nullptr;
}

void CAppAreaMapView::PlaceAreaMarker()
{
    if (!m_pkPlayerPoint || m_pkPlayerPoint->m_iMapType == 3)
    {
        m_bPointOnArea = false;
        return;
    }
    // Raised before the checks below: if the node, the ratios or a matching child is missing, the
    // point stays where it is and the base class does not move it either.
    m_bPointOnArea = true;
    NiScreenElements* pkNode = m_pkPlayerPoint->m_spNode;
    if (!m_pkMapInfo || !pkNode || !m_pfImageRatios)
        return;
    for (std::int32_t i = 0; i < m_pkMapInfo->GetSubAreaCount(); ++i)
    {
        const CAppMapInfo* pkChild = m_pkMapInfo->GetChild(i);
        const CAppMapInfo::Point2* pkIcon = m_pkMapInfo->GetIconPos(i);
        // An icon x of 256 with offset 0.25 and extent 0.5 gives 256 / 512 * 0.5 + 0.25 = 0.5. The
        // loop goes on after a match, so among children sharing the name the last one with an icon
        // decides.
        if (!pkChild || !pkIcon || m_pkPlayerPoint->m_kResName != pkChild->GetResName())
            continue;
        // Icon positions lie on a 512 x 512 grid over the picture.
        pkNode->SetTranslate(NiVector3(pkIcon->m_fX / 512.0f * m_pfImageRatios[2] + m_pfImageRatios[0],
                                       pkIcon->m_fY / 512.0f * m_pfImageRatios[3] + m_pfImageRatios[1], 0.0f));
        pkNode->Update(0.0f);
    }
}

void CAppAreaMapView::PlacePlayerPoint()
{
    if (!m_bPointOnArea)
        CAppWorldMapView::PlacePlayerPoint();
}

void CAppAreaMapView::PlaceMarker(ViewMarker& kMarker)
{
    if (m_kPartyMarkers.empty())
        return CAppWorldMapView::PlaceMarker(kMarker);
    if (kMarker.m_bNpc)
        return; // while party members are shown the NPC markers stay where they are
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const std::string kName = "map_" + kMarker.m_kMember.m_kMapCode;
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->FindByName(kName.c_str()) : nullptr;
    kMarker.m_bOnThisMap = pkMap != nullptr;
    if (!pkMap || !m_pkImageRect || !m_pfImageRatios)
        return;
    const float fR = m_pkImageRect->m_sRight, fB = m_pkImageRect->m_sBottom;
    if (const CAppMapInfo* pkParent = pkMap->GetParent())
    {
        // The chart and the area the member's map belongs to.
        const CAppMapInfo* pkChart = pkParent->GetType() == 3 ? pkParent : pkParent->GetParent();
        // A map directly below a type 3 record is itself the area; a map one level deeper is
        // represented by its parent.
        const CAppMapInfo* pkArea = pkParent->GetType() == 3 ? pkMap : pkParent;
        std::int32_t iCell = -1;
        // A null chart ends the loop at once and leaves iCell at -1, which takes the marker off
        // this map below.
        for (std::int32_t i = 0; pkChart && i < pkChart->GetSubAreaCount(); ++i)
            if (const CAppMapInfo* pkChild = pkChart->GetChild(i);
                pkChild && std::string(pkChild->GetResName()) == pkArea->GetResName())
            {
                iCell = i;
                break;
            }
        // A grid without columns or rows has no cells to stand in.
        if (iCell < 0 || m_iGridColumns <= 0 || m_iGridRows <= 0)
        {
            kMarker.m_bOnThisMap = false;
            return;
        }
        const float fCellW = m_pfImageRatios[2] / m_iGridColumns, fCellH = m_pfImageRatios[3] / m_iGridRows;
        // Cells fill the grid row by row: with 4 columns and 3 rows, cell 6 is column 2, row 1.
        // The second modulo wraps a cell past the grid, such as 13, back to row 0.
        const std::int32_t iColumn = iCell % m_iGridColumns, iRow = (iCell / m_iGridColumns) % m_iGridRows;
        // The half cell centres the marker: offset 0.1, cell width 0.2, column 2 and a right edge
        // of 1000 give (0.1 + 2.5 * 0.2) * 1000 = 600.
        kMarker.m_fScreenX = (m_pfImageRatios[0] + (iColumn + 0.5f) * fCellW) * fR;
        kMarker.m_fScreenY = (m_pfImageRatios[1] + (iRow + 0.5f) * fCellH) * fB;
    }
    else
    {
        float afRect[4] = {};
        // A map without a parent is placed by world position instead. Zero extents are refused
        // because they are divisors below.
        if (!pkMap->GetMiniMapRect(afRect) || afRect[2] == 0.0f || afRect[3] == 0.0f)
        {
            kMarker.m_bOnThisMap = false;
            return;
        }
        const float fLr = m_pkImageRect->m_sLeft, fTr = m_pkImageRect->m_sTop;
        // With a left edge of -500, a width of 1000 and an image from 100 to 612, a member at x 0
        // lands at 100 + 500 * 512 / 1000 - 8 = 348. The y term is measured down from the top
        // edge, so a larger world y lies higher on the screen.
        kMarker.m_fScreenX = fLr + (std::fabs(afRect[0]) + kMarker.m_kMember.m_fX) * (fR - fLr) / afRect[2] - 8.0f;
        kMarker.m_fScreenY = fTr + (afRect[1] - kMarker.m_kMember.m_fY) * (fB - fTr) / afRect[3] - 8.0f;
    }
    MoveButton(kMarker.m_spButton, kMarker.m_fScreenX, kMarker.m_fScreenY);
}

void CAppAreaMapView::OnClick(std::int32_t /*iPoint*/)
{
    // The chart never walks the avatar; at sea the player is told so.
    if (CAppWorldMapHooks::Get().IsOceanStage())
        CAppObjectWorldServices::Get().DispatchMessage("NO_AUTO_MOVE_TO_SEA");
}
