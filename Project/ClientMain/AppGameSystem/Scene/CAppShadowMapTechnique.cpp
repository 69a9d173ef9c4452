/*
 * Draws the shadow casters into a floating-point texture as seen from a light camera, and lets the
 * scene's groups read that texture as shadow. Initialize checks the device and makes the settings
 * and materials, PrepareTargets then makes the camera, texture, target group and texture effect,
 * and SetReceivers swaps materials and attaches the effect. RenderShadowMap places the light
 * camera, collects casters, publishes the light's matrices and draws. The order matters:
 * m_bInitialized gates PrepareTargets, and m_bTargetsCreated gates RenderShadowMap. SetTextureSize
 * can replace the texture later without repeating the other steps.
 */
#include "CAppShadowMapTechnique.h"

#include "AppIniUtil.h"
#include "AppMathUtil.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "CAppSceneHooks.h"
#include "CAppShadowCasterCuller.h"
#include "CAppShadowManager.h"
#include "CAppWorldLight.h"
#include "NiCamera.h"
#include "NiDX9Renderer.h"
#include "NiGeomMorpherController.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiInternedString.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiShaderRegistry.h"
#include "NiSingleShaderMaterial.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"
#include "NiTimeController.h"
#include "d3d9.h"
#include "d3dx9math.h"

#include <cmath>
#include <cstring>

namespace
{
struct ReceiverPair
{
    const char* pcNormal;
    const char* pcReceiver;
};
// The index of a pair is also the index into m_aspNormal and m_aspReceiver. No name may stand in
// both columns, or switching on twice could swap a geometry a second time.
const ReceiverPair s_akReceivers[CAppShadowMapTechnique::RECEIVER_PAIRS] = {
    {"FxBaseMap_NoLighting", "FxShadowBaseMap_NoLighting"},
    {"FxDetailMap_NoLighting", "FxShadowDetailMap_NoLighting"},
    {"FxDetailMap_Decal_NoLighting", "FxShadowDetailMap_Decal_NoLighting"},
    {"FxVCAlphaTextureBlender", "FxVCAlphaTextureBlender_Shadow"},
    {"FxVCAlphaTextureBlender_132", "FxVCAlphaTextureBlender_132_Shadow"},
    {"FxLightmapAlphaTextureBlender_1122", "FxLightmapAlphaTextureBlender_1122_Shadow"},
    {"FxLightmapAlphaTextureBlender_1322", "FxLightmapAlphaTextureBlender_1322_Shadow"},
};

constexpr const char* AFFECT_BUILDING = "DID_SHADOWAFFECTBUILDING";
constexpr const char* AFFECT_OBJECT = "DID_SHADOWAFFECTOBJECT";
constexpr const char* AFFECT_TREE = "DID_SHADOWAFFECTTREE";
constexpr const char* TEXTURE_SIZE = "DID_SHADOWTEXSIZE";
constexpr const char* LIGHT_DISTANCE = "DID_SHADOWLIGHTDISTANCE";
constexpr const char* SHADOW_COLOR = "DID_SHADOWCOLOR";
constexpr const char* CAMERA_HEIGHT = "DID_SHADOWCAMERAHEIGHT";

// The lookup comes first, so a material is created only when none carries the name yet.
NiMaterial* MakeMaterial(const char* pcName)
{
    NiMaterial* pkMaterial = NiMaterial::FindByName(NiInternedString(pcName));
    return pkMaterial ? pkMaterial : NiSingleShaderMaterial::Create(pcName, true);
}

NiTexture::FormatPrefs ShadowFormat(uint32_t uiLayout)
{
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = static_cast<int32_t>(uiLayout);
    kPrefs.m_eAlphaFormat = NiTexture::AF_DEFAULT;
    kPrefs.m_eMipMapped = NiTexture::MM_DEFAULT;
    return kPrefs;
}

NiDX9Renderer* GetDX9Renderer()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !NiIsKindOf(NiDX9Renderer::ms_kTypeRecord, pkRenderer))
        return nullptr;
    return static_cast<NiDX9Renderer*>(pkRenderer);
}

// Numeric items take their limits as raw 32-bit patterns, so each float is passed as its bits and
// not converted to an integer. The default goes straight into the value field; CreateItems does
// this before it adds the observer, so no technique is applied on the way.
void SetFloatItem(CAppFloatData* pkItem, float fDefault, float fMin, float fMax, float fStep)
{
    if (!pkItem)
        return;
    pkItem->SetRange(CAppNumericData::FloatBits(fMin), CAppNumericData::FloatBits(fMax),
                     CAppNumericData::FloatBits(fStep));
    pkItem->m_uiValue = CAppNumericData::FloatBits(fDefault);
}

// Whether a caster's vertices can be drawn in this pass: static data needs the renderer's buffers first.
// A morphing geometry's vertices change on the processor each frame; the shadow pass leaves it out.
bool HasMorpher(const NiGeometry* pkGeometry)
{
    for (NiTimeController* pkController = pkGeometry->GetControllers(); pkController;
         pkController = pkController->GetNext())
    {
        if (NiIsKindOf(NiGeomMorpherController::ms_kTypeRecord, pkController))
            return true;
    }
    return false;
}

// Data that is not static passes without a buffer test. For static data the buffers sit on the
// skin partitions when bSkinned is set, where the first partition stands for all, and on the
// geometry data otherwise. bSkinned must come from IsSkinned, which has made sure that a skin
// instance exists.
bool IsCasterDataUsable(NiGeometry* pkGeometry, bool bSkinned)
{
    NiGeometryData* pkData = pkGeometry->GetModelData();
    if (!pkData)
        return false;
    if ((pkData->GetDirtyFlags() & NiGeometryData::CONSISTENCY_MASK) != NiGeometryData::STATIC)
        return true;
    if (bSkinned)
    {
        const NiSkinPartition* pkPartition = pkGeometry->GetSkinInstance()->GetSkinPartition();
        return pkPartition && pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions()[0].m_pkBuffData;
    }
    return pkData->GetRendererData() != nullptr;
}

// A geometry counts as skinned only while its own data has no renderer buffers and its first skin
// partition has them. A static skinned mesh whose partitions have no buffers yet comes out false,
// fails the renderer data test in IsCasterDataUsable and is left out of the pass until they exist.
bool IsSkinned(NiGeometry* pkGeometry)
{
    const NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    const NiGeometryData* pkData = pkGeometry->GetModelData();
    if (!pkSkin || !pkData || pkData->GetRendererData())
        return false;
    const NiSkinPartition* pkPartition = pkSkin->GetSkinPartition();
    return pkPartition && pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions()[0].m_pkBuffData;
}
} // namespace

CAppShadowMapTechnique::CAppShadowMapTechnique(CAppDataObserver* pkObserver)
    : m_kCasters(1024, 1024), m_pkObserver(pkObserver)
{
}

CAppShadowMapTechnique::~CAppShadowMapTechnique()
{
    RemoveItems();
    m_pkCuller.reset();
    m_spGenerateShadow = nullptr;
    m_spGenerateSkinningShadow = nullptr;
    for (uint32_t i = 0; i < RECEIVER_PAIRS; i++)
    {
        m_aspNormal[i] = nullptr;
        m_aspReceiver[i] = nullptr;
    }
    m_spTextureEffect = nullptr;
    m_spLightCamera = nullptr;
    m_spTargetGroup = nullptr;
    m_spTexture = nullptr;
}

NiCamera* CAppShadowMapTechnique::GetLightCamera() const
{
    return m_spLightCamera;
}

NiTextureEffect* CAppShadowMapTechnique::GetTextureEffect() const
{
    return m_spTextureEffect;
}

NiRenderedTexture* CAppShadowMapTechnique::GetShadowTexture() const
{
    return m_spTexture;
}

// While m_bInitialized is set, a call only exchanges the scene pointer, and a null scene drops it.
// The result says whether the technique is ready, not whether a scene is present.
bool CAppShadowMapTechnique::Initialize(CAppSceneBase* pkScene)
{
    NiDX9Renderer* pkRenderer = GetDX9Renderer();
    if (!pkRenderer)
        return false;
    // Shader versions compare as plain numbers with the major version in the higher byte: 1.4 is
    // 0xFFFF0104, below 0xFFFF0200 for 2.0.
    if (pkScene && !m_bInitialized && pkRenderer->GetDeviceCaps().PixelShaderVersion >= D3DPS_VERSION(2, 0))
    {
        IDirect3D9* pkD3D = NiDX9Renderer::GetDirect3D();
        // The map stores one 32-bit float per texel, so the adapter must allow D3DFMT_R32F
        // textures as render targets. Without that the call ends before any item or material is
        // made, and the scene is not stored.
        if (!pkD3D || FAILED(pkD3D->CheckDeviceFormat(pkRenderer->GetAdapter(), pkRenderer->GetD3DDeviceType(),
                                                      pkRenderer->GetAdapterFormat(), D3DUSAGE_RENDERTARGET,
                                                      D3DRTYPE_TEXTURE, D3DFMT_R32F)))
            return false;
        m_bFormatSupported = true;
        m_pkCuller = std::make_unique<CAppShadowCasterCuller>(&m_kCasters);
        CreateItems();
        m_spGenerateShadow = MakeMaterial("FxGenerateShadow");
        m_spGenerateSkinningShadow = MakeMaterial("FxGenerateSkinningShadow");
        for (uint32_t i = 0; i < RECEIVER_PAIRS; i++)
        {
            m_aspNormal[i] = MakeMaterial(s_akReceivers[i].pcNormal);
            m_aspReceiver[i] = MakeMaterial(s_akReceivers[i].pcReceiver);
        }
        m_bInitialized = true;
    }
    m_pkScene = pkScene;
    return m_bInitialized;
}

// A change to one of these settings notifies the manager's observer, which runs SetTechnique again
// and so carries the new distance, size, colour and group switches into the technique. Defaults
// are written before the observer is added, so creation itself applies nothing. The panel is
// optional: without it the items still exist and are observed.
void CAppShadowMapTechnique::CreateItems()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    m_pkAffectBuilding = static_cast<CAppBoolData*>(pkRegistry->GetOrCreate(AFFECT_BUILDING, eBOOL));
    m_pkAffectObject = static_cast<CAppBoolData*>(pkRegistry->GetOrCreate(AFFECT_OBJECT, eBOOL));
    m_pkAffectTree = static_cast<CAppBoolData*>(pkRegistry->GetOrCreate(AFFECT_TREE, eBOOL));
    m_pkTextureSize = static_cast<CAppIntData*>(pkRegistry->GetOrCreate(TEXTURE_SIZE, eINT));
    m_pkLightDistance = static_cast<CAppFloatData*>(pkRegistry->GetOrCreate(LIGHT_DISTANCE, eFLOAT));
    m_pkColor = static_cast<CAppFloatData*>(pkRegistry->GetOrCreate(SHADOW_COLOR, eFLOAT));
    m_pkCameraHeight = static_cast<CAppFloatData*>(pkRegistry->GetOrCreate(CAMERA_HEIGHT, eFLOAT));
    if (m_pkAffectBuilding)
        m_pkAffectBuilding->m_ucValue = 1;
    if (m_pkAffectObject)
        m_pkAffectObject->m_ucValue = 0;
    if (m_pkAffectTree)
        m_pkAffectTree->m_ucValue = 0;
    if (m_pkTextureSize)
    {
        m_pkTextureSize->SetRange(1024, 4096, 256);
        m_pkTextureSize->m_uiValue = 2048;
    }
    SetFloatItem(m_pkLightDistance, 3000.0f, 800.0f, 90000.0f, 100.0f);
    SetFloatItem(m_pkColor, 0.4f, 0.2f, 0.8f, 0.02f);
    SetFloatItem(m_pkCameraHeight, 5.0f, 1.0f, 5.0f, 0.1f);

    struct Line
    {
        CAppDataItem* pkItem;
        const char* pcLabel;
    } akLines[] = {
        {m_pkAffectBuilding, "Building ON"},
        {m_pkAffectObject, "Object ON"},
        {m_pkAffectTree, "Tree ON"},
        {m_pkTextureSize, "Shadow Texture Size"},
        {m_pkLightDistance, "Shadow Light Distance"},
        {m_pkColor, "Shaodw Color"},
        {m_pkCameraHeight, "Shadow Camera Height"},
    };
    for (const Line& kLine : akLines)
    {
        if (kLine.pkItem && m_pkObserver)
            kLine.pkItem->AddObserver(m_pkObserver);
    }
    const char* pcDevFile = g_pkAppPathManager ? g_pkAppPathManager->m_szDevDataSettingFile : nullptr;
    CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer();
    if (!pkDev || !pcDevFile || !GetINI_Bool(pcDevFile, "DevData", "SHADOW_INFO", false))
        return;
    if (!pkDev->FindGroup("Shadow"))
        pkDev->AddGroup("Shadow");
    if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Shadow"))
    {
        for (const Line& kLine : akLines)
        {
            if (kLine.pkItem)
                pkGroup->AddItem(kLine.pkItem, kLine.pcLabel);
        }
    }
}

// The panel group is emptied first because it lists items that are about to be deleted. ClearItems
// empties the whole Shadow group, which also takes out the manager's own entry.
void CAppShadowMapTechnique::RemoveItems()
{
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Shadow"))
            pkGroup->ClearItems();
    }
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* apkItems[] = {m_pkAffectBuilding, m_pkAffectObject, m_pkAffectTree,  m_pkTextureSize,
                                m_pkLightDistance,  m_pkColor,        m_pkCameraHeight};
    for (CAppDataItem* pkItem : apkItems)
    {
        if (!pkItem)
            continue;
        // Deleting an item detaches it from the observer.
        if (pkRegistry)
            pkRegistry->Remove(&pkItem);
    }
    // Remove was given the address of the loop's copy, so the members still hold the old addresses
    // and have to be cleared here.
    m_pkAffectBuilding = m_pkAffectObject = m_pkAffectTree = nullptr;
    m_pkTextureSize = nullptr;
    m_pkLightDistance = m_pkColor = m_pkCameraHeight = nullptr;
}

// The fallbacks of this getter and the next two repeat the defaults of CreateItems and must change
// together with them, so that a missing item acts like an untouched one.
float CAppShadowMapTechnique::GetColorValue() const
{
    return m_pkColor ? m_pkColor->GetFloat() : 0.4f;
}

float CAppShadowMapTechnique::GetLightDistanceValue() const
{
    return m_pkLightDistance ? m_pkLightDistance->GetFloat() : 3000.0f;
}

uint32_t CAppShadowMapTechnique::GetTextureSizeValue() const
{
    return m_pkTextureSize ? m_pkTextureSize->GetUInt() : 2048;
}

// Makes the targets at the first request for the shadow map; once they exist, calls return true at
// once. A size the device cannot hold, or a failed creation, clears m_bInitialized, so further
// calls fail at the first test until Initialize runs its set-up again.
bool CAppShadowMapTechnique::PrepareTargets()
{
    if (!m_bInitialized)
        return false;
    if (m_bTargetsCreated)
        return true;
    NiDX9Renderer* pkRenderer = GetDX9Renderer();
    if (!pkRenderer)
        return false;
    const D3DCAPS9& kCaps = pkRenderer->GetDeviceCaps();
    if (kCaps.MaxTextureWidth < m_uiTextureSize || kCaps.MaxTextureHeight < m_uiTextureSize)
    {
        m_bInitialized = false;
        return false;
    }
    m_spLightCamera = new NiCamera;
    if (NiCamera* pkMain = CAppCameraManager::GetInstance()->GetCurrentNiCamera())
    {
        // The main camera's view shape is copied once, here, with a far distance of the light
        // camera's own; later changes to the main frustum are not followed.
        NiViewFrustum kFrustum = pkMain->GetViewFrustum();
        kFrustum.m_fFar = LIGHT_CAMERA_FAR;
        m_spLightCamera->SetViewFrustum(kFrustum);
    }
    m_spTexture =
        NiRenderedTexture::Create(m_uiTextureSize, m_uiTextureSize, pkRenderer, ShadowFormat(m_uiTextureFormat));
    if (!m_spTexture)
    {
        m_bInitialized = false;
        return false;
    }
    m_spTargetGroup = NiRenderTargetGroup::Create(m_spTexture->GetBuffer(), pkRenderer, false, false);
    if (!m_spTargetGroup)
    {
        m_spTexture = nullptr;
        m_bInitialized = false;
        return false;
    }
    m_spTextureEffect = new NiTextureEffect;
    m_spTextureEffect->SetEffectTexture(m_spTexture);
    m_spTextureEffect->SetTextureFilter(1);
    m_spTextureEffect->SetTextureClamp(3);
    m_spTextureEffect->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    m_spTextureEffect->SetTextureCoordGen(NiTextureEffect::WORLD_PERSPECTIVE);
    m_spTextureEffect->SetSwitch(true);
    m_spTextureEffect->Update(0.0f);
    m_bTargetsCreated = true;
    m_bInitialized = true;
    // Forces the next pass to clear the new texture even when no caster is found.
    m_bShadowCleared = false;
    return true;
}

// SetTechnique calls this each time it selects the shadow map, so an equal size has to return
// before a texture is made. The new texture is created first and the old one given up only when
// that worked; a failure leaves texture, group and size as they were.
void CAppShadowMapTechnique::SetTextureSize(uint32_t uiSize)
{
    if (uiSize == m_uiTextureSize)
        return;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return;
    NiRefPtr<NiRenderedTexture> spTexture =
        NiRenderedTexture::Create(uiSize, uiSize, pkRenderer, ShadowFormat(m_uiTextureFormat));
    if (!spTexture)
        return;
    // The target group is kept and only its buffer 0 is exchanged. The effect needs the new
    // texture too, or it would go on projecting the old map while casters are drawn into the new
    // one.
    if (m_spTargetGroup)
        m_spTargetGroup->AttachBuffer(spTexture->GetBuffer(), 0);
    if (m_spTextureEffect)
    {
        m_spTextureEffect->SetEffectTexture(spTexture);
        m_spTextureEffect->Update(0.0f);
    }
    m_spTexture = spTexture;
    m_uiTextureSize = uiSize;
    m_bShadowCleared = false;
}

// Walks the subtree and swaps the active material of each geometry by its name. With bOn,
// FxBaseMap_NoLighting becomes FxShadowBaseMap_NoLighting; without it the swap goes the other way.
// A repeated call changes nothing, because a swapped name is not found in the column searched, and
// a material outside the table is left as it is.
void CAppShadowMapTechnique::SwitchReceivers(NiAVObject* pkObject, bool bOn)
{
    if (!pkObject)
        return;
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            SwitchReceivers(pkNode->GetAt(i), bOn);
        return;
    }
    NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkObject);
    if (!pkGeometry || HasUserProperty(pkGeometry, "NoShadow") || !pkGeometry->FindProperty(NiProperty::TEXTURING))
        return;
    const NiMaterial* pkActive = pkGeometry->GetActiveMaterial();
    if (!pkActive)
        return;
    const char* pcName = pkActive->GetName().GetString();
    if (!pcName)
        return;
    for (uint32_t i = 0; i < RECEIVER_PAIRS; i++)
    {
        const char* pcFrom = bOn ? s_akReceivers[i].pcNormal : s_akReceivers[i].pcReceiver;
        if (std::strcmp(pcFrom, pcName) != 0)
            continue;
        NiMaterial* pkTo = bOn ? m_aspReceiver[i] : m_aspNormal[i];
        pkGeometry->SetActiveMaterial(
            pkTo ? pkTo : MakeMaterial(bOn ? s_akReceivers[i].pcReceiver : s_akReceivers[i].pcNormal));
        return;
    }
}

// The effect is removed before it is added, so a group that already has it does not get it twice.
// The effect state is rebuilt after either change, because the geometry below draws with a stored
// effect list. Before PrepareTargets there is no effect, and only materials are switched.
void CAppShadowMapTechnique::AttachToGroup(NiAVObject* pkGroup, bool bOn)
{
    NiNode* pkNode = NiCastTo<NiNode>(pkGroup);
    if (!pkNode)
        return;
    if (m_spTextureEffect)
    {
        pkNode->RemoveEffect(m_spTextureEffect);
        if (bOn)
            pkNode->AddEffect(m_spTextureEffect);
        pkNode->RebuildEffectState();
    }
    SwitchReceivers(pkNode, bOn);
}

void CAppShadowMapTechnique::SetReceivers(bool bOn)
{
    if (!m_pkScene)
        return;
    if (!bOn)
    {
        for (int32_t iGroup : {CAppSceneBase::GROUP_GROUND, CAppSceneBase::GROUP_ROOM, CAppSceneBase::GROUP_OBJECT,
                               CAppSceneBase::GROUP_BUILDING, CAppSceneBase::GROUP_TREE})
            AttachToGroup(m_pkScene->GetGroupNode(iGroup), false);
        return;
    }
    // The root comes first and turns on everything below it; the three groups then follow their
    // own switches, which a later root pass could undo. With the defaults, buildings take the
    // receiver materials, while objects and trees get the normal ones back. A missing switch
    // counts as off.
    AttachToGroup(m_pkScene->GetRootGroupNode(), true);
    const struct
    {
        int32_t iGroup;
        const CAppBoolData* pkSwitch;
    } akGroups[] = {{CAppSceneBase::GROUP_BUILDING, m_pkAffectBuilding},
                    {CAppSceneBase::GROUP_OBJECT, m_pkAffectObject},
                    {CAppSceneBase::GROUP_TREE, m_pkAffectTree}};
    for (const auto& kGroup : akGroups)
        AttachToGroup(m_pkScene->GetGroupNode(kGroup.iGroup), kGroup.pkSwitch && kGroup.pkSwitch->GetValue());
}

bool CAppShadowMapTechnique::IsActive() const
{
    NiVector3 kPlayer;
    return m_bInitialized && CAppSceneHooks::Get().GetPlayerPosition(kPlayer);
}

// Column 0 of a camera's rotation is its view direction, and this builds a rotation whose column 0
// is the normalised (fDirX, fDirY, -fHeight). For (0.6, 0) and a height of 5 the length is about
// 5.036, z about -0.993 and the pitch about -83 degrees, with no yaw. The three inputs must not
// all be zero, because the length is a divisor.
void CAppShadowMapTechnique::ComputeLightRotation(float fDirX, float fDirY, float fHeight, NiAVObject* pkCamera)
{
    NiVector3 kDir(fDirX, fDirY, -fHeight);
    kDir = kDir * (1.0f / kDir.Length());
    const float fPitch = std::asin(kDir.z);
    const float fYaw = -std::atan2(kDir.y, kDir.x);
    NiMatrix3x3 kZ;
    NiMatrix3x3 kY;
    NiMatrix3x3 kX;
    kZ.MakeZRotation(fYaw);
    kY.MakeYRotation(fPitch);
    // A quarter turn about the view axis: it sets which way is up and leaves column 0 unchanged.
    kX.MakeXRotation(-3.14159265f * 0.5f);
    pkCamera->SetRotate(kZ * kY * kX);
}

void CAppShadowMapTechnique::ComputeViewProjection(NiRenderer* pkRenderer, NiCamera* pkCamera, D3DXMATRIX& kOut)
{
    D3DXMatrixIdentity(&kOut);
    if (!pkRenderer || !pkCamera || !NiIsKindOf(NiDX9Renderer::ms_kTypeRecord, pkRenderer))
        return;
    // SetCameraData makes the given camera the renderer's current one, and the matrices read back
    // below belong to it. RenderShadowMap relies on this side effect: it sets no camera itself,
    // yet its casters must be drawn from the light camera.
    pkRenderer->SetCameraData(pkCamera);
    const auto* pkDX9 = static_cast<const NiDX9Renderer*>(pkRenderer);
    D3DXMATRIX kView(pkDX9->GetViewMatrix());
    D3DXMATRIX kProjection(pkDX9->GetProjectionMatrix());
    D3DXMatrixMultiply(&kOut, &kView, &kProjection);
}

void CAppShadowMapTechnique::SetShadowConstants(NiRenderer* pkRenderer, NiCamera* pkCamera, NiCamera* pkLightCamera)
{
    (void)pkCamera;
    D3DXMATRIX kShadow;
    ComputeViewProjection(pkRenderer, pkLightCamera, kShadow);
    float fWidth = 1.0f;
    float fHeight = 1.0f;
    NiRenderTargetGroup* pkDefault = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    if (pkDefault && pkDefault->GetBuffer(0))
    {
        fWidth = static_cast<float>(pkDefault->GetBuffer(0)->GetWidth());
        fHeight = static_cast<float>(pkDefault->GetBuffer(0)->GetHeight());
    }
    D3DXMATRIX kTexture;
    D3DXMatrixIdentity(&kTexture);
    // Maps clip space to texture space: u = 0.5 x + 0.5 and v = -0.5 y + 0.5, since v runs
    // downwards, so x from -1 to 1 becomes u from 0 to 1. The small addend is half a pixel of the
    // default target: for a width of 1024 it is about 0.00049, which makes _41 about 0.50049.
    kTexture._11 = 0.5f;
    kTexture._22 = -0.5f;
    kTexture._41 = 0.5f + 0.5f / fWidth;
    kTexture._42 = 0.5f + 0.5f / fHeight;
    D3DXMATRIX kTexMat;
    D3DXMatrixMultiply(&kTexMat, &kShadow, &kTexture);
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("g_ShadowViewProj"), sizeof(kShadow), &kShadow);
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("g_ShadowTexMat"), sizeof(kTexMat), &kTexMat);
    SetEffectProjection(kTexMat);
    if (!pkLightCamera)
        return;
    const NiVector3 kPosition = pkLightCamera->GetWorldTranslate();
    const NiVector3 kDirection = pkLightCamera->GetWorldRotate().GetColumn(0);
    const float afPosition[3] = {kPosition.x, kPosition.y, kPosition.z};
    const float afDirection[3] = {kDirection.x, kDirection.y, kDirection.z};
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("g_ShadowCameraPos"), sizeof(afPosition), afPosition);
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("g_ShadowLightDir"), sizeof(afDirection), afDirection);
}

void CAppShadowMapTechnique::SetEffectProjection(const D3DXMATRIX& kTexMat)
{
    // Geometry drawn without a receiving shader takes the texture effect's projected-shadow pass, whose
    // coordinates come from the effect's projection: a world point maps to (u w, v w, w) of the light's texture
    // matrix (row vectors: the matrix's columns 0, 1 and 3). Without it every point reads one arbitrary texel.
    if (!m_spTextureEffect)
        return;
    m_spTextureEffect->SetModelProjectionMatrix(NiMatrix3x3(kTexMat._11, kTexMat._21, kTexMat._31, kTexMat._12,
                                                            kTexMat._22, kTexMat._32, kTexMat._14, kTexMat._24,
                                                            kTexMat._34));
    m_spTextureEffect->SetModelProjectionTranslation(NiVector3(kTexMat._41, kTexMat._42, kTexMat._44));
    m_spTextureEffect->Update(0.0f);
}

void CAppShadowMapTechnique::RenderShadowMap()
{
    NiVector3 kPlayer;
    if (!m_bFormatSupported || !m_bTargetsCreated || !m_pkScene || !m_spLightCamera || !m_pkCuller ||
        !CAppSceneHooks::Get().GetPlayerPosition(kPlayer))
        return;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    NiCamera* pkMain = CAppCameraManager::GetInstance()->GetCurrentNiCamera();
    if (!pkRenderer || !pkMain)
        return;

    // The light camera looks along the sun from the light distance behind the player.
    NiVector3 kSun(0.0f, 0.0f, -1.0f);
    // The direction stays straight down when there is no world light. Only its x and y are used;
    // the steepness comes from the camera height setting.
    if (CAppWorldLight* pkLight = CAppWorldLight::GetInstancePointer())
        pkLight->GetMainLightDirection(kSun);
    const float fHeight = m_pkCameraHeight ? m_pkCameraHeight->GetFloat() : 5.0f;
    ComputeLightRotation(kSun.x, kSun.y, fHeight, m_spLightCamera);
    const NiVector3 kDirection = m_spLightCamera->GetRotate().GetColumn(0);
    // With a direction of (0, 0, -1) and a distance of 3000 the camera stands 3000 units above the
    // player. Update then refreshes the world transform, which SetShadowConstants reads.
    m_spLightCamera->SetTranslate(kPlayer - kDirection * m_fLightDistance);
    m_spLightCamera->Update(0.0f);

    if (CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer())
        pkShadows->GetBlobShadowDiscs().RemoveAll();
    m_kCasters.RemoveAll();
    // The culler asks the manager for the light camera and gets one only while the shadow map is
    // active; under another technique the list stays empty.
    m_pkCuller->ProcessCasters(pkMain, NiCastTo<NiNode>(m_pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)),
                               &m_kCasters);
    if (!m_spTargetGroup || !m_spTargetGroup->IsValid())
        return;
    // Without casters the map shows no shadow: a new texture holds no light distances (the projected-shadow pass
    // of geometry without a receiving shader would darken by its zeros) and the last casters' shadows must not
    // stay behind. Cleared once, then left until casters come back.
    if (m_kCasters.GetCount() == 0 && m_bShadowCleared)
        return;

    NiColorA kBackground;
    pkRenderer->GetBackgroundColor(kBackground);
    // The clear uses the renderer's background colour, so white is set for this pass and a texel
    // that no caster covers reads 1.0, which means no shadow. The former colour is put back on
    // both ways out.
    pkRenderer->SetBackgroundColor(NiColorA(1.0f, 1.0f, 1.0f, 0.0f));
    if (!pkRenderer->BeginUsingRenderTargetGroup(m_spTargetGroup, NiRenderer::CLEAR_BACKBUFFER))
    {
        pkRenderer->SetBackgroundColor(kBackground);
        return;
    }
    // Set only after the target group could be begun, so a failed start is tried again in the next
    // pass.
    m_bShadowCleared = m_kCasters.GetCount() == 0;
    SetShadowConstants(pkRenderer, pkMain, m_spLightCamera);
    for (uint32_t i = 0; i < m_kCasters.GetCount(); i++)
    {
        NiGeometry* pkCaster = m_kCasters.GetAt(i);
        NiMaterial* pkPrevious = pkCaster ? pkCaster->GetActiveMaterial() : nullptr;
        if (!pkPrevious)
            continue;
        const bool bSkinned = IsSkinned(pkCaster);
        if (!IsCasterDataUsable(pkCaster, bSkinned) || HasMorpher(pkCaster))
            continue;
        // DrawNow draws at once instead of queueing, so the caster's own material can be put back
        // right after it and later passes see no change.
        pkCaster->SetActiveMaterial(bSkinned ? m_spGenerateSkinningShadow : m_spGenerateShadow);
        pkCaster->DrawNow(pkRenderer);
        pkCaster->SetActiveMaterial(pkPrevious);
    }
    pkRenderer->EndUsingRenderTargetGroup();
    pkRenderer->SetBackgroundColor(kBackground);
}
