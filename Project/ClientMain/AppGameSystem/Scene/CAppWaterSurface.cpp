/*
 * Turns a map's water node into a surface with a level, two sine waves, a visibility test and a
 * draw step. Its tuning lives in a process-wide array of data items, one slot for each row of a
 * constant table. A settings load writes the items, the items notify one shared observer, and the
 * observer copies their values into shader constants and into the surface it currently points at.
 * While the type item is 5 the observer does nothing. In a frame, Update has to run before Render,
 * since Render hides the node again when done.
 */
#include "CAppWaterSurface.h"

#include "AppIniUtil.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppMapInfo.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "CAppWaterManager.h"
#include "NiBoxVolume.h"
#include "NiCamera.h"
#include "NiFloatExtraData.h"
#include "NiFrustumPlaneSet.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiNode.h"
#include "NiRenderer.h"
#include "NiShaderRegistry.h"
#include "NiUtilFunc.h"

#include <cmath>
#include <string>

namespace
{
// Developer steps below are float bits in the item's range block.
struct OceanItemDef
{
    const char* m_pcName;
    nsDataType m_eType;
    // Number items use the first default, points the first two and colours all three; m_apcKeys is
    // filled to the same count.
    float m_afDefault[3];
    float m_fMin, m_fMax, m_fStep;
    const char* m_apcKeys[3];
    const char* m_pcLabel;
};

// Rows are looked up by CAppOceanItem number, so their order must match that enum. Colour rows
// leave the range at 0 because CreateItems sets no limits for them, and their defaults are 0-1
// although the settings file uses 0-255.
constexpr OceanItemDef OCEAN_ITEMS[OCEAN_ITEM_COUNT] = {
    {"DID_OCEAN_TYPE", eUINT, {5.0f}, 0.0f, 5.0f, 1.0f, {"SHADER_TYPE"}, "Ocean Shader Type"},
    {"DID_OCEAN_WAVEFREQ", eFLOAT, {0.002f}, 0.0f, 0.01f, 0.000001f, {"FREQ"}, "Frequency"},
    {"DID_OCEAN_WAVEAMP", eFLOAT, {100.0f}, 0.0f, 500.0f, 1.0f, {"AMP"}, "Amplitude"},
    {"DID_OCEAN_WAVE0PHASE", eFLOAT, {0.5f}, 0.0f, 2.0f, 0.1f, {"WAVE0_PHASE"}, "Wave0 Phase"},
    {"DID_OCEAN_WAVE1PHASE", eFLOAT, {1.3f}, 0.0f, 2.0f, 0.1f, {"WAVE1_PHASE"}, "Wave1 Phase"},
    {"DID_OCEAN_WAVE0DIR",
     eNIPOINT2,
     {-1.0f, 0.0f},
     -1.0f,
     1.0f,
     0.01f,
     {"WAVE0_XDIR", "WAVE0_YDIR"},
     "Wave0 Direction"},
    {"DID_OCEAN_WAVE1DIR",
     eNIPOINT2,
     {-0.7f, 0.7f},
     -1.0f,
     1.0f,
     0.01f,
     {"WAVE1_XDIR", "WAVE1_YDIR"},
     "Wave1 Direction"},
    {"DID_OCEAN_BASEMAPSCALE", eFLOAT, {3.0f}, 1.0f, 20.0f, 0.01f, {"BASEMAP_REPEAT"}, "BaseMap Repeat"},
    {"DID_OCEAN_BUMPMAPSCALE", eFLOAT, {3.0f}, 1.0f, 20.0f, 0.01f, {"BUMPMAP_REPEAT"}, "BumpMap Repeat"},
    {"DID_OCEAN_BASEMAPSPEED",
     eNIPOINT2,
     {-0.05f, 0.0f},
     -1.0f,
     1.0f,
     0.1f,
     {"BASEMAP_XSPEED", "BASEMAP_YSPEED"},
     "BaseMap Speed"},
    {"DID_OCEAN_BUMPMAPSPEED",
     eNIPOINT2,
     {-0.05f, 0.0f},
     -1.0f,
     1.0f,
     0.1f,
     {"BUMPMAP_XSPEED", "BUMPMAP_YSPEED"},
     "BumpMap Speed"},
    {"DID_OCEAN_BUMPAMOUNT", eFLOAT, {0.35f}, 0.0f, 1.0f, 0.01f, {"BUMP_AMOUNT"}, "Bump Amount"},
    {"DID_OCEAN_SUNLIGHTAMOUNT", eFLOAT, {5.0f}, 0.0f, 50.0f, 0.1f, {"SUN_AMOUNT"}, "SunLight Amount"},
    {"DID_OCEAN_REFRACTAMOUNT",
     eNICOLOR,
     {0.3f, 0.5f, 0.7f},
     0.0f,
     0.0f,
     0.0f,
     {"REFRACT_COLOR_R", "REFRACT_COLOR_G", "REFRACT_COLOR_B"},
     "Refraction Amount"},
    {"DID_OCEAN_PERTURBAMOUNT", eFLOAT, {0.1f}, 0.0f, 0.3f, 0.01f, {"PERTURB_AMOUNT"}, "Perturb Amount"},
    {"DID_OCEAN_REFLETDIST", eFLOAT, {30000.0f}, 0.0f, 60000.0f, 100.0f, {"REFLECT_DIST"}, "Reflect Distance"},
    {"DID_OCEAN_BLENDINGDIST", eFLOAT, {20000.0f}, 0.0f, 60000.0f, 100.0f, {"BLEND_START_DIST"}, "Blending Distance"},
    {"DID_OCEAN_FRESNELPOWER", eFLOAT, {3.2f}, 0.0f, 10.0f, 0.1f, {"PRESNEL_POWER"}, "FresnelPower"},
    {"DID_OCEAN_FRESNELBIAS", eFLOAT, {0.2f}, 0.0f, 1.0f, 0.01f, {"PRESNEL_BIAS"}, "FresnelBias"},
    {"DID_OCEAN_FOGDEPTH", eFLOAT, {1600.0f}, 0.0f, 3000.0f, 10.0f, {"FOG_DEPTH"}, "Fog Depth"},
    {"DID_OCEAN_FOGCOLOR",
     eNICOLOR,
     {0.125f, 0.25f, 0.33f},
     0.0f,
     0.0f,
     0.0f,
     {"FOG_COLOR_R", "FOG_COLOR_G", "FOG_COLOR_B"},
     "Fog Color"},
};

constexpr const char* OCEAN_SECTION = "OCEAN_RENDERING";
constexpr const char* OCEAN_PANEL = "Ocean Rendering Option";

// Shared by every coast surface, filled by CreateItems and nulled by DestroyItems. A slot stays
// null when the registry returns no item, so readers have to check it.
CAppDataItem* s_apkItems[OCEAN_ITEM_COUNT] = {};

float FloatOf(const CAppDataItem* pkItem)
{
    // The type is checked before the downcast; a missing item or one of another type reads as 0.
    return pkItem && pkItem->IsDataType(eFLOAT) ? static_cast<const CAppFloatData*>(pkItem)->GetFloat() : 0.0f;
}

const float* Point2Of(const CAppDataItem* pkItem)
{
    // Static, so the fallback pointer is still valid after the return. In the other case the
    // caller gets a pointer into the item itself, not a copy.
    static const float s_afZero[2] = {0.0f, 0.0f};
    return pkItem && pkItem->IsDataType(eNIPOINT2) ? static_cast<const CAppPoint2Data*>(pkItem)->m_afValue : s_afZero;
}

NiColor ColorOf(const CAppDataItem* pkItem)
{
    return pkItem && pkItem->IsDataType(eNICOLOR) ? static_cast<const CAppColorData*>(pkItem)->m_kValue
                                                  : NiColor(0.0f, 0.0f, 0.0f);
}

void SetFloatConstant(const char* pcName, float fValue)
{
    CAppWaterSurface::SetShaderConstant(pcName, &fValue, sizeof(fValue));
}

// The camera manager's current camera's six world planes; false without a camera.
bool GetCameraPlanes(NiFrustumPlaneSet& kPlanes)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    if (!pkCamera)
        return false;
    kPlanes.Set(pkCamera->GetViewFrustum(), pkCamera->GetWorldTransform());
    return true;
}

bool SphereOutside(const NiPlane3& kPlane, const NiBoundSphere& kBound)
{
    // Positive distances are on the inner side. With a radius of 50, a centre at -50 counts as
    // outside and one at -49 does not.
    return kPlane.Distance(kBound.m_kCenter) <= -kBound.m_fRadius;
}

bool BoxOutside(const NiPlane3& kPlane, const CAppWaterSurface::Box& kBox)
{
    // A cheap way out: the centre is the average of the corners, so if it is on the inner side at
    // least one corner is too. Otherwise the box is outside when none of the eight corners has a
    // positive distance.
    if (kPlane.Distance(kBox.m_kCenter) > 0.0f)
        return false;
    for (const NiVector3& kCorner : kBox.m_akCorner)
    {
        if (kPlane.Distance(kCorner) > 0.0f)
            return false;
    }
    return true;
}
} // namespace

CAppWaterSurface::CAppWaterSurface(NiNode* pkNode, const char* pcName) : m_spNode(pkNode), m_kName(pcName)
{
    // Without a node the surface keeps its default level and margin and has no boxes; Update and
    // Render then return at once.
    if (!pkNode)
        return;
    // Hidden until the first Update decides whether it can be seen.
    pkNode->SetAppCulled(true);
    // The level and the boxes come from world transforms that are not refreshed here, so the node
    // must be up to date before construction. Both are taken once and do not follow a node that is
    // moved later.
    m_fLevel = pkNode->GetWorldTranslate().z;
    m_fMargin = GetWaveAmplitude(pkNode, m_fMargin) * 1.5f + 10.0f;
    BuildBoxes(pkNode);
    pkNode->RebuildPropertyState();
    pkNode->RebuildEffectState();
    SetFloatConstant("g_fCoastHeight", m_fLevel + 10.0f);
}

CAppWaterSurface::~CAppWaterSurface()
{
    // The observer outlives single surfaces, and may already be gone if DestroyItems ran first. It
    // is cleared only if it still points here, so destroying an older surface does not cut off a
    // newer one.
    CAppOceanObserver* pkObserver = CAppCoastWater::GetObserver();
    if (pkObserver && pkObserver->GetSurface() == this)
        pkObserver->SetSurface(nullptr);
}

void CAppWaterSurface::SetShaderConstant(const char* pcName, const void* pvData, uint32_t uiSize)
{
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString(pcName), uiSize, pvData);
}

float CAppWaterSurface::GetWaveAmplitude(NiAVObject* pkNode, float fDefault)
{
    NiAVObject* pkObject = pkNode;
    // Follows the first child down until something that is not a node is reached; siblings are not
    // searched.
    while (NiNode* pkAsNode = NiCastTo<NiNode>(pkObject))
        pkObject = pkAsNode->GetAt(0);
    if (!NiCastTo<NiGeometry>(pkObject))
        return fDefault;
    auto* pkExtra = NiCastTo<NiFloatExtraData>(pkObject->FindExtraData(NiInternedString("fWaveAmp")));
    return pkExtra ? pkExtra->GetValue() : fDefault;
}

// Walks the tree depth first and appends one world-space box for each geometry that has vertices.
// Update reads box i together with direct child i, so the order of appending matters.
void CAppWaterSurface::BuildBoxes(NiAVObject* pkObject)
{
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            BuildBoxes(pkNode->GetAt(i));
        return;
    }
    NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkObject);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    if (!pkData || !pkData->GetVertices() || pkData->GetVertexCount() == 0)
        return;
    const NiSpatialTransform& kWorld = pkGeometry->GetWorldTransform();
    std::vector<NiVector3> kPoints(pkData->GetVertexCount());
    // Model vertices go to world space by rotation, then scale, then translation, because the
    // frustum planes they are tested against are in world space.
    for (uint16_t i = 0; i < pkData->GetVertexCount(); i++)
        kPoints[i] = kWorld.m_kRotate * pkData->GetVertices()[i] * kWorld.m_fScale + kWorld.m_kTranslate;
    NiBoxVolume kVolume;
    kVolume.FitPoints(pkData->GetVertexCount(), kPoints.data());
    const NiOrientedBox& kFit = kVolume.GetBox();
    Box kBox;
    for (int i = 0; i < 8; i++)
    {
        kBox.m_akCorner[i] = kFit.m_kCenter;
        // Bits 0 to 2 of i pick the sign along axes 0 to 2. Corner 5 is binary 101, so it is
        // centre + axis 0 - axis 1 + axis 2, each times its extent.
        for (int a = 0; a < 3; a++)
            kBox.m_akCorner[i] += kFit.m_akAxis[a] * (((i >> a) & 1) ? kFit.m_afExtent[a] : -kFit.m_afExtent[a]);
    }
    kBox.m_kCenter = kFit.m_kCenter;
    m_kBoxes.push_back(kBox);
}

void CAppWaterSurface::Update(float fTime, float fDelta)
{
    (void)fDelta;
    if (!m_spNode)
        return;
    // Brings the world bounds up to date before they are tested below.
    m_spNode->Update(fTime);
    m_bVisible = true;
    NiFrustumPlaneSet kPlanes;
    const bool bCamera = GetCameraPlanes(kPlanes);
    // Undoes the hiding by the constructor or the last Render. Without a camera there is nothing
    // to test against, so the water stays shown.
    m_spNode->SetAppCulled(false);
    if (!bCamera)
        return;
    const unsigned int uiChildren = m_spNode->GetArrayCount();
    for (uint32_t p = 0; p < NiFrustumPlaneSet::MAX_PLANES; p++)
    {
        const NiPlane3& kPlane = kPlanes.GetPlane(p);
        // The bound of the whole node is tried first. A miss here is reported through the cull
        // flag and leaves m_bVisible true, while a miss of all children below clears m_bVisible
        // and leaves the cull flag alone.
        if (SphereOutside(kPlane, m_spNode->GetWorldBound()))
        {
            m_spNode->SetAppCulled(true);
            return;
        }
        // Counted afresh for each plane, since the children must all be outside the same one. With
        // three children, two beyond the left plane and one beyond the right, the water still
        // counts as visible.
        unsigned int uiOutside = 0;
        for (unsigned int i = 0; i < uiChildren; i++)
        {
            NiAVObject* pkChild = m_spNode->GetAt(i);
            const bool bSphere = pkChild && SphereOutside(kPlane, pkChild->GetWorldBound());
            // The box can rule out a child whose looser sphere still reaches across the plane. The
            // index check covers children that have no box.
            const bool bBox = i < m_kBoxes.size() && BoxOutside(kPlane, m_kBoxes[i]);
            if (bSphere || bBox)
                uiOutside++;
        }
        // A node without children gives 0 == 0 and so counts as not visible.
        if (uiOutside == uiChildren)
        {
            m_bVisible = false;
            return;
        }
    }
}

float CAppWaterSurface::GetHeight()
{
    // The resting level; the waves are added only by GetHeightAt.
    return m_fLevel;
}

bool CAppWaterSurface::Render(NiRenderer* pkRenderer, NiCamera* pkCamera, CAppSceneBase* pkScene)
{
    if (!m_spNode)
        return false;
    if (pkRenderer && pkCamera)
        pkRenderer->SetCameraData(pkCamera);
    // A node that the update found wholly outside a plane stays app-culled here, so nothing of it is drawn.
    if (pkScene)
        pkScene->RenderNodeBatched(pkCamera, CAppSceneBase::GROUP_WATER, m_spNode);
    // Hidden again after drawing, so the node stays out of other passes until the next Update
    // shows it. The result is true even if nothing was drawn.
    m_spNode->SetAppCulled(true);
    return true;
}

void CAppWaterSurface::SetMaterial(NiMaterial* pkMaterial)
{
    SetActiveMaterialInTree(m_spNode, pkMaterial);
}

float CAppWaterSurface::GetHeightAt(const NiVector3& kPosition, float fTime)
{
    // Example at the origin with amplitudes 100 and 50, phase speeds 0.5 and 1.3 and time 3.1416:
    // 100 * sin(1.571) = 100 and 50 * sin(4.084) = -40.5, so the water stands 59.5 above its
    // level. The wave records are zero until the observer fills them, which makes the result the
    // plain level.
    float fHeight = m_fLevel;
    for (const Wave& kWave : m_akWave)
    {
        const float fDot = kWave.m_fDirX * kPosition.x + kWave.m_fDirY * kPosition.y;
        fHeight += kWave.m_fAmplitude * std::sin(kWave.m_fFrequency * fDot + kWave.m_fPhaseSpeed * fTime);
    }
    return fHeight;
}

void CAppWaterSurface::SetFogColour(const NiColor& kColor)
{
    m_kFogColor = kColor;
    // Packed as alpha, red, green, blue with full alpha; (0.125, 0.25, 0.33) becomes 0xFF1F3F54.
    // Channels are expected in 0-1: the mask keeps a larger one out of its neighbour but wraps it,
    // so 1.5 gives 382 and is stored as 126.
    m_uiFogColor = 0xFF000000u | (static_cast<uint32_t>(kColor.r * 255.0f) & 0xFF) << 16 |
                   (static_cast<uint32_t>(kColor.g * 255.0f) & 0xFF) << 8 |
                   (static_cast<uint32_t>(kColor.b * 255.0f) & 0xFF);
}

// Rewrites the whole set from the items whichever one changed, so the arguments do not matter and
// the coast constructor can call it directly with zeros.
void CAppOceanObserver::OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra)
{
    (void)iEvent;
    (void)uiIndex;
    (void)pvExtra;
    CAppDataItem* const* ppkItem = s_apkItems;
    const auto* pkType = ppkItem[OCEAN_TYPE];
    if (!m_pkSurface || !pkType || !pkType->IsDataType(eUINT))
        return;
    const uint32_t uiType = static_cast<const CAppNumericData*>(pkType)->GetUInt();
    if (uiType == 5)
        return;
    CAppWaterManager::GetInstance()->SetQualityLevel(static_cast<int32_t>(uiType));

    const float fFreq = FloatOf(ppkItem[OCEAN_WAVEFREQ]);
    const float fAmp = FloatOf(ppkItem[OCEAN_WAVEAMP]);
    CAppWaterSurface::Wave& kWave0 = m_pkSurface->GetWave(0);
    CAppWaterSurface::Wave& kWave1 = m_pkSurface->GetWave(1);
    SetFloatConstant("g_fWaveFreq", fFreq);
    kWave0.m_fFrequency = fFreq;
    // The second wave has twice the frequency and half the amplitude of the first. Shaders receive
    // just the base values, so one that draws the same second wave has to derive it with the same
    // factors, or GetHeightAt will disagree with the picture.
    kWave1.m_fFrequency = 2.0f * fFreq;
    SetFloatConstant("g_fWaveAmp", fAmp);
    kWave0.m_fAmplitude = fAmp;
    kWave1.m_fAmplitude = fAmp * 0.5f;
    // 1.5 times the amplitude is the highest the two waves reach together (one full, one half),
    // plus 10 units of slack. An amplitude of 100 gives 160. The constructor uses the same
    // formula.
    m_pkSurface->SetMargin(fAmp * 1.5f + 10.0f);
    kWave0.m_fPhaseSpeed = FloatOf(ppkItem[OCEAN_WAVE0PHASE]);
    kWave1.m_fPhaseSpeed = FloatOf(ppkItem[OCEAN_WAVE1PHASE]);
    SetFloatConstant("g_fWave0Phase", kWave0.m_fPhaseSpeed);
    SetFloatConstant("g_fWave1Phase", kWave1.m_fPhaseSpeed);
    const float* pfDir0 = Point2Of(ppkItem[OCEAN_WAVE0DIR]);
    const float* pfDir1 = Point2Of(ppkItem[OCEAN_WAVE1DIR]);
    kWave0.m_fDirX = pfDir0[0];
    kWave0.m_fDirY = pfDir0[1];
    kWave1.m_fDirX = pfDir1[0];
    kWave1.m_fDirY = pfDir1[1];
    CAppWaterSurface::SetShaderConstant("g_vWave0Dir", pfDir0, 2 * sizeof(float));
    CAppWaterSurface::SetShaderConstant("g_vWave1Dir", pfDir1, 2 * sizeof(float));
    const float fBase = FloatOf(ppkItem[OCEAN_BASEMAPSCALE]);
    const float fBump = FloatOf(ppkItem[OCEAN_BUMPMAPSCALE]);
    // One repeat value serves both texture axes, as the constant is a pair.
    const float afBase[2] = {fBase, fBase};
    const float afBump[2] = {fBump, fBump};
    CAppWaterSurface::SetShaderConstant("g_vBaseMapScale", afBase, sizeof(afBase));
    CAppWaterSurface::SetShaderConstant("g_vBumpMapScale", afBump, sizeof(afBump));
    CAppWaterSurface::SetShaderConstant("g_vBaseMapSpeed", Point2Of(ppkItem[OCEAN_BASEMAPSPEED]), 2 * sizeof(float));
    CAppWaterSurface::SetShaderConstant("g_vBumpMapSpeed", Point2Of(ppkItem[OCEAN_BUMPMAPSPEED]), 2 * sizeof(float));
    SetFloatConstant("g_fBumpAmount", FloatOf(ppkItem[OCEAN_BUMPAMOUNT]));
    SetFloatConstant("g_fSunLightAmount", FloatOf(ppkItem[OCEAN_SUNLIGHTAMOUNT]));
    const NiColor kRefract = ColorOf(ppkItem[OCEAN_REFRACTAMOUNT]);
    const float afRefract[4] = {kRefract.r, kRefract.g, kRefract.b, 1.0f};
    CAppWaterSurface::SetShaderConstant("g_fRefractAmount", afRefract, sizeof(afRefract));
    SetFloatConstant("g_fPerturbAmount", FloatOf(ppkItem[OCEAN_PERTURBAMOUNT]));
    SetFloatConstant("g_fReflectDist", FloatOf(ppkItem[OCEAN_REFLETDIST]));
    SetFloatConstant("g_fBlendingDist", FloatOf(ppkItem[OCEAN_BLENDINGDIST]));
    SetFloatConstant("g_fFresnelPower", FloatOf(ppkItem[OCEAN_FRESNELPOWER]));
    SetFloatConstant("g_fFresnelBias", FloatOf(ppkItem[OCEAN_FRESNELBIAS]));
    // A fog depth of 0 would divide by zero: the fog then has no fall-off.
    const float fDepth = FloatOf(ppkItem[OCEAN_FOGDEPTH]);
    // The depth is sent as its reciprocal: 1600 becomes 0.000625. A negative depth is treated like
    // 0.
    const float afFog[2] = {1.0f, fDepth > 0.0f ? 1.0f / fDepth : 0.0f};
    CAppWaterSurface::SetShaderConstant("g_vWaterFog", afFog, sizeof(afFog));
    // The fog colour is not sent as a constant here; the surface stores it as floats and packed
    // for others to fetch.
    m_pkSurface->SetFogColour(ColorOf(ppkItem[OCEAN_FOGCOLOR]));
}

CAppOceanObserver* CAppCoastWater::ms_pkObserver = nullptr;
// Holds what the last settings load read. Later edits of the type item do not change it.
int32_t CAppCoastWater::ms_iMapShaderType = 5;

CAppCoastWater::CAppCoastWater(NiNode* pkNode, const char* pcName) : CAppWaterSurface(pkNode, pcName)
{
    if (ms_pkObserver)
    {
        // Set to 5 before the new surface is attached, so it does not take over the previous map's
        // values. The other items keep theirs, and its waves stay zero until a load or an edit
        // selects another type.
        if (s_apkItems[OCEAN_TYPE])
            s_apkItems[OCEAN_TYPE]->SetIntValue(5);
    }
    else
    {
        CreateItems();
    }
    ms_pkObserver->SetSurface(this);
    ms_pkObserver->OnNotify(0, 0, nullptr);
}

CAppCoastWater::~CAppCoastWater() = default;

void CAppCoastWater::CreateItems()
{
    ms_pkObserver = new CAppOceanObserver;
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    for (uint32_t i = 0; i < OCEAN_ITEM_COUNT; i++)
    {
        const OceanItemDef& kDef = OCEAN_ITEMS[i];
        CAppDataItem* pkItem = pkRegistry->GetOrCreate(kDef.m_pcName, kDef.m_eType);
        s_apkItems[i] = pkItem;
        // The slot stays null instead of being closed up, which keeps item numbers and table rows
        // aligned.
        if (!pkItem)
            continue;
        if (kDef.m_eType == eUINT)
        {
            pkItem->SetRange(0, 5, 1);
            pkItem->SetIntValue(static_cast<uint32_t>(kDef.m_afDefault[0]));
        }
        else if (kDef.m_eType == eFLOAT)
        {
            // Float items take their range and value through the integer interface as raw bit
            // patterns. 0.5 is passed as 0x3F000000; a plain conversion to integer would store 0.
            pkItem->SetRange(CAppNumericData::FloatBits(kDef.m_fMin), CAppNumericData::FloatBits(kDef.m_fMax),
                             CAppNumericData::FloatBits(kDef.m_fStep));
            pkItem->SetIntValue(CAppNumericData::FloatBits(kDef.m_afDefault[0]));
        }
        else if (kDef.m_eType == eNIPOINT2)
        {
            // Points keep their limits in fields of their own, one per component, and both
            // components share the row's range.
            auto* pkPoint = static_cast<CAppPoint2Data*>(pkItem);
            for (int c = 0; c < 2; c++)
            {
                pkPoint->m_afMin[c] = kDef.m_fMin;
                pkPoint->m_afMax[c] = kDef.m_fMax;
                pkPoint->m_afStep[c] = kDef.m_fStep;
            }
            pkItem->SetPoint2Value(kDef.m_afDefault[0], kDef.m_afDefault[1]);
        }
        else
        {
            pkItem->SetPoint3Value(kDef.m_afDefault[0], kDef.m_afDefault[1], kDef.m_afDefault[2]);
        }
    }
    // Attached after the defaults are in place, so filling the items does not run the new
    // observer.
    for (CAppDataItem* pkItem : s_apkItems)
    {
        if (pkItem)
            pkItem->AddObserver(ms_pkObserver);
    }

    std::string kDevFile =
        std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "DevDataSetting.ini";
    CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer();
    // The panel is opt-in through the settings flag, which defaults to off. AddGroup comes last in
    // the chain, so no empty panel is made when an earlier test fails.
    if (pkDev && GetINI_Bool(kDevFile.c_str(), "DevData", "OCEAN_INFO", false) && !pkDev->FindGroup(OCEAN_PANEL) &&
        pkDev->AddGroup(OCEAN_PANEL))
    {
        CAppDevDataGroup* pkGroup = pkDev->FindGroup(OCEAN_PANEL);
        for (uint32_t i = 0; i < OCEAN_ITEM_COUNT; i++)
        {
            if (s_apkItems[i])
                pkGroup->AddItem(s_apkItems[i], OCEAN_ITEMS[i].m_pcLabel);
        }
    }
}

// The order matters: the panel lets go of its item pointers first, then the items are removed, and
// the observer is deleted last because the items still refer to it. A later coast surface can
// create the whole set again.
void CAppCoastWater::DestroyItems()
{
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup(OCEAN_PANEL))
            pkGroup->ClearItems();
    }
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    // Taken by reference, so that Remove and the reset act on the array's own slot.
    for (CAppDataItem*& pkItem : s_apkItems)
    {
        // A deleted item detaches itself from the observer.
        if (pkItem && pkRegistry)
            pkRegistry->Remove(&pkItem);
        pkItem = nullptr;
    }
    delete ms_pkObserver;
    ms_pkObserver = nullptr;
    ms_iMapShaderType = 5;
}

CAppDataItem* CAppCoastWater::GetItem(uint32_t uiItem)
{
    return uiItem < OCEAN_ITEM_COUNT ? s_apkItems[uiItem] : nullptr;
}

bool CAppCoastWater::LoadOceanSettings(const CAppMapInfo* pkMapInfo)
{
    if (!pkMapInfo || !ms_pkObserver)
        return false;
    // Folder and file name are joined without a separator, so the folder must already end in one.
    const std::string kPath = std::string(pkMapInfo->GetFolder()) + pkMapInfo->GetFileName() + ".ini";
    if (!IsFileExist(kPath.c_str()))
        return false;
    const char* pcFile = kPath.c_str();

    // Every key defaults to the item's current value; colours are read in 0-255.
    float afRead[OCEAN_ITEM_COUNT][3] = {};
    // The file is read completely before an item is changed, because each change below can run the
    // observer.
    for (uint32_t i = 0; i < OCEAN_ITEM_COUNT; i++)
    {
        const OceanItemDef& kDef = OCEAN_ITEMS[i];
        CAppDataItem* pkItem = s_apkItems[i];
        if (!pkItem)
            continue;
        switch (kDef.m_eType)
        {
        case eUINT:
            afRead[i][0] = static_cast<float>(
                GetINI_Int(pcFile, OCEAN_SECTION, kDef.m_apcKeys[0],
                           static_cast<int32_t>(static_cast<const CAppNumericData*>(pkItem)->GetUInt())));
            break;
        case eFLOAT:
            afRead[i][0] = GetINI_Float(pcFile, OCEAN_SECTION, kDef.m_apcKeys[0], FloatOf(pkItem));
            break;
        case eNIPOINT2:
            for (int c = 0; c < 2; c++)
                afRead[i][c] = GetINI_Float(pcFile, OCEAN_SECTION, kDef.m_apcKeys[c], Point2Of(pkItem)[c]);
            break;
        default:
        {
            const NiColor kNow = ColorOf(pkItem);
            const float afNow[3] = {kNow.r, kNow.g, kNow.b};
            // The current 0-1 value is offered as a 0-255 default and the result scaled back: a
            // key of 51 gives 0.2, and a missing key over 0.3 goes out as 76.5 and returns as 0.3.
            for (int c = 0; c < 3; c++)
                afRead[i][c] = GetINI_Float(pcFile, OCEAN_SECTION, kDef.m_apcKeys[c], afNow[c] * 255.0f) / 255.0f;
            break;
        }
        }
    }
    ms_iMapShaderType = static_cast<int32_t>(afRead[OCEAN_TYPE][0]);

    // The type is item 0 and so is applied first. If it is not 5, the observer runs on the
    // following changes with a mix of new and old values, and the last change leaves everything
    // consistent. If it is 5, the values are stored but do not reach the surface.
    for (uint32_t i = 0; i < OCEAN_ITEM_COUNT; i++)
    {
        CAppDataItem* pkItem = s_apkItems[i];
        if (!pkItem)
            continue;
        switch (OCEAN_ITEMS[i].m_eType)
        {
        case eUINT:
            pkItem->SetIntValue(static_cast<uint32_t>(ms_iMapShaderType));
            break;
        case eFLOAT:
            pkItem->SetIntValue(CAppNumericData::FloatBits(afRead[i][0]));
            break;
        case eNIPOINT2:
            pkItem->SetPoint2Value(afRead[i][0], afRead[i][1]);
            break;
        default:
            pkItem->SetPoint3Value(afRead[i][0], afRead[i][1], afRead[i][2]);
            break;
        }
    }
    return true;
}
