// CAppWorldMapView: the world map window's view of every map that is not a sea chart. World points go through the
// ordinary transform onto the picture; party members on other maps are hidden; the player point turns with the
// avatar's heading; a right click walks the avatar to the NPC or mission goal under it. Main thread only.
#pragma once

#include "CAppMapViewBase.h"

class CAppWorldMapView : public CAppMapViewBase
{
public:
    using CAppMapViewBase::CAppMapViewBase;

    void Update(float fTime, std::int32_t iPoint) override;
    // Out (0): the record's parent; otherwise none.
    const CAppMapInfo* FindZoomTarget(std::int32_t iDirection) override;
    const CAppMapInfo* GetZoomTarget(std::int32_t iDirection) override { return FindZoomTarget(iDirection); }
    void PlaceAreaMarker() override {}
    void PlaceMarker(ViewMarker& kMarker) override;
    void SetupScale() override;
    void PlaceMissionMarker(MissionMarker& kMarker) override;
    void ShowMissionMarkersFor(const char* pcMapCode) override;
    void PlacePlayerPoint() override;

protected:
    // Party members: placed with their own map's rectangle while they stand on the shown map.
    void PlacePartyMarker(ViewMarker& kMarker);
};
