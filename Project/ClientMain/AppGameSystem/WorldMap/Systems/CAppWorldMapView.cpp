/*
 * Puts party members, NPCs, mission goals and the player's own point onto the map picture.
 * SetupScale derives pixels per world unit, and PlacePlayerPoint relies on that result, so the
 * scale must be set again when the picture or world rectangle changes. The other markers go
 * through Transform and keep their last position when it fails. Update chooses the hover work by
 * map case, between clearing and rebuilding the tooltip lines.
 */
#include "CAppWorldMapView.h"

#include <cmath>
#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppWorldMapSystem.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiScreenElements.h"
#include "NiScreenElementsData.h"
#include "NiVector2.h"
#include "UIButton.h"
#include "UIStaticImage.h"
#include "win32crt.h"

namespace
{
constexpr float VIEW_PI = 3.14159265358979f;
} // namespace

void CAppWorldMapView::SetupScale()
{
    // Elements 2 and 3 of the world rectangle are divisors, so a zero in either gives a zero scale
    // instead of a division by zero. A picture 800 pixels wide over 1600 world units gives 0.5.
    if (!m_pkImageRect || !m_bWorldRect || m_afWorldRect[2] == 0.0f || m_afWorldRect[3] == 0.0f)
    {
        m_fScaleX = m_fScaleY = 0.0f;
        return;
    }
    m_fScaleX = float(m_pkImageRect->m_sRight - m_pkImageRect->m_sLeft) / m_afWorldRect[2];
    m_fScaleY = float(m_pkImageRect->m_sBottom - m_pkImageRect->m_sTop) / m_afWorldRect[3];
    m_fImageAspect = m_pkImageRect->m_sBottom != 0 ? float(m_pkImageRect->m_sRight) / m_pkImageRect->m_sBottom : 1.0f;
}

const CAppMapInfo* CAppWorldMapView::FindZoomTarget(std::int32_t iDirection)
{
    return iDirection == 0 && m_pkMapInfo ? m_pkMapInfo->GetParent() : nullptr;
}

void CAppWorldMapView::PlacePartyMarker(ViewMarker& kMarker)
{
    const std::string kName = "map_" + kMarker.m_kMember.m_kMapCode;
    const char* pcShown = m_pkOwner ? m_pkOwner->GetShownMapName() : "";
    kMarker.m_bOnThisMap = kName == pcShown;
    if (!kMarker.m_bOnThisMap)
        return;
    // The rectangle comes from the member's own map record, not from m_afWorldRect. If the record,
    // rectangle or transform fails, the flag set above is taken back.
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkRecord = pkMaps ? pkMaps->FindByName(kName.c_str()) : nullptr;
    float afRect[4] = {};
    if (!pkRecord || !pkRecord->GetMiniMapRect(afRect) ||
        !Transform(kMarker.m_kMember.m_fX, kMarker.m_kMember.m_fY, afRect, kMarker.m_fScreenX, kMarker.m_fScreenY))
    {
        kMarker.m_bOnThisMap = false;
        return;
    }
    MoveButton(kMarker.m_spButton, kMarker.m_fScreenX, kMarker.m_fScreenY);
}

void CAppWorldMapView::PlaceMarker(ViewMarker& kMarker)
{
    if (!kMarker.m_bNpc)
        return PlacePartyMarker(kMarker);
    if (m_bWorldRect &&
        Transform(kMarker.m_fWorldX, kMarker.m_fWorldY, m_afWorldRect, kMarker.m_fScreenX, kMarker.m_fScreenY))
        MoveButton(kMarker.m_spButton, kMarker.m_fScreenX, kMarker.m_fScreenY);
}

void CAppWorldMapView::PlaceMissionMarker(MissionMarker& kMarker)
{
    if (!m_bWorldRect ||
        !Transform(kMarker.m_kStep.m_fX, kMarker.m_kStep.m_fY, m_afWorldRect, kMarker.m_fScreenX, kMarker.m_fScreenY))
        return;
    if (kMarker.m_spImage)
    {
        kMarker.m_spImage->SetPos(PixelOf(kMarker.m_fScreenX), PixelOf(kMarker.m_fScreenY));
        kMarker.m_spImage->UpdateRect();
    }
}

void CAppWorldMapView::ShowMissionMarkersFor(const char* pcMapCode)
{
    for (auto& [kKey, kMarker] : m_kMissionMarkers)
    {
        // The match ignores case, and a null code hides every marker. Hidden markers are not
        // placed, so their positions can be stale until shown.
        const bool bShow = pcMapCode && _stricmp(kMarker.m_kStep.m_kGoalMap.c_str(), pcMapCode) == 0;
        if (kMarker.m_spImage)
            kMarker.m_spImage->SetShow(bShow);
        if (bShow)
            PlaceMissionMarker(kMarker);
    }
}

void CAppWorldMapView::PlacePlayerPoint()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    NiNode* pkAvatarNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    NiScreenElements* pkNode = m_pkPlayerPoint ? m_pkPlayerPoint->m_spNode.Get() : nullptr;
    if (!pkAvatarNode || !pkNode || !m_pkImageRect || !m_bWorldRect || m_fScreenWidth <= 0.0f ||
        m_fScreenHeight <= 0.0f)
        return;
    float fAngle = 0.0f, fAX = 0.0f, fAY = 0.0f, fAZ = 1.0f;
    pkAvatarNode->GetRotate().ExtractAngleAndAxis(fAngle, fAX, fAY, fAZ);
    // The axis's z sign gives the angle its direction: 0.5 rad about +z yields pi - 0.5, about -z
    // pi + 0.5.
    const float fPhi = VIEW_PI - fAZ * fAngle;
    const float fCos = std::cos(fPhi), fSin = std::sin(fPhi);
    auto* pkData = static_cast<NiScreenElementsData*>(pkNode->GetModelData());
    if (pkData)
    {
        for (int i = 0; i < 4; ++i)
        {
            // Starting from the stored corners, not the vertices written last time, keeps the
            // rotation from accumulating.
            const float fX = m_pkPlayerPoint->m_afCorners[i][0], fY = m_pkPlayerPoint->m_afCorners[i][1];
            pkData->SetVertex(0, i, NiVector2(fX * fCos + fY * fSin, m_fImageAspect * (fY * fCos - fX * fSin)));
        }
        pkData->UpdateBound();
    }
    const NiVector3& kAt = pkAvatarNode->GetTranslate();
    // Positions are fractions of the screen: 400 units at 0.5 pixels each, with the picture's left
    // edge at 100 on a 1000 pixel screen, give (200 + 100) / 1000 = 0.3.
    const float fX = (std::fabs(m_afWorldRect[0] - kAt.x) * m_fScaleX + m_pkImageRect->m_sLeft) / m_fScreenWidth;
    const float fY = (std::fabs(m_afWorldRect[1] - kAt.y) * m_fScaleY + m_pkImageRect->m_sTop) / m_fScreenHeight;
    pkNode->SetTranslate(NiVector3(fX, fY, 0.0f));
    pkNode->Update(0.0f);
}

void CAppWorldMapView::Update(float /*fTime*/, std::int32_t iPoint)
{
    if (!m_pkMapInfo || !m_pkPlayerPoint)
        return;
    ClearTooltipLines();
    const MapCase eCase = GetMapCase();
    // A war map skips both the party hover and the player point; the point moves only on the own
    // map.
    if (eCase == eWarMap)
    {
        OnMouseMove(iPoint);
        UpdateObjectMarkers(iPoint);
    }
    else
    {
        if (eCase == eOwnMap)
        {
            OnMouseMove(iPoint);
            PlacePlayerPoint();
        }
        UpdatePartyHover(iPoint);
    }
    BuildTooltipLines();
}
