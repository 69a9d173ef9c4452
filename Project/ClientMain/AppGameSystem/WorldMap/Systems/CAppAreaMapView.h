// CAppAreaMapView: the world map window's view of a sea chart (map type 3). The player point sits on the icon of
// the area the window shows, party members stand in the middle of their area's cell of the chart's grid, the
// zoom goes into the hovered area, and a click at sea only tells the player that the walk does not go to sea.
// Main thread only.
#pragma once

#include "CAppWorldMapView.h"

class CAppAreaMapView : public CAppWorldMapView
{
public:
    using CAppWorldMapView::CAppWorldMapView;

    void Update(float fTime, std::int32_t iPoint) override;
    // In (1) with a hovered area: that area's record; otherwise none.
    const CAppMapInfo* FindZoomTarget(std::int32_t iDirection) override;
    const CAppMapInfo* GetZoomTarget(std::int32_t iDirection) override { return FindZoomTarget(iDirection); }
    void PlaceAreaMarker() override;
    void PlaceMarker(ViewMarker& kMarker) override;
    void UpdateHoveredArea(std::int32_t iPoint) override;
    void OnClick(std::int32_t iPoint) override;
    void PlacePlayerPoint() override;

    bool IsPointOnArea() const { return m_bPointOnArea; }
    const CAppMapInfo* GetHoveredArea() const { return m_pkHoveredArea; }

private:
    std::int32_t m_iHoveredArea = -1;
    bool m_bPointOnArea = false;
    const CAppMapInfo* m_pkHoveredArea = nullptr;
};
