/*
 * Builds and draws a single-pass effect from a texture, a render target group that writes it and a
 * screen quad that samples it through one shader. Creation goes from Initialize through Create to
 * CreateOver, which makes the target and then the quad; CreateFromTexture joins at CreateOver with
 * a texture made elsewhere. What the previous stage drew into the target is what Render's quad
 * reads, so target and quad have to refer to the same texture, and SetTexture and Resize move
 * both. The static helpers put shared data items on a developer panel and take them out again.
 */
#include "CScreenEffect.h"

#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiRenderer.h"
#include "NiScreenElements.h"
#include "NiScreenElementsData.h"
#include "NiShader.h"
#include "NiShaderRegistry.h"
#include "NiSingleShaderMaterial.h"
#include "NiTexturingProperty.h"

CScreenEffect::CScreenEffect(const char* pcShaderName, bool bEnabled, int32_t iID)
    : CPostProcessEffect(bEnabled, iID), m_kShaderName(pcShaderName), m_uiWidth(0), m_uiHeight(0)
{
    // Support is settled once, here: Create and CreateFromTexture refuse to make anything while
    // the flag is false. The lookup is skipped for a null name or a missing registry.
    NiShaderRegistry* pkRegistry = NiShaderRegistry::GetInstance();
    m_bSupported = pcShaderName && pkRegistry &&
                   pkRegistry->RetrieveShader(pcShaderName, NiShader::ANY_IMPLEMENTATION, false) != nullptr;
}

CScreenEffect::~CScreenEffect()
{
    // The quad goes first because its base map refers to the texture. It is also the order the
    // members would go in by themselves, the reverse of their declaration.
    m_spQuad = nullptr;
    m_spTexture = nullptr;
    m_spRenderTarget = nullptr;
}

void CScreenEffect::Initialize()
{
    // The zeros ask Create for the back buffer's size. SetEnabled reads the flag right after this
    // call to decide whether the effect may go on.
    m_bCreated = Create(0, 0);
}

void CScreenEffect::SetGlobalConstant(const char* pcName, const void* pvData, uint32_t uiSize)
{
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString(pcName), uiSize, pvData);
}

void CScreenEffect::AddPanelGroup(const char* pcGroup, CAppDataItem* const* ppkItems, const char* const* ppcLabels,
                                  uint32_t uiCount)
{
    CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer();
    // A group that already exists is left untouched, so when several effects ask for the same
    // group only the first call fills it.
    if (!pkDev || pkDev->FindGroup(pcGroup) || !pkDev->AddGroup(pcGroup))
        return;
    CAppDevDataGroup* pkGroup = pkDev->FindGroup(pcGroup);
    for (uint32_t i = 0; i < uiCount; i++)
        if (ppkItems[i] && ppcLabels[i])
            pkGroup->AddItem(ppkItems[i], ppcLabels[i]);
}

void CScreenEffect::RemoveSharedItems(const char* pcGroup, const char* const* ppcNames, uint32_t uiCount)
{
    // The panel's lines point at the items that go now.
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup(pcGroup))
            pkGroup->ClearItems();
    }
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    // Without a registry the loop ends before its first pass. Names that are not found are
    // skipped, so some items may already be gone.
    for (uint32_t i = 0; pkRegistry && i < uiCount; i++)
    {
        if (CAppDataItem* pkItem = pkRegistry->Find(ppcNames[i]))
            pkRegistry->Remove(&pkItem);
    }
}

NiRenderedTexture* CScreenEffect::CreateTargetTexture(uint32_t uiWidth, uint32_t uiHeight, NiRenderer* pkRenderer)
{
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eAlphaFormat = NiTexture::AF_DEFAULT;
    kPrefs.m_eMipMapped = NiTexture::MM_DEFAULT;
    return NiRenderedTexture::Create(uiWidth, uiHeight, pkRenderer, kPrefs);
}

bool CScreenEffect::SharesBackBufferDepth(uint32_t uiWidth, uint32_t uiHeight, NiRenderer* pkRenderer)
{
    // No renderer or no default group counts as not sharing. With a back buffer of 1024 by 768, a
    // target of 1024 by 768 shares and one of 512 by 768 does not.
    NiRenderTargetGroup* pkDefault = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    return pkDefault && uiWidth == pkDefault->GetWidth(0) && uiHeight == pkDefault->GetHeight(0);
}

bool CScreenEffect::CreateTarget(NiRenderedTexture* pkTexture, NiRenderer* pkRenderer)
{
    // At the back buffer's size the scene keeps its depth buffer; other sizes get one of their own.
    const bool bShare = SharesBackBufferDepth(pkTexture->GetWidth(), pkTexture->GetHeight(), pkRenderer);
    // Exactly one of the two flags is true, so the target has either the shared depth buffer or
    // its own, not both.
    m_spRenderTarget = NiRenderTargetGroup::Create(pkTexture->GetBuffer(), pkRenderer, bShare, !bShare);
    return m_spRenderTarget != nullptr;
}

bool CScreenEffect::Create(uint32_t uiWidth, uint32_t uiHeight)
{
    if (!m_bSupported)
        return false;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    NiRenderTargetGroup* pkDefault = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    if (!pkDefault)
        return false;
    // Each side falls back by itself: Create(512, 0) with a back buffer 768 high gives 512 by 768.
    // The local pointer holds the texture until CreateOver has stored it.
    NiRefPtr<NiRenderedTexture> spTexture = CreateTargetTexture(
        uiWidth ? uiWidth : pkDefault->GetWidth(0), uiHeight ? uiHeight : pkDefault->GetHeight(0), pkRenderer);
    return spTexture && CreateOver(spTexture, pkRenderer);
}

bool CScreenEffect::CreateOver(NiRenderedTexture* pkTexture, NiRenderer* pkRenderer)
{
    // The size is read from the texture, which must not be null, so it is right for a texture made
    // elsewhere too.
    m_uiWidth = pkTexture->GetWidth();
    m_uiHeight = pkTexture->GetHeight();
    // Stored before the quad is made, because CreateQuad takes its base map from this member.
    m_spTexture = pkTexture;
    if (!CreateTarget(pkTexture, pkRenderer))
    {
        m_spTexture = nullptr;
        return false;
    }
    if (!CreateQuad())
    {
        m_spQuad = nullptr;
        m_spRenderTarget = nullptr;
        return false;
    }
    return true;
}

bool CScreenEffect::CreateQuad()
{
    auto* pkData = new NiScreenElementsData(false, false, 1);
    // The quad is built in a local pointer and reaches m_spQuad only after the checks below have
    // passed; an early return drops the half-made one.
    NiRefPtr<NiScreenElements> spQuad = new NiScreenElements(pkData);
    const int iPolygon = pkData->Insert(4);
    // Both rectangles run from 0 to 1, so the whole texture covers the whole target.
    if (iPolygon < 0 || !pkData->SetRectangle(iPolygon, 0.0f, 0.0f, 1.0f, 1.0f) ||
        !pkData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, 1.0f, 1.0f))
        return false;
    pkData->UpdateBound();
    NiRefPtr<NiMaterial> spMaterial = NiSingleShaderMaterial::Create(m_kShaderName, true);
    if (!spMaterial || !spQuad->SetActiveMaterial(spMaterial))
        return false;
    auto* pkTexturing = new NiTexturingProperty;
    // Clamping matters with bilinear filtering: a wrapping map would blend the opposite border
    // into the screen's edges.
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(m_spTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                         NiTexturingProperty::FILTER_BILERP, nullptr));
    spQuad->AddRenderProperty(pkTexturing);
    spQuad->Update(0.0f);
    // The property was added after the quad was made, so its property state has to be rebuilt
    // before it is drawn.
    spQuad->RebuildPropertyState();
    spQuad->RebuildEffectState();
    m_spQuad = spQuad;
    return true;
}

bool CScreenEffect::SetQuadTexture(uint32_t uiSlot, NiTexture* pkTexture)
{
    NiTexturingProperty* pkTexturing =
        m_spQuad ? static_cast<NiTexturingProperty*>(m_spQuad->FindProperty(NiProperty::TEXTURING)) : nullptr;
    if (!pkTexturing)
        return false;
    // An existing map keeps its clamp and filter settings and changes only its texture; an empty
    // slot gets a new map with the base map's settings.
    if (NiTexturingProperty::Map* pkMap = pkTexturing->GetMap(uiSlot))
        pkMap->SetTexture(pkTexture);
    else
        pkTexturing->SetMap(uiSlot, new NiTexturingProperty::Map(pkTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                                 NiTexturingProperty::FILTER_BILERP, nullptr));
    m_spQuad->RebuildPropertyState();
    return true;
}

void CScreenEffect::Purge()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (m_spTexture && pkRenderer)
        pkRenderer->PurgeTexture(m_spTexture);
}

NiRenderTargetGroup* CScreenEffect::GetRenderTarget()
{
    return m_spRenderTarget;
}

NiRenderedTexture* CScreenEffect::GetTexture()
{
    return m_spTexture;
}

NiScreenElements* CScreenEffect::GetScreenQuad()
{
    return m_spQuad;
}

bool CScreenEffect::Render(NiRenderTargetGroup* pkTarget)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // These checks come before a target is taken into use, so a false result here leaves the
    // renderer's current target alone.
    if (!pkRenderer || !m_spQuad || !pkTarget)
        return false;
    if (!pkRenderer->BeginUsingRenderTargetGroup(pkTarget, 0))
        return false;
    pkRenderer->SetScreenSpaceCameraData();
    m_spQuad->DrawNow(pkRenderer);
    // The back buffer stays in use for whatever draws next.
    if (pkTarget != pkRenderer->GetDefaultRenderTargetGroup())
        pkRenderer->EndUsingRenderTargetGroup();
    return true;
}

bool CScreenEffect::CreateFromTexture(NiRenderedTexture* pkTexture)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // The order counts: CreateOver reads the texture without testing it.
    return m_bSupported && pkTexture && pkRenderer && CreateOver(pkTexture, pkRenderer);
}

bool CScreenEffect::SetTexture(NiRenderedTexture* pkTexture)
{
    if (!m_spRenderTarget)
        return CreateFromTexture(pkTexture);
    // A null texture is refused and the effect goes on with the one it has.
    if (!pkTexture)
        return false;
    m_uiWidth = pkTexture->GetWidth();
    m_uiHeight = pkTexture->GetHeight();
    m_spTexture = pkTexture;
    // The target group is kept and only its buffer is exchanged. The quad's base map must follow,
    // or the effect would go on sampling the old texture.
    m_spRenderTarget->AttachBuffer(pkTexture->GetBuffer(), 0);
    SetQuadTexture(0, pkTexture);
    return true;
}

bool CScreenEffect::Resize(uint32_t uiWidth, uint32_t uiHeight)
{
    if (!m_spRenderTarget)
    {
        m_bCreated = Create(uiWidth, uiHeight);
        return m_bCreated;
    }
    if (uiWidth == m_uiWidth && uiHeight == m_uiHeight)
        return true;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    NiRefPtr<NiRenderedTexture> spTexture = CreateTargetTexture(uiWidth, uiHeight, pkRenderer);
    // Nothing has been changed yet, so after a failure the old texture and size stay in use.
    if (!spTexture)
        return false;
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
    m_spTexture = spTexture;
    m_spRenderTarget->AttachBuffer(spTexture->GetBuffer(), 0);
    SetQuadTexture(0, spTexture);
    return true;
}

void CScreenEffect::SetShader(const char* pcShaderName)
{
    if (!m_bCreated || !m_spQuad)
        return;
    m_kShaderName = NiInternedString(pcShaderName);
    NiRefPtr<NiMaterial> spMaterial = NiSingleShaderMaterial::Create(m_kShaderName, true);
    // The texture, the target and the quad's properties stay as they are; without a material the
    // quad keeps the one it has.
    if (spMaterial)
        m_spQuad->SetActiveMaterial(spMaterial);
}
