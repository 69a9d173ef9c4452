// CAppRadarSystem: the radar in the upper right corner during play. It draws, with screen polygons in normalised
// screen coordinates, a backdrop square and a square cut of the current map's mini-map picture centred on the
// local player (the map never turns; zoom shows more of it), a marker for each tracked world object within reach,
// a ring around the current target, the camera's view cone and the player's heading arrow. The form
// "UID_RADARVIEW" gives the pictures (its child images) and the zoom buttons; "DID_RADAR_AREA" holds the area
// name; resting the mouse on a marker shows the object's name as tooltip.
//
// Geometry at a render target of W x H pixels: scale S = 213 / W, centre 81.5 px from the right and 96.5 px from
// the top edge. A map without its own mini-map picture shows "Default_MiniMap.png" and the radar stays static (no
// markers, no zoom, no scrolling); so does a map whose mini-map rectangle has no area.
//
// An AppSingletonBase singleton created on first use; it owns its markers and polygons. Main thread.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiTMap.h"
#include "UIRect.h"
#include "windef.h"

#include <cstdint>
#include <string>
#include <vector>

class CAppDataItem;
class CAppMapInfo;
class CAppObjectBase;
class NiRenderer;
class NiScreenElements;
class NiTexturingProperty;
class NiVector3;
class UIButton;
class UIForm;
class UIStaticImage;

class CAppRadarSystem : public AppSingletonBase<CAppRadarSystem>
{
public:
    enum RadarImageSlot : std::uint32_t
    {
        eRadarParty = 0,
        eRadarNpc = 1,
        eRadarPet = 2,
        eRadarMonster = 3,
        eRadarCharacter = 4,
        eRadarUnused = 5,
        eRadarTarget = 6,
        eRadarSlotCount = 7
    };

    struct RadarMarker
    {
        std::uint32_t m_uiImageSlot = 0;
        std::uint8_t m_bTarget = 0;
        std::uint8_t m_bShown = 1;
        UIRect m_kHitRect;
        NiRefPtr<NiScreenElements> m_spMarker;
        NiRefPtr<NiScreenElements> m_spTargetRing;
    };

    // Markers farther than this share of S from the centre are not drawn.
    static constexpr float MARKER_REACH = 0.35f;

    CAppRadarSystem();
    ~CAppRadarSystem() override;

    static CAppRadarSystem* GetInstance();

    void Create();
    void Release();
    void Reset();
    void Update(float fFrameTime);
    void Draw(NiRenderer* pkRenderer);
    bool OnWindowMessage(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);

    void AddObject(CAppObjectBase* pkObject, bool bParty, bool bTarget);
    void RemoveObject(std::uint32_t uiObjectID);
    void ChangeTarget(std::uint32_t uiObjectID, bool bTarget);
    void Zoom(std::int32_t iStep);
    void SetAreaText(const char* pcText);

    // Read-back.
    float GetRadarScale() const { return m_fRadarScale; }
    float GetCentreX() const { return 1.0f - m_fRightInset; }
    float GetCentreY() const { return m_fTopInset; }
    float GetZoom() const { return m_fZoom; }
    float GetZoomStep() const { return m_fZoomStep; }
    bool IsDefaultMap() const { return m_bDefaultMap; }
    const CAppMapInfo* GetMapInfo() const { return m_pkMapInfo; }
    NiScreenElements* GetBackdrop() const { return m_spBackdrop; }
    NiScreenElements* GetMapSquare() const { return m_spMapSquare; }
    NiScreenElements* GetArrow() const { return m_spArrow; }
    NiScreenElements* GetCone() const { return m_spCone; }
    const RadarMarker* GetMarker(std::uint32_t uiObjectID) const;
    std::uint32_t GetMarkerCount() const { return m_kMarkers.GetCount(); }
    // The polygons drawn after the squares, in order (null slots are free).
    const std::vector<NiRefPtr<NiScreenElements>>& GetMarkerNodes() const { return m_kMarkerNodes; }
    // The mini-map picture's file (the default picture's when the map has none).
    const std::string& GetMapImagePath() const { return m_kMapImagePath; }

private:
    using MarkerMap = NiTMap<std::uint32_t, RadarMarker*>;

    void BuildMapSquares();
    NiScreenElements* BuildImagePolygon(UIStaticImage* pkImage, bool bCentred, float* pfHalfWidth,
                                        float* pfHeight) const;
    void UpdateMapCoordinates();
    void UpdateArrow();
    void UpdateCameraCone();
    void UpdateMarkers();
    bool PlaceMarker(std::uint32_t uiObjectID, NiScreenElements* pkNode);
    // The placement from the player's position (null: no avatar this frame).
    bool PlaceMarkerFrom(std::uint32_t uiObjectID, NiScreenElements* pkNode, const NiVector3* pkPlayer);
    void AddTargetRing(std::uint32_t uiObjectID);
    void AttachNode(NiScreenElements* pkNode);
    void DetachNode(NiScreenElements* pkNode);
    void DestroyMarkers();
    void TurnCorners(NiScreenElements* pkNode, const float (*pafCorners)[2], float fAngle) const;

    float m_fScreenWidth = 0.0f;
    float m_fScreenHeight = 0.0f;
    float m_fAspect = 1.0f;
    float m_fRadarScale = 0.0f;
    float m_fRightInset = 0.0f;
    float m_fTopInset = 0.0f;
    const CAppMapInfo* m_pkMapInfo = nullptr;
    float m_fInvMapWidth = 0.0f;
    float m_fInvMapHeight = 0.0f;
    float m_fMapOffsetU = 0.0f;
    float m_fMapOffsetV = 0.0f;
    float m_fZoomStep = 0.0f;
    float m_fZoom = 1.0f;
    bool m_bDefaultMap = false;
    std::string m_kMapImagePath;

    NiRefPtr<NiScreenElements> m_spBackdrop;
    NiRefPtr<NiScreenElements> m_spMapSquare;
    NiRefPtr<NiTexturingProperty> m_spMapTexture;
    float m_akSquareOffsets[2][4][2] = {};
    bool m_bSquareOffsets = false;
    NiRefPtr<NiScreenElements> m_spArrow;
    NiRefPtr<NiScreenElements> m_spCone;
    float m_akArrowCorners[4][2] = {};
    float m_akConeCorners[4][2] = {};
    std::vector<NiRefPtr<NiScreenElements>> m_kMarkerNodes;
    MarkerMap m_kMarkers{37};

    NiRefPtr<UIForm> m_spForm;
    NiRefPtr<UIStaticImage> m_spArrowImage;
    NiRefPtr<UIStaticImage> m_spConeImage;
    NiRefPtr<UIStaticImage> m_apkMarkerImage[eRadarSlotCount];
    NiRefPtr<UIButton> m_spExpandButton;
    NiRefPtr<UIButton> m_spReduceButton;
    CAppDataItem* m_pkAreaItem = nullptr;
};
