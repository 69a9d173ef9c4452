/*
 * Draws a small map centred on the local player, with markers for other objects, a cone for the
 * camera and an arrow for the player. Create measures the screen, fetches the image controls and
 * builds the polygons; Update then moves texture coordinates, corners and markers, and Draw only
 * paints them. m_kMarkers owns the markers by object ID, while m_kMarkerNodes lists the nodes to
 * draw, so a marker out of reach leaves the list but keeps its entry. m_bDefaultMap, set while the
 * map is built, switches off scrolling, markers and zoom. Release has to run before a second
 * Create, as Reset does.
 */
#include "CAppRadarSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "CAppWorldMapHooks.h"
#include "NiAlphaProperty.h"
#include "NiCamera.h"
#include "NiEngineFile.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "NiScreenElements.h"
#include "NiScreenElementsData.h"
#include "NiScreenTexture.h"
#include "NiTexturingProperty.h"
#include "NiVector2.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIStaticImage.h"
#include "UITooltipManager.h"
#include "winuser.h"

namespace
{
constexpr float PI = 3.14159265358979f;
// The ID that stands for no object; ring, removal and target calls return at once when given it.
constexpr std::uint32_t NO_OBJECT = 0xFFFFFFFFu;

// Standard transparency: picture times its alpha plus background times one minus alpha, so
// transparent edges of the images let the map show through.
NiAlphaProperty* MakeBlending()
{
    auto* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    return pkAlpha;
}

NiMaterialProperty* MakeMaterial(const NiColor& kColor)
{
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetAmbientColor(kColor);
    pkMaterial->SetDiffuseColor(kColor);
    pkMaterial->SetAlpha(1.0f);
    return pkMaterial;
}

// The cast is unchecked: it relies on the nodes passed here having been built on
// NiScreenElementsData, as both builders in this code do. A null node gives null, which callers
// use as their test for "not built".
NiScreenElementsData* DataOf(NiScreenElements* pkNode)
{
    return pkNode ? static_cast<NiScreenElementsData*>(pkNode->GetModelData()) : nullptr;
}

// Call this last when building a node: the property state has to include the properties just
// added, and Update carries the translation and scale into the world transform. Later moves need
// only Update again.
void Finish(NiScreenElements* pkNode)
{
    pkNode->RebuildPropertyState();
    pkNode->Update(0.0f);
}

// The picture of an image control: its texture and the texture area it shows.
struct ImageArea
{
    NiTexture* pkTexture = nullptr;
    float fLeft = 0.0f, fTop = 0.0f, fWidth = 0.0f, fHeight = 0.0f;
    float fTexWidth = 1.0f, fTexHeight = 1.0f;
};

// Fills kArea from the control's first screen rectangle. Returns false and leaves kArea untouched
// when the control, its texture or its rectangles are missing. The pixel size also serves as the
// size of the texture area, so one texel covers one screen pixel.
bool GetImageArea(UIStaticImage* pkImage, ImageArea& kArea)
{
    NiScreenTexture* pkScreen = pkImage ? pkImage->GetScreenImage() : nullptr;
    NiTexturingProperty* pkTexturing = pkScreen ? pkScreen->GetTexturingProperty() : nullptr;
    NiTexturingProperty::Map* pkBase = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    if (!pkBase || !pkBase->GetTexture() || pkScreen->GetRectCount() == 0)
        return false;
    const NiScreenTexture::ScreenRect& kRect = pkScreen->GetScreenRect(0);
    kArea.pkTexture = pkBase->GetTexture();
    kArea.fLeft = kRect.m_sTexLeft;
    kArea.fTop = kRect.m_sTexTop;
    kArea.fWidth = kRect.m_sPixWidth;
    kArea.fHeight = kRect.m_sPixHeight;
    // At least 1, because BuildImagePolygon divides by these sizes.
    kArea.fTexWidth = float(std::max<std::uint32_t>(1, kArea.pkTexture->GetWidth()));
    kArea.fTexHeight = float(std::max<std::uint32_t>(1, kArea.pkTexture->GetHeight()));
    return true;
}

template <class T> T* FindAs(UIObjectBase* pkObject)
{
    return pkObject ? NiCastTo<T>(pkObject) : nullptr;
}
} // namespace

CAppRadarSystem* CAppRadarSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppRadarSystem;
    return ms_pkInstance;
}

CAppRadarSystem::CAppRadarSystem()
{
    ms_pkInstance = this;
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        m_pkAreaItem = pkRegistry->GetOrCreate("DID_RADAR_AREA", eSTRING);
        // An item of this name that holds another type is let go; SetAreaText then does nothing,
        // and the destructor does not remove the foreign item from the registry.
        if (m_pkAreaItem && !m_pkAreaItem->IsDataType(eSTRING))
            m_pkAreaItem = nullptr;
        SetAreaText(" ");
    }
}

CAppRadarSystem::~CAppRadarSystem()
{
    Release();
    m_spBackdrop = nullptr;
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer(); pkRegistry && m_pkAreaItem)
        pkRegistry->Remove(&m_pkAreaItem);
    m_pkAreaItem = nullptr;
}

void CAppRadarSystem::SetAreaText(const char* pcText)
{
    if (m_pkAreaItem)
        m_pkAreaItem->SetText(pcText ? pcText : "");
}

// Builds everything for the current map. Sizes are kept as fractions of the screen, so pixel
// counts are divided by the screen width or height. It does not clear old markers, which is why
// Release comes first on a rebuild.
void CAppRadarSystem::Create()
{
    m_fZoomStep = 0.0f;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    NiRenderTargetGroup* pkGroup = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    m_fScreenWidth = pkGroup ? float(pkGroup->GetWidth(0)) : 1024.0f;
    m_fScreenHeight = pkGroup ? float(pkGroup->GetHeight(0)) : 768.0f;
    // A zero size would make the divisions below fail, so it falls back to the same 1024 by 768
    // used when there is no renderer.
    if (m_fScreenWidth <= 0.0f || m_fScreenHeight <= 0.0f)
    {
        m_fScreenWidth = 1024.0f;
        m_fScreenHeight = 768.0f;
    }
    m_fAspect = m_fScreenWidth / m_fScreenHeight;
    // The radar's unit length is 213 pixels as a fraction of the width: 0.208 on a 1024 wide
    // screen. The insets below start from half of it, so on 1024 by 768 the right inset is (188 -
    // 106.5) / 1024 = 0.080 and the top inset (106.5 - 10) / 768 = 0.126.
    m_fRadarScale = 213.0f / m_fScreenWidth;
    m_fRightInset = 188.0f / m_fScreenWidth - m_fRadarScale / 2.0f;
    m_fTopInset = m_fAspect * m_fRadarScale / 2.0f - 10.0f / m_fScreenHeight;

    CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstancePointer();
    m_pkMapInfo = pkTable ? pkTable->GetCurrentMapInfo() : nullptr;
    SetAreaText(m_pkMapInfo ? m_pkMapInfo->GetDisplayName() : "Unknown Area");

    m_spBackdrop = nullptr;
    m_spMapSquare = nullptr;
    m_spMapTexture = nullptr;

    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_spForm = pkUI ? FindAs<UIForm>(pkUI->FindObject("UID_RADARVIEW")) : nullptr;
    if (m_spForm)
    {
        m_spForm->SetShow(true);
        // A missing child, or one of another type, gives null; the polygon or marker that needs
        // the image is then simply not built.
        auto Image = [this](const char* pcName) { return FindAs<UIStaticImage>(m_spForm->FindChildByUID(pcName)); };
        m_spArrowImage = Image("UID_IMAGE_ARROW");
        m_spConeImage = Image("UID_IMAGE_CAMERA");
        m_apkMarkerImage[eRadarTarget] = Image("UID_IMAGE_TARGET");
        m_apkMarkerImage[eRadarParty] = Image("UID_IMAGE_PARTY");
        m_apkMarkerImage[eRadarNpc] = Image("UID_IMAGE_NPC");
        m_apkMarkerImage[eRadarMonster] = Image("UID_IMAGE_MONSTER");
        m_apkMarkerImage[eRadarCharacter] = Image("UID_IMAGE_CHAR");
        // Pets have a slot of their own but share the monster picture; the slot still matters,
        // because ChangeTarget decides by slot.
        m_apkMarkerImage[eRadarPet] = Image("UID_IMAGE_MONSTER");
        m_spExpandButton = FindAs<UIButton>(pkUI->FindObject("UID_RADAR_EXPANSION_BT"));
        m_spReduceButton = FindAs<UIButton>(pkUI->FindObject("UID_RADAR_REDUCE_BT"));
    }

    BuildMapSquares();
    float fHalf = 0.0f, fHeight = 0.0f;
    if ((m_spCone = BuildImagePolygon(m_spConeImage, false, &fHalf, &fHeight)))
    {
        // The origin is the middle of the bottom edge, so the cone swings around the player's
        // point. Corners run top left, bottom left, bottom right, top right; TurnCorners writes
        // them to vertices 0 to 3 without touching the texture coordinates, so another order would
        // twist the picture.
        const float afCone[4][2] = {{-fHalf, -fHeight}, {-fHalf, 0.0f}, {fHalf, 0.0f}, {fHalf, -fHeight}};
        std::memcpy(m_akConeCorners, afCone, sizeof afCone);
    }
    if ((m_spArrow = BuildImagePolygon(m_spArrowImage, false, &fHalf, &fHeight)))
    {
        const float fHalfHeight = fHeight / 2.0f;
        // Same corner order as the cone, but the origin is the middle of the picture, so the arrow
        // turns on the spot.
        const float afArrow[4][2] = {
            {-fHalf, -fHalfHeight}, {-fHalf, fHalfHeight}, {fHalf, fHalfHeight}, {fHalf, -fHalfHeight}};
        std::memcpy(m_akArrowCorners, afArrow, sizeof afArrow);
    }
    // Cone and arrow were built with their top left corner at the radar centre; these calls put
    // the turned corners in place before the first Draw.
    UpdateMapCoordinates();
    UpdateCameraCone();
    UpdateArrow();
}

// Chooses the map picture, derives the factors that turn world positions into texture coordinates,
// and builds the plain backdrop and the textured square over it. Without map information, or at a
// port stage, neither square is built, and Draw and UpdateMapCoordinates skip the null nodes.
void CAppRadarSystem::BuildMapSquares()
{
    if (!m_pkMapInfo || CAppWorldMapHooks::Get().IsPortStage())
        return;
    const std::string kMiniFolder = g_pkAppPathManager ? g_pkAppPathManager->m_szMiniMapPath : "";
    m_kMapImagePath = kMiniFolder + m_pkMapInfo->GetMiniTextureName();
    float afRect[4] = {};
    // The rectangle is left, top, width and height in world units. A zero width or height counts
    // as no rectangle, since both are divided by below.
    const bool bRect = m_pkMapInfo->GetMiniMapRect(afRect) && afRect[2] != 0.0f && afRect[3] != 0.0f;
    // A map without its picture, or whose rectangle has no area, shows the common picture and stays still.
    m_bDefaultMap = !bRect || !*m_pkMapInfo->GetMiniTextureName() || !NiEngineFile::Exists(m_kMapImagePath.c_str());
    if (m_bDefaultMap)
        m_kMapImagePath =
            std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szMiniMapCommonPath : "") + "Default_MiniMap.png";

    m_spMapTexture = new NiTexturingProperty(m_kMapImagePath.c_str());
    if (NiTexturingProperty::Map* pkBase = m_spMapTexture->GetBaseMap())
    {
        pkBase->SetFilterMode(NiTexturingProperty::FILTER_BILERP);
        // Near the border of the map the coordinates run outside 0 to 1; clamping repeats the edge
        // there instead of showing the opposite side of the map.
        pkBase->SetClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    }
    m_spMapTexture->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);

    if (bRect)
    {
        m_fInvMapWidth = 1.0f / afRect[2];
        m_fInvMapHeight = 1.0f / afRect[3];
        // Together with the inverse sizes this gives U = (x - left) / width and V = (top - y) /
        // height; V grows downwards while world y grows upwards. With left -1000, top 1000 and
        // both sizes 2000, a player at (500, 500) gets U 0.75 and V 0.25.
        m_fMapOffsetU = -afRect[0] / afRect[2];
        m_fMapOffsetV = afRect[1] / afRect[3];
    }
    m_fZoomStep = 0.0f;
    m_fZoom = m_pkMapInfo->GetMiniMapZoom()[0];

    for (int i = 0; i < 4; ++i)
    {
        // The corners lie at 45, 135, 225 and 315 degrees on a circle of radius 0.5, so each
        // offset is 0.354 and the side 0.707. Scaled by 213 pixels, the square is about 151 pixels
        // wide.
        const float fAngle = i * 2.0f * PI / 4.0f + PI / 4.0f;
        for (auto& akOffsets : m_akSquareOffsets)
        {
            akOffsets[i][0] = 0.5f * std::cos(fAngle);
            akOffsets[i][1] = -0.5f * std::sin(fAngle);
        }
    }
    m_bSquareOffsets = true;
    const NiVector3 kCentre(GetCentreX(), GetCentreY(), 0.0f);
    for (int iSquare = 0; iSquare < 2; ++iSquare)
    {
        auto* pkData = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
        NiScreenElements* pkNode = new NiScreenElements(pkData);
        const int iPolygon = pkData->Insert(4);
        for (int i = 0; i < 4; ++i)
        {
            const float* pfO = m_akSquareOffsets[iSquare][i];
            // Vertical positions are fractions of the height, so the aspect ratio is needed to
            // make the shape square in pixels. The texture offsets stay without it, because they
            // are measured on the map.
            pkData->SetVertex(iPolygon, i, NiVector2(pfO[0], pfO[1] * m_fAspect));
            pkData->SetTexture(iPolygon, i, 0, NiVector2(pfO[0], pfO[1]));
        }
        pkData->UpdateBound();
        pkNode->SetTranslate(kCentre);
        pkNode->SetScale(std::fabs(m_fRadarScale));
        if (iSquare == 0)
        {
            NiMaterialProperty* pkMaterial = MakeMaterial(NiColor(0.784f, 0.729f, 0.533f));
            pkMaterial->SetEmittance(NiColor(0.784f, 0.729f, 0.533f));
            pkNode->AddRenderProperty(pkMaterial);
            m_spBackdrop = pkNode;
        }
        else
        {
            pkNode->AddRenderProperty(m_spMapTexture);
            pkNode->AddRenderProperty(MakeMaterial(NiColor(1.0f, 1.0f, 1.0f)));
            m_spMapSquare = pkNode;
        }
        pkNode->AddRenderProperty(MakeBlending());
        Finish(pkNode);
    }
}

// Builds a textured rectangle of the control's own pixel size at the radar centre, or returns null
// when the control has no picture. Centred ones are for markers, which are moved by their node;
// the others get their corners from TurnCorners. The two outputs are written only on success and
// hold half the width and the full height as screen fractions.
NiScreenElements* CAppRadarSystem::BuildImagePolygon(UIStaticImage* pkImage, bool bCentred, float* pfHalfWidth,
                                                     float* pfHeight) const
{
    ImageArea kArea;
    if (!GetImageArea(pkImage, kArea))
        return nullptr;
    const float fW = kArea.fWidth / m_fScreenWidth;
    const float fH = kArea.fHeight / m_fScreenHeight;
    auto* pkData = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    auto* pkNode = new NiScreenElements(pkData);
    const int iPolygon = pkData->Insert(4);
    if (bCentred)
        pkData->SetRectangle(iPolygon, -fW / 2.0f, -fH / 2.0f, fW, fH);
    else
        pkData->SetRectangle(iPolygon, 0.0f, 0.0f, fW, fH);
    // Texels become fractions of the texture: a 16 wide picture at column 32 of a 256 wide texture
    // spans 32 / 256 = 0.125 to 48 / 256 = 0.1875.
    pkData->SetTextureRect(iPolygon, 0, kArea.fLeft / kArea.fTexWidth, kArea.fTop / kArea.fTexHeight,
                           (kArea.fLeft + kArea.fWidth) / kArea.fTexWidth,
                           (kArea.fTop + kArea.fHeight) / kArea.fTexHeight);
    pkData->UpdateBound();
    auto* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(kArea.pkTexture, 0));
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    pkNode->AddRenderProperty(pkTexturing);
    pkNode->AddRenderProperty(MakeMaterial(NiColor(1.0f, 1.0f, 1.0f)));
    pkNode->AddRenderProperty(MakeBlending());
    pkNode->SetTranslate(NiVector3(GetCentreX(), GetCentreY(), 0.0f));
    Finish(pkNode);
    if (pfHalfWidth)
        *pfHalfWidth = fW / 2.0f;
    if (pfHeight)
        *pfHeight = fH;
    return pkNode;
}

// Turns the stored, unturned corners and writes the result to the vertices, so rounding errors do
// not build up from frame to frame. A positive angle turns counterclockwise on the screen: at 90
// degrees a corner straight above the origin moves to its left.
void CAppRadarSystem::TurnCorners(NiScreenElements* pkNode, const float (*pafCorners)[2], float fAngle) const
{
    NiScreenElementsData* pkData = DataOf(pkNode);
    if (!pkData)
        return;
    const float fCos = std::cos(fAngle);
    const float fSin = std::sin(fAngle);
    for (int i = 0; i < 4; ++i)
    {
        const float fX = pafCorners[i][0];
        const float fY = pafCorners[i][1];
        pkData->SetVertex(0, i, NiVector2(fX * fCos + fY * fSin, m_fAspect * (fY * fCos - fX * fSin)));
    }
    pkData->UpdateBound();
}

// Keeps the square where it is and slides the picture beneath it, so the player stays in the
// middle. The corner offsets are multiplied by the zoom: at 0.25 the square covers 0.707 * 0.25 =
// 0.177 of the texture, or 354 units of a map 2000 wide. A smaller zoom value therefore enlarges
// the map.
void CAppRadarSystem::UpdateMapCoordinates()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    NiScreenElementsData* pkData = DataOf(m_spMapSquare);
    if (!pkData || !pkAvatar || !pkAvatar->GetNode())
        return;
    const NiVector3& kAt = pkAvatar->GetNode()->GetTranslate();
    const float fU = kAt.x * m_fInvMapWidth + m_fMapOffsetU;
    const float fV = -kAt.y * m_fInvMapHeight + m_fMapOffsetV;
    for (int i = 0; i < 4; ++i)
        pkData->SetTexture(
            0, i, 0, NiVector2(fU + m_akSquareOffsets[1][i][0] * m_fZoom, fV + m_akSquareOffsets[1][i][1] * m_fZoom));
}

void CAppRadarSystem::UpdateArrow()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!m_spArrow || !pkAvatar || !pkAvatar->GetNode())
        return;
    float fAngle = 0.0f, fX = 0.0f, fY = 0.0f, fZ = 1.0f;
    pkAvatar->GetNode()->GetRotate().ExtractAngleAndAxis(fAngle, fX, fY, fZ);
    // Multiplying by the axis's z gives the angle its sign, as the same turn may come back with
    // the axis pointing up or down. An avatar without rotation gives PI, the picture turned half
    // round.
    TurnCorners(m_spArrow, m_akArrowCorners, PI - fZ * fAngle);
}

void CAppRadarSystem::UpdateCameraCone()
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    if (!m_spCone || !pkCamera)
        return;
    const NiVector3 kDirection = pkCamera->GetWorldDirection();
    const float fYaw = -std::atan2(kDirection.y, kDirection.x);
    // This equals atan2(y, x) - PI / 2: a camera looking along +y gives 0 and the cone points up,
    // one looking along +x gives -PI / 2 and it points right, matching the directions of the map.
    TurnCorners(m_spCone, m_akConeCorners, -(PI / 2.0f + fYaw));
}

// Adds a node to the drawn list, reusing a slot that DetachNode emptied before growing the list.
// Nodes already listed are ignored, which UpdateMarkers relies on: without a player a marker
// counts as not shown although its node is still listed.
void CAppRadarSystem::AttachNode(NiScreenElements* pkNode)
{
    if (!pkNode || std::find(m_kMarkerNodes.begin(), m_kMarkerNodes.end(), pkNode) != m_kMarkerNodes.end())
        return;
    for (auto& spSlot : m_kMarkerNodes)
    {
        if (!spSlot)
        {
            spSlot = pkNode;
            return;
        }
    }
    m_kMarkerNodes.emplace_back(pkNode);
}

// Empties the slot rather than erasing it, so the list keeps its length and Draw has to skip null
// entries.
void CAppRadarSystem::DetachNode(NiScreenElements* pkNode)
{
    for (auto& spSlot : m_kMarkerNodes)
        if (pkNode && spSlot == pkNode)
            spSlot = nullptr;
}

bool CAppRadarSystem::PlaceMarker(std::uint32_t uiObjectID, NiScreenElements* pkNode)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    const NiNode* pkPlayer = pkAvatar ? pkAvatar->GetNode() : nullptr;
    return PlaceMarkerFrom(uiObjectID, pkNode, pkPlayer ? &pkPlayer->GetTranslate() : nullptr);
}

// Moves a node to its object's place relative to the player and returns whether it is in reach. A
// vanished object or one too far away also takes the node off the drawn list; without a player
// position the node is left as it was. Putting a node back on the list is up to the caller.
bool CAppRadarSystem::PlaceMarkerFrom(std::uint32_t uiObjectID, NiScreenElements* pkNode, const NiVector3* pkPlayer)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    const NiNode* pkObjectNode = pkObject ? pkObject->GetNode() : nullptr;
    if (!pkObjectNode)
    {
        DetachNode(pkNode);
        return false;
    }
    if (!pkPlayer)
        return false;
    const NiVector3& kObject = pkObjectNode->GetTranslate();
    // World distance becomes a share of the map, then of the radar. On a map 2000 wide with zoom
    // 0.25, an object 100 units to the east is 0.05 of the map, 0.2 of the radar unit and so 0.2 *
    // 213, about 43 pixels, right of the centre.
    const float fPerZoom = m_fRadarScale / m_fZoom;
    const float fDX = (kObject.x - pkPlayer->x) * m_fInvMapWidth * fPerZoom;
    const float fDY = (pkPlayer->y - kObject.y) * m_fInvMapHeight * fPerZoom;
    if (std::sqrt(fDX * fDX + fDY * fDY) > MARKER_REACH * m_fRadarScale)
    {
        DetachNode(pkNode);
        return false;
    }
    pkNode->SetTranslate(NiVector3(GetCentreX() + fDX, GetCentreY() + fDY, 0.0f));
    pkNode->Update(0.0f);
    return true;
}

// Places the markers for this frame and records which are shown. Entries are not removed here,
// even when their object is gone; that takes RemoveObject. The map therefore does not change
// during the walk, and its pointers are not null, since AddObject stores only finished markers.
void CAppRadarSystem::UpdateMarkers()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    const NiNode* pkPlayerNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    const NiVector3* pkPlayer = pkPlayerNode ? &pkPlayerNode->GetTranslate() : nullptr;
    MarkerMap::Pos kPos = m_kMarkers.GetFirstPos();
    while (kPos)
    {
        std::uint32_t uiID = 0;
        RadarMarker* pkMarker = nullptr;
        m_kMarkers.GetNext(kPos, uiID, pkMarker);
        const bool bShown = PlaceMarkerFrom(uiID, pkMarker->m_spMarker, pkPlayer);
        if (bShown)
        {
            // Back into the drawn list when it comes into reach again; a marker is listed at most once.
            if (!pkMarker->m_bShown)
                AttachNode(pkMarker->m_spMarker);
            const NiVector3& kAt = pkMarker->m_spMarker->GetTranslate();
            const std::int16_t sWidth = pkMarker->m_kHitRect.GetWidth();
            const std::int16_t sHeight = pkMarker->m_kHitRect.GetHeight();
            // The hit rectangle follows the marker in whole pixels and keeps the size AddObject
            // gave it. At x 0.9 on a 1024 wide screen, a 16 wide marker starts at 921.6 - 8, cut
            // to 913.
            pkMarker->m_kHitRect.Set(static_cast<std::int16_t>(kAt.x * m_fScreenWidth - sWidth / 2.0f),
                                     static_cast<std::int16_t>(kAt.y * m_fScreenHeight - sHeight / 2.0f), sWidth,
                                     sHeight);
        }
        pkMarker->m_bShown = bShown ? 1 : 0;
        if (pkMarker->m_bTarget && pkMarker->m_spTargetRing)
            PlaceMarkerFrom(uiID, pkMarker->m_spTargetRing, pkPlayer);
    }
}

void CAppRadarSystem::Update(float)
{
    if (!m_bDefaultMap)
    {
        UpdateMapCoordinates();
        UpdateMarkers();
    }
    UpdateCameraCone();
    UpdateArrow();
    const CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // The picture for unknown maps has no markers, and a party ID of -1 means there is no party.
    if (m_bDefaultMap || kHooks.GetPartyID() == -1 || !pkRegistry)
        return;
    std::vector<std::uint32_t> kMembers;
    kHooks.GetPartyMembers(kMembers);
    for (std::uint32_t uiID : kMembers)
    {
        RadarMarker* pkMarker = nullptr;
        if (m_kMarkers.GetAt(uiID, pkMarker))
            continue;
        // Members are looked up on each update, so one whose object appears later gets its marker
        // then. A member who already has a marker keeps it with its old image slot.
        if (CAppObjectBase* pkObject = pkRegistry->GetObject(uiID))
            AddObject(pkObject, true, false);
    }
}

// Gives an object a marker if it has none, with the image chosen by object type, and adds a ring
// when it is the target. For an object already marked, only the ring is considered. Types outside
// the cases below keep slot 1 for party members and 0 for others.
void CAppRadarSystem::AddObject(CAppObjectBase* pkObject, bool bParty, bool bTarget)
{
    if (!pkObject || m_bDefaultMap)
        return;
    std::uint32_t uiSlot = bParty ? 1 : 0;
    switch (pkObject->GetObjectTableType())
    {
    case 0:
        uiSlot = bParty ? eRadarParty : eRadarCharacter;
        break;
    case 1:
        uiSlot = eRadarMonster;
        break;
    case 3:
        uiSlot = eRadarPet;
        break;
    case 2:
    case 4:
    case 5:
    case 8:
    case 9:
        uiSlot = eRadarNpc;
        break;
    default:
        break;
    }
    UIStaticImage* pkImage = m_apkMarkerImage[uiSlot];
    if (!pkImage)
        return;
    const std::uint32_t uiID = pkObject->GetObjectID();
    RadarMarker* pkMarker = nullptr;
    if (!m_kMarkers.GetAt(uiID, pkMarker))
    {
        ImageArea kArea;
        // The result is not tested here, because BuildImagePolygon makes the same test and the
        // marker is deleted when that fails.
        GetImageArea(pkImage, kArea);
        pkMarker = new RadarMarker;
        pkMarker->m_uiImageSlot = uiSlot;
        pkMarker->m_kHitRect.Set(0, 0, static_cast<std::int16_t>(kArea.fWidth),
                                 static_cast<std::int16_t>(kArea.fHeight));
        pkMarker->m_spMarker = BuildImagePolygon(pkImage, true, nullptr, nullptr);
        if (!pkMarker->m_spMarker)
        {
            delete pkMarker;
            return;
        }
        m_kMarkers.SetAt(uiID, pkMarker);
        // Attach before placing: PlaceMarker takes the node off the list again when the object is
        // out of reach, and in the other order a distant marker would stay listed.
        AttachNode(pkMarker->m_spMarker);
        PlaceMarker(uiID, pkMarker->m_spMarker);
    }
    if (bTarget)
        AddTargetRing(uiID);
}

// Gives a marked object a new target ring. The marker has to be in m_kMarkers already, so
// AddObject stores it before calling this.
void CAppRadarSystem::AddTargetRing(std::uint32_t uiObjectID)
{
    RadarMarker* pkMarker = nullptr;
    if (uiObjectID == NO_OBJECT || m_bDefaultMap || !m_kMarkers.GetAt(uiObjectID, pkMarker) ||
        !m_apkMarkerImage[eRadarTarget])
        return;
    // The old ring has to leave the drawn list before its pointer is replaced, otherwise the list
    // would go on drawing it.
    if (pkMarker->m_spTargetRing)
        DetachNode(pkMarker->m_spTargetRing);
    pkMarker->m_spTargetRing = BuildImagePolygon(m_apkMarkerImage[eRadarTarget], true, nullptr, nullptr);
    if (!pkMarker->m_spTargetRing)
        return;
    pkMarker->m_bTarget = 1;
    AttachNode(pkMarker->m_spTargetRing);
    PlaceMarker(uiObjectID, pkMarker->m_spTargetRing);
}

void CAppRadarSystem::RemoveObject(std::uint32_t uiObjectID)
{
    RadarMarker* pkMarker = nullptr;
    if (m_bDefaultMap || uiObjectID == NO_OBJECT || !m_kMarkers.GetAt(uiObjectID, pkMarker))
        return;
    // Both nodes are reached through the marker, so they are detached before it is deleted; the
    // list would otherwise keep drawing them.
    DetachNode(pkMarker->m_spMarker);
    DetachNode(pkMarker->m_spTargetRing);
    delete pkMarker;
    m_kMarkers.RemoveAt(uiObjectID);
}

// Starts or ends the targeting of an object. Pets, monsters and characters outside the party lose
// their whole marker when targeting ends, while party and NPC markers lose only the ring. A new
// target without a marker first clears the markers of those three kinds, then gets its own marker
// and ring.
void CAppRadarSystem::ChangeTarget(std::uint32_t uiObjectID, bool bTarget)
{
    if (uiObjectID == NO_OBJECT || m_bDefaultMap)
        return;
    RadarMarker* pkMarker = nullptr;
    if (m_kMarkers.GetAt(uiObjectID, pkMarker))
    {
        pkMarker->m_bTarget = bTarget ? 1 : 0;
        if (!bTarget)
        {
            const std::uint32_t uiSlot = pkMarker->m_uiImageSlot;
            if (uiSlot == eRadarPet || uiSlot == eRadarMonster || uiSlot == eRadarCharacter)
            {
                RemoveObject(uiObjectID);
                return;
            }
            DetachNode(pkMarker->m_spTargetRing);
            pkMarker->m_spTargetRing = nullptr;
        }
        else if (!pkMarker->m_spTargetRing)
            AddTargetRing(uiObjectID);
        return;
    }
    if (!bTarget)
        return;
    // IDs are collected first and removed afterwards, because RemoveObject changes the map that is
    // being walked.
    std::vector<std::uint32_t> kDrop;
    MarkerMap::Pos kPos = m_kMarkers.GetFirstPos();
    while (kPos)
    {
        std::uint32_t uiID = 0;
        RadarMarker* pkOther = nullptr;
        m_kMarkers.GetNext(kPos, uiID, pkOther);
        if (pkOther->m_uiImageSlot == eRadarPet || pkOther->m_uiImageSlot == eRadarMonster ||
            pkOther->m_uiImageSlot == eRadarCharacter)
            kDrop.push_back(uiID);
    }
    for (std::uint32_t uiID : kDrop)
        RemoveObject(uiID);
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr)
        AddObject(pkObject, CAppWorldMapHooks::Get().IsPartyMember(uiObjectID), true);
}

// Moves through the three zoom values of the map; the step is clamped, so from step 1 a change of
// 5 ends at 2. The step is stored only when the zoom value really changes. A change of 0 just
// refreshes the buttons.
void CAppRadarSystem::Zoom(std::int32_t iStep)
{
    if (m_bDefaultMap)
        return;
    const float fStep = std::clamp(m_fZoomStep + float(iStep), 0.0f, 2.0f);
    const float* pfZoom = m_pkMapInfo ? m_pkMapInfo->GetMiniMapZoom() : nullptr;
    if (pfZoom && pfZoom[int(fStep)] != m_fZoom)
    {
        m_fZoom = pfZoom[int(fStep)];
        m_fZoomStep = fStep;
    }
    // At either end the button that would go further is locked; the middle step unlocks both, so
    // moving one step at a time frees the button locked before.
    switch (int(m_fZoomStep))
    {
    case 0:
        if (m_spReduceButton)
        {
            m_spReduceButton->Lock();
            m_spReduceButton->SetState(1);
        }
        break;
    case 2:
        if (m_spExpandButton)
        {
            m_spExpandButton->Lock();
            m_spExpandButton->SetState(1);
        }
        break;
    default:
        for (UIButton* pkButton : {m_spReduceButton.Get(), m_spExpandButton.Get()})
        {
            if (pkButton)
            {
                pkButton->Unlock();
                pkButton->SetState(0);
            }
        }
        break;
    }
}

// Paints from back to front: backdrop, map, markers, cone, arrow. Later pieces cover earlier ones,
// so the player's arrow stays on top.
void CAppRadarSystem::Draw(NiRenderer* pkRenderer)
{
    if (!pkRenderer)
        return;
    if (m_spBackdrop)
        m_spBackdrop->DrawNow(pkRenderer);
    if (m_spMapSquare)
        m_spMapSquare->DrawNow(pkRenderer);
    if (!m_bDefaultMap)
        for (const auto& spNode : m_kMarkerNodes)
            if (spNode)
                spNode->DrawNow(pkRenderer);
    if (m_spCone)
        m_spCone->DrawNow(pkRenderer);
    if (m_spArrow)
        m_spArrow->DrawNow(pkRenderer);
}

// Offers tooltips for the radar form and its markers. The result is true only for a mouse move
// over a shown marker; the form's tooltip is set for other messages too, and the result stays
// false.
bool CAppRadarSystem::OnWindowMessage(HWND hWnd, UINT uiMessage, WPARAM, LPARAM lParam)
{
    RECT kWindow = {};
    if (hWnd)
        GetWindowRect(hWnd, &kWindow);
    // The casts keep the sign of the 16-bit halves, so 0xFFF6 is read as -10 and not as 65526.
    const std::int32_t iX = std::int16_t(lParam & 0xFFFF) - kWindow.left;
    const std::int32_t iY = std::int16_t((lParam >> 16) & 0xFFFF) - kWindow.top;
    if (m_spForm && m_spForm->IsInside(std::int16_t(iX), std::int16_t(iY)))
    {
        const std::int32_t iE = CAppWorldMapHooks::Get().IsWindowed() ? GetSystemMetrics(SM_CYSIZE) + 3 : 0;
        const std::int32_t iWs = std::int32_t(m_fScreenWidth);
        // Two corners of the form do not count as radar. On a 1024 wide screen without a window
        // frame these are x up to 887 with y from 148, and x from 988 with y up to 47; in a window
        // both y limits move down by iE.
        const bool bOutside = (iX <= iWs - 137 && iY >= iE + 148) || (iX >= iWs - 36 && iY <= iE + 47);
        if (!bOutside)
            UITooltipManager::GetInstance()->SetTarget(m_spForm);
    }
    if (uiMessage != WM_MOUSEMOVE)
        return false;
    MarkerMap::Pos kPos = m_kMarkers.GetFirstPos();
    while (kPos)
    {
        std::uint32_t uiID = 0;
        RadarMarker* pkMarker = nullptr;
        m_kMarkers.GetNext(kPos, uiID, pkMarker);
        if (!pkMarker->m_bShown || !pkMarker->m_kHitRect.Contains(std::int16_t(iX), std::int16_t(iY)))
            continue;
        CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
        if (CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiID) : nullptr)
            UITooltipManager::GetInstance()->SetText(pkObject->GetName().c_str());
        // The first marker hit in map order ends the search, even when its object is no longer
        // registered and no text was set.
        return true;
    }
    return false;
}

// The marker stays owned by m_kMarkers; the pointer is good only until RemoveObject or
// DestroyMarkers deletes it.
const CAppRadarSystem::RadarMarker* CAppRadarSystem::GetMarker(std::uint32_t uiObjectID) const
{
    RadarMarker* pkMarker = nullptr;
    return m_kMarkers.GetAt(uiObjectID, pkMarker) ? pkMarker : nullptr;
}

// The map holds plain pointers, so the markers are deleted before the entries are dropped. The
// drawn list is not touched; Release clears it right afterwards.
void CAppRadarSystem::DestroyMarkers()
{
    MarkerMap::Pos kPos = m_kMarkers.GetFirstPos();
    while (kPos)
    {
        std::uint32_t uiID = 0;
        RadarMarker* pkMarker = nullptr;
        m_kMarkers.GetNext(kPos, uiID, pkMarker);
        delete pkMarker;
    }
    m_kMarkers.RemoveAll();
}

void CAppRadarSystem::Release()
{
    // The form has to be hidden while its pointer is still held; it is dropped further down.
    if (m_spForm)
        m_spForm->SetShow(false);
    DestroyMarkers();
    m_kMarkerNodes.clear();
    m_spMapTexture = nullptr;
    m_spMapSquare = nullptr;
    m_bSquareOffsets = false;
    m_spArrow = nullptr;
    m_spCone = nullptr;
    m_spArrowImage = nullptr;
    m_spConeImage = nullptr;
    for (auto& spImage : m_apkMarkerImage)
        spImage = nullptr;
    m_spExpandButton = nullptr;
    m_spReduceButton = nullptr;
    m_spForm = nullptr;
    m_pkMapInfo = nullptr;
}

// Rebuilds the radar from the current map information, screen size and controls. Markers are lost
// and have to be added again; Update does that for party members.
void CAppRadarSystem::Reset()
{
    Release();
    Create();
}
