/*
 * Draws the fading ribbons behind swung weapons and flying projectiles as triangle strips. The
 * base class owns the root node and the strips and applies shaders and textures. The sword tracer
 * and the projectile tail record positions in Update, smooth each window of four samples into
 * vertex pairs with a B-spline, turn the age of a pair into alpha and commit the strip. These
 * steps share the sample and vertex counts, and a new window normally rewinds the vertex count to
 * where the previous curve is to be joined. Update answers false when a tracer has ended.
 */
#include "CAppTracerEffect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "CAppCameraManager.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppScreenEffectManager.h"
#include "NiBoundSphere.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiSingleShaderMaterial.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeDynamicData.h"

namespace
{
// Alpha is 1 minus age times the fade rate, so the sword strip is cut at 0.2 after 0.8 / 4.2,
// about 0.19 seconds; the second strip's own cut comes at 0.9 / 3 = 0.3 seconds.
constexpr float SWORD_FADE = 4.2f;
constexpr float SWORD_MIN_ALPHA = 0.2f;
constexpr float SECOND_FADE = 3.0f;
constexpr float SECOND_MIN_ALPHA = 0.1f;
constexpr float TAIL_FADED_ALPHA = 0.08f;
constexpr float SWORD_MIN_SCREEN_STEP = 0.01f;
constexpr float TAIL_MIN_SCREEN_STEP = 0.0234375f;
constexpr float STEPS_PER_UNIT = 0.03f;
constexpr float PROJECT_TOLERANCE = 0.00001f;

float Now()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

std::string EffectTexturePath(const char* pcName)
{
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szEffectPath : "") + "Texture\\" + pcName;
}

NiVector3 Spline(const TracerSample* pkWindow, bool bTip, float fT)
{
    const auto P = [&](int i) { return bTip ? pkWindow[i].m_kTip : pkWindow[i].m_kBase; };
    return EvalUniformBSpline(P(0), P(1), P(2), P(3), fT, fT * fT, fT * fT * fT);
}

// The after-image shader draws only over the glow's chain: without an enabled glow it falls back to the plain
// tracer.
bool IsAfterImageScreenEffectActive()
{
    CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstancePointer();
    CPostProcessEffect* pkGlow = pkManager ? pkManager->FindEffect(CPostProcessEffect::ID_GLOW) : nullptr;
    return pkGlow && pkGlow->IsEnabled();
}
} // namespace

// The weights sum to 6, hence the final sixth. At fT 0 the result is (P0 + 4 P1 + P2) / 6 and at
// fT 1 it is (P1 + 4 P2 + P3) / 6, so the curve passes near its points, and one window ends where
// the window one sample later begins.
NiVector3 EvalUniformBSpline(const NiVector3& kP0, const NiVector3& kP1, const NiVector3& kP2, const NiVector3& kP3,
                             float fT, float fT2, float fT3)
{
    const float fB0 = 1.0f - 3.0f * fT + 3.0f * fT2 - fT3;
    const float fB1 = 4.0f - 6.0f * fT2 + 3.0f * fT3;
    const float fB2 = 1.0f + 3.0f * fT + 3.0f * fT2 - 3.0f * fT3;
    const float fB3 = fT3;
    return (kP0 * fB0 + kP1 * fB1 + kP2 * fB2 + kP3 * fB3) * (1.0f / 6.0f);
}

// --- Index list -----------------------------------------------------------------------------------------------------

TracerIndexList::TracerIndexList(int32_t iPairs) : m_iPairs(std::max(iPairs, 1))
{
    m_kIndices.reserve(std::size_t(m_iPairs) * 6);
    for (int32_t q = 0; q < m_iPairs; q++)
    {
        // Each step joins pair q to pair q + 1; for q 0 that is (0, 1, 2) and (1, 3, 2), both with
        // the same winding. The last step names vertices past the last pair, but a strip draws one
        // step fewer than it has pairs.
        const uint16_t v = uint16_t(2 * q);
        m_kIndices.insert(m_kIndices.end(),
                          {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 2)});
    }
}

// Takes a list made by the caller. Missing entries become 0, so absent triangles collapse to (0,
// 0, 0) and cover no area.
TracerIndexList::TracerIndexList(int32_t iPairs, std::vector<uint16_t> kIndices)
    : m_iPairs(std::max(iPairs, 1)), m_kIndices(std::move(kIndices))
{
    // Every strip over the list reads (2 x pairs - 2) triangles of it.
    m_kIndices.resize(std::max(m_kIndices.size(), std::size_t(m_iPairs) * 6), 0);
}

const TracerIndexList& TracerIndexList::GetShared()
{
    // Built on the first call and kept until the program ends, so strips can point into it without
    // owning it.
    static const TracerIndexList s_kShared(300);
    return s_kShared;
}

// --- Base
// -------------------------------------------------------------------------------------------------------------

CAppTracerEffect::CAppTracerEffect(const TracerIndexList* pkIndices, int32_t iCapacity)
    : m_pusIndices(pkIndices ? pkIndices->Get() : nullptr),
      m_iCapacity(pkIndices ? std::clamp(iCapacity, 0, std::min(pkIndices->GetPairs(), 0x7FFE / 2)) : 0)
{
    m_spRoot = new NiNode;
}

CAppTracerEffect::~CAppTracerEffect() = default;

// Creates one shape with room for the full capacity and hangs it under the root. Without an index
// list the capacity is 0, so the answer is null and the tracer stays without a strip, which makes
// its update answer false.
CAppTracerEffect::Strip* CAppTracerEffect::AddStrip(const char* pcName)
{
    if (!m_pusIndices || m_iCapacity <= 1)
        return nullptr;
    const uint32_t uiVertices = uint32_t(2 * m_iCapacity);
    auto* pkPositions = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * uiVertices));
    auto* pkColors = static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * uiVertices));
    auto* pkTexCoords = static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * uiVertices));
    for (uint32_t i = 0; i < uiVertices; i++)
    {
        pkPositions[i] = NiVector3(0.0f, 0.0f, 0.0f);
        pkColors[i] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
        pkTexCoords[i] = NiVector2(0.0f, 0.0f);
    }
    Strip kStrip;
    kStrip.m_pkPositions = pkPositions;
    kStrip.m_pkColors = pkColors;
    kStrip.m_pkTexCoords = pkTexCoords;
    // The data owns the three arrays; the index list stays the creator's.
    kStrip.m_spData =
        new NiTriShapeDynamicData(uint16_t(uiVertices), pkPositions, nullptr, pkColors, pkTexCoords, 1, 0,
                                  uint16_t(uiVertices - 2), const_cast<uint16_t*>(m_pusIndices), 0, 0, true);
    kStrip.m_spData->SetConsistency(NiGeometryData::VOLATILE);
    kStrip.m_spData->MarkAsChanged(0x01 | 0x04 | 0x08);
    kStrip.m_spShape = new NiTriShape(kStrip.m_spData);
    kStrip.m_spShape->SetName(pcName);
    m_spRoot->AddChildNode(kStrip.m_spShape);
    m_spRoot->Update(Now(), true);
    m_spRoot->RebuildPropertyState();
    m_spRoot->RebuildEffectState();
    m_kStrips.push_back(kStrip);
    return &m_kStrips.back();
}

void CAppTracerEffect::Destroy()
{
    ReleaseStrips();
    delete this;
}

void CAppTracerEffect::ReleaseStrips()
{
    for (Strip& kStrip : m_kStrips)
    {
        // Another holder may keep a shape alive after the tracer is gone; with both counts at 0 it
        // has nothing to draw from the borrowed index list.
        kStrip.m_spData->SetActiveTriangleCount(0);
        kStrip.m_spData->SetActiveVertexCount(0);
    }
    m_kStrips.clear();
}

NiTriShape* CAppTracerEffect::GetShape(int32_t iStrip) const
{
    return iStrip >= 0 && std::size_t(iStrip) < m_kStrips.size() ? m_kStrips[iStrip].m_spShape.Get() : nullptr;
}

NiTriShapeDynamicData* CAppTracerEffect::GetStripData(int32_t iStrip) const
{
    return iStrip >= 0 && std::size_t(iStrip) < m_kStrips.size() ? m_kStrips[iStrip].m_spData.Get() : nullptr;
}

const NiVector3* CAppTracerEffect::GetPositions(int32_t iStrip) const
{
    return iStrip >= 0 && std::size_t(iStrip) < m_kStrips.size() ? m_kStrips[iStrip].m_pkPositions : nullptr;
}

const NiColorA* CAppTracerEffect::GetColors(int32_t iStrip) const
{
    return iStrip >= 0 && std::size_t(iStrip) < m_kStrips.size() ? m_kStrips[iStrip].m_pkColors : nullptr;
}

NiCamera* CAppTracerEffect::GetCamera()
{
    if (ms_pkCameraOverride)
        return ms_pkCameraOverride;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    return pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
}

// Answers false, with nothing stored in fDistance, when there is no camera or a point does not
// project. The samplers then reject the sample.
bool CAppTracerEffect::ScreenDistance(NiCamera* pkCamera, const NiVector3& kA, const NiVector3& kB, float& fDistance)
{
    float fAX, fAY, fBX, fBY;
    if (!pkCamera || !pkCamera->WorldPointToScreen(kA, fAX, fAY, PROJECT_TOLERANCE) ||
        !pkCamera->WorldPointToScreen(kB, fBX, fBY, PROJECT_TOLERANCE))
        return false;
    fDistance = std::sqrt((fAX - fBX) * (fAX - fBX) + (fAY - fBY) * (fAY - fBY));
    return true;
}

// Publishes the first iVertices entries of the strip's arrays. A negative iTriangles derives the
// count: 5 pairs are 10 vertices and 8 triangles. The bound is computed anew because the vertices
// have moved, and a stale one could get a visible ribbon culled.
void CAppTracerEffect::CommitStrip(Strip& kStrip, int32_t iVertices, float fTime, int32_t iTriangles) const
{
    kStrip.m_spData->SetActiveTriangleCount(uint16_t(iTriangles >= 0 ? iTriangles : std::max(iVertices - 2, 0)));
    kStrip.m_spData->SetActiveVertexCount(uint16_t(iVertices));
    NiVector3 kMin(FLT_MAX, FLT_MAX, FLT_MAX), kMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int32_t i = 0; i < iVertices; i++)
    {
        const NiVector3& k = kStrip.m_pkPositions[i];
        kMin = NiVector3(std::min(kMin.x, k.x), std::min(kMin.y, k.y), std::min(kMin.z, k.z));
        kMax = NiVector3(std::max(kMax.x, k.x), std::max(kMax.y, k.y), std::max(kMax.z, k.z));
    }
    NiBoundSphere kBound;
    if (iVertices > 0)
    {
        const NiVector3 kCenter = (kMin + kMax) * 0.5f;
        // The farthest vertex by squared distance, one root at the end (the same radius: the root is monotonic).
        float fSquared = 0.0f;
        for (int32_t i = 0; i < iVertices; i++)
            fSquared = std::max(fSquared, (kStrip.m_pkPositions[i] - kCenter).SqrLength());
        kBound = NiBoundSphere(kCenter, std::sqrt(fSquared));
    }
    kStrip.m_spData->SetBound(kBound);
    kStrip.m_spData->MarkAsChanged(0x01 | 0x04 | 0x08);
    kStrip.m_spShape->Update(fTime, true);
}

void CAppTracerEffect::ApplyShaderName(Strip& kStrip, const char* pcName)
{
    if (NiMaterial* pkMaterial = NiSingleShaderMaterial::Create(pcName, true))
        kStrip.m_spShape->SetActiveMaterial(pkMaterial);
}

// Looks for a texturing property stored under the texture name and registers a new one when there
// is none, so later tracers can find it. Without an effect manager each call makes its own.
void CAppTracerEffect::ApplyTexture(Strip& kStrip, const char* pcName)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // The tracer templates hold only the texturing properties tracers store there.
    NiTexturingProperty* pkProperty =
        pkEffects ? static_cast<NiTexturingProperty*>(pkEffects->FindTracerTemplate(pcName)) : nullptr;
    if (!pkProperty)
    {
        pkProperty = new NiTexturingProperty(EffectTexturePath(pcName).c_str());
        if (pkEffects)
            pkEffects->AddTracerTemplate(pcName, pkProperty);
    }
    // Holds a reference through the removal below, since the shape may already be carrying this
    // same property.
    NiRefPtr<NiTexturingProperty> spKeep = pkProperty;
    kStrip.m_spShape->RemoveRenderPropertyOfType(NiProperty::TEXTURING);
    kStrip.m_spShape->AddRenderProperty(pkProperty);
    kStrip.m_spShape->Update(Now(), true);
    kStrip.m_spShape->RebuildEffectState();
    kStrip.m_spShape->RebuildPropertyState();
}

void CAppTracerEffect::ApplyShaderMap(Strip& kStrip, const char* pcName, const std::string& kShaderName)
{
    NiRefPtr<NiTexture> spTexture;
    if (kShaderName == "FxAfterImageTracer")
        spTexture = nullptr; // the render target of the active screen effect; none exists yet
    else
        spTexture = NiSourceTexture::Create(EffectTexturePath(pcName).c_str());
    // The map is hung on the texturing property the shape already has, so the texture must be
    // applied first; without that property nothing is set.
    auto* pkProperty = static_cast<NiTexturingProperty*>(kStrip.m_spShape->FindProperty(NiProperty::TEXTURING));
    if (pkProperty && spTexture)
        pkProperty->SetShaderMap(0, new NiTexturingProperty::ShaderMap(spTexture, 0));
}

// The glow is tested only here: a tracer that fell back to "FxTracer" keeps it until it is named
// again, even if the glow is enabled later. Call this before SetShaderMap, which reads the stored
// name and skips the plain shader.
void CAppTracerEffect::SetShaderName(const char* pcName)
{
    if (!pcName || !*pcName)
        return;
    m_kShaderName = pcName;
    if (m_kShaderName == "FxAfterImageTracer" && !IsAfterImageScreenEffectActive())
        m_kShaderName = "FxTracer";
    if (!m_kStrips.empty())
        ApplyShaderName(m_kStrips[0], m_kShaderName.c_str());
}

void CAppTracerEffect::SetTexture(const char* pcName)
{
    if (pcName && *pcName && !m_kStrips.empty())
        ApplyTexture(m_kStrips[0], pcName);
}

void CAppTracerEffect::SetShaderMap(const char* pcName)
{
    if (!pcName || !*pcName || m_kShaderName == "FxTracer" || m_kStrips.empty())
        return;
    ApplyShaderMap(m_kStrips[0], pcName, m_kShaderName);
}

// --- Sword tracer ---------------------------------------------------------------------------------------------------

CAppSwordTracer::CAppSwordTracer(const void* pvOwnerRecord, const TracerIndexList* pkIndices, int32_t iCapacity)
    : CAppTracerEffect(pkIndices, iCapacity), m_pvOwnerRecord(pvOwnerRecord)
{
    m_kSamples.resize(std::size_t(m_iCapacity));
    m_kPairTimes.resize(std::size_t(m_iCapacity));
    m_kWork.resize(std::size_t(2 * m_iCapacity));
    m_iVertexLimit = 2 * m_iCapacity;
    AddStrip("SwordTracer");
}

void CAppSwordTracer::Start()
{
    // Only the counters are rewound; old samples and pairs are overwritten as new ones arrive.
    m_iVertexCount = 0;
    m_iSampleCount = 0;
}

// Turns the four samples ending at iLast, which must be at least 3, into pairs appended at
// m_iVertexCount: one per curve step, then the newest sample as it was measured. The pair closest
// to the third sample is noted in that sample as the place where the next window joins.
void CAppSwordTracer::TessellateWindow(int32_t iLast)
{
    TracerSample* pkWindow = &m_kSamples[std::size_t(iLast - 3)];
    TracerSample& kP2 = pkWindow[2];
    const TracerSample& kP3 = pkWindow[3];
    int32_t iSteps = int32_t(NiVector3::Distance(kP3.m_kBase, pkWindow[0].m_kBase) * STEPS_PER_UNIT);
    // Shortens the curve to the room left. With a limit of 600, 590 vertices and 6 wanted steps,
    // 604 is too many, so 10 / 2 - 1 = 4 steps remain. With no room at all this gives -1 and
    // nothing is added.
    if (m_iVertexCount + 2 * iSteps + 2 >= m_iVertexLimit)
        iSteps = (m_iVertexLimit - m_iVertexCount) / 2 - 1;
    if (iSteps < 0)
        return;
    float fBest = FLT_MAX;
    for (int32_t i = 0; i <= iSteps; i++)
    {
        // Samples close together give 0 steps; the pair at fT 0 is still tried, without dividing
        // by 0.
        const float fT = iSteps ? float(i) / float(iSteps) : 0.0f;
        const NiVector3 kBase = Spline(pkWindow, false, fT);
        const float fDistance = NiVector3::Distance(kBase, kP2.m_kBase);
        if (fDistance < fBest)
        {
            fBest = fDistance;
            kP2.m_usNearest = uint16_t(m_iVertexCount);
        }
        if (m_iVertexCount + 2 < m_iVertexLimit)
        {
            // Times run evenly from the third sample to the fourth: between 1.00 and 1.02 seconds
            // the middle step gets 1.01, so the fade has no jump inside the curve.
            m_kPairTimes[std::size_t(m_iVertexCount / 2)] = kP2.m_fTime + (kP3.m_fTime - kP2.m_fTime) * fT;
            m_kWork[std::size_t(m_iVertexCount)] = kBase;
            m_kWork[std::size_t(m_iVertexCount + 1)] = Spline(pkWindow, true, fT);
            m_iVertexCount += 2;
        }
    }
    if (m_iVertexCount + 2 < m_iVertexLimit)
    {
        m_kPairTimes[std::size_t(m_iVertexCount / 2)] = kP3.m_fTime;
        m_kWork[std::size_t(m_iVertexCount)] = kP3.m_kBase;
        m_kWork[std::size_t(m_iVertexCount + 1)] = kP3.m_kTip;
        m_iVertexCount += 2;
    }
}

// Copies pairs from the newest backwards and stops at the first one too faded to show. This relies
// on the pairs being stored in time order, so that those behind it are no brighter.
int32_t CAppSwordTracer::FillRenderArrays(float fTime)
{
    Strip& kStrip = m_kStrips[0];
    const int32_t iPairs = m_iVertexCount / 2;
    int32_t iOut = 0;
    for (int32_t j = iPairs - 1, k = 1; j >= 0; j--, k++)
    {
        const float fAlpha = 1.0f - std::min(1.0f, (fTime - m_kPairTimes[std::size_t(j)]) * SWORD_FADE);
        if (fAlpha < SWORD_MIN_ALPHA || iOut >= 2 * m_iCapacity)
            break;
        // With 10 stored pairs U runs from 0.1 at the blade to 1 at the oldest. It counts stored
        // pairs, not drawn ones, so a strip cut short by fading ends below 1.
        const float fU = float(k) / float(iPairs);
        kStrip.m_pkPositions[iOut] = m_kWork[std::size_t(2 * j)];
        kStrip.m_pkTexCoords[iOut] = NiVector2(fU, 1.0f);
        kStrip.m_pkPositions[iOut + 1] = m_kWork[std::size_t(2 * j + 1)];
        kStrip.m_pkTexCoords[iOut + 1] = NiVector2(fU, 0.0f);
        kStrip.m_pkColors[iOut] = kStrip.m_pkColors[iOut + 1] = NiColorA(0.0f, 0.0f, 0.5f, fAlpha);
        iOut += 2;
    }
    return iOut;
}

// While recording, samples the two blade nodes and extends the curve; afterwards it only lets the
// stored pairs fade. It answers false when the camera, strip or owner is missing, when recording
// runs out of room or lacks a blade node, or when the duration is used up.
bool CAppSwordTracer::Update(float fTime, float fDeltaTime)
{
    NiCamera* pkCamera = GetCamera();
    if (!pkCamera || m_kStrips.empty())
        return false;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkOwner =
        m_iOwnerID == -1 || !pkRegistry ? nullptr : pkRegistry->GetObject(AppObjectID(m_iOwnerID));
    if (!pkOwner)
        return false;
    NiNode* pkNode = pkOwner->GetNode();
    NiAVObject* pkBase = pkNode ? pkNode->FindObjectNamed("fire1") : nullptr;
    NiAVObject* pkTip = pkNode ? pkNode->FindObjectNamed("fire2") : nullptr;
    bool bHeadPair = false;
    if (m_bRecording)
    {
        if (m_iSampleCount >= m_iCapacity || m_iVertexCount >= m_iVertexLimit || !pkBase || !pkTip)
            return false;
        TracerSample kSample;
        kSample.m_kBase = pkBase->GetWorldTranslate();
        kSample.m_kTip = pkTip->GetWorldTranslate();
        kSample.m_fTime = fTime;
        if (m_iSampleCount == 0)
        {
            m_kSamples[0] = kSample;
            m_iSampleCount = 1;
            return true;
        }
        float fMoved = 0.0f;
        // The second sample is taken at once, later ones only when the tip has moved at least 0.01
        // on the screen since the last accepted sample, so a resting blade does not fill the
        // buffer.
        const bool bAccept =
            m_iSampleCount < 2 ||
            (m_iSampleCount < m_iCapacity &&
             ScreenDistance(pkCamera, m_kSamples[std::size_t(m_iSampleCount - 1)].m_kTip, kSample.m_kTip, fMoved) &&
             fMoved >= SWORD_MIN_SCREEN_STEP);
        if (bAccept)
        {
            const int32_t iK = m_iSampleCount;
            m_kSamples[std::size_t(iK)] = kSample;
            if (iK >= 3)
            {
                // Goes back to the pair noted by the previous window near its third sample, which
                // is the second sample now, and overwrites what follows. Otherwise the old raw end
                // pair would stay in the middle of the ribbon.
                m_iVertexCount = m_kSamples[std::size_t(iK - 2)].m_usNearest;
                TessellateWindow(iK);
            }
            m_iSampleCount = iK + 1;
        }
        if (m_iVertexCount < 4)
            return true;
        if (m_iVertexCount + 2 < m_iVertexLimit)
        {
            // A temporary pair at the present blade position keeps the ribbon attached to the
            // weapon between accepted samples. Both ways out below take it off again, so the next
            // update does not build on it.
            m_kPairTimes[std::size_t(m_iVertexCount / 2)] = fTime;
            m_kWork[std::size_t(m_iVertexCount)] = kSample.m_kBase;
            m_kWork[std::size_t(m_iVertexCount + 1)] = kSample.m_kTip;
            m_iVertexCount += 2;
            bHeadPair = true;
        }
    }
    const int32_t iOut = FillRenderArrays(fTime);
    // The total is compared before this frame is added: with a duration of 0.5 and frames of 0.2
    // it reads 0, 0.2, 0.4 and 0.6, so the fourth such update ends the tracer.
    if (m_fAccumulated > m_fDuration)
    {
        m_fAccumulated = 0.0f;
        if (bHeadPair)
            m_iVertexCount -= 2;
        return false;
    }
    m_fAccumulated += fDeltaTime;
    m_iRendered = iOut;
    CommitStrip(m_kStrips[0], iOut, fTime);
    if (bHeadPair)
        m_iVertexCount -= 2;
    return true;
}

// --- After-image tracers
// ----------------------------------------------------------------------------------------------

CAppAfterImageTracer::CAppAfterImageTracer(const void* pvOwnerRecord, const TracerIndexList* pkIndices,
                                           int32_t iCapacity)
    : CAppSwordTracer(pvOwnerRecord, pkIndices, iCapacity)
{
    AddStrip("ProjTail");
}

// Builds the second strip from the pairs just written to the first, so the sword update has to run
// before it and m_iRendered has to describe this same frame.
bool CAppAfterImageTracer::Update(float fTime, float fDeltaTime)
{
    const bool bAlive = CAppSwordTracer::Update(fTime, fDeltaTime);
    if (!bAlive || !m_bSecondStrip || m_iVertexCount < 4 || m_kStrips.size() < 2)
        return bAlive;
    const Strip& kFirst = m_kStrips[0];
    Strip& kSecond = m_kStrips[1];
    // While recording, the sword update has already taken its temporary pair off again; adding 2
    // counts it once more, so that j matches the drawn pairs.
    const int32_t iPairs = (m_iVertexCount + 2) / 2;
    int32_t iOut = 0;
    for (int32_t j = iPairs - 1, k = 1, m = 0; j >= 0; j--, k++, m++)
    {
        const float fAlpha =
            1.0f - std::min(1.0f, (fTime - m_kPairTimes[std::size_t(std::min(j, m_iCapacity - 1))]) * SECOND_FADE);
        // Beyond m_iRendered the first strip's arrays are not part of this frame, so the copy ends
        // there.
        if (fAlpha < SECOND_MIN_ALPHA || iOut >= m_iVertexLimit || 2 * m + 1 >= m_iRendered)
            break;
        const NiVector3& kB = kFirst.m_pkPositions[2 * m];
        const NiVector3& kT = kFirst.m_pkPositions[2 * m + 1];
        const float fU = float(k) / float(iPairs);
        // The strip covers the fifth of the blade nearest the base: with the base at 0 and the tip
        // at 100 it spans 0 to 20. The fade above only decides where the strip ends, since its
        // colour is constant.
        kSecond.m_pkPositions[iOut] = kB + (kT - kB) * 0.2f;
        kSecond.m_pkTexCoords[iOut] = NiVector2(fU, 0.0f);
        kSecond.m_pkPositions[iOut + 1] = kB;
        kSecond.m_pkTexCoords[iOut + 1] = NiVector2(fU, 1.0f);
        kSecond.m_pkColors[iOut] = kSecond.m_pkColors[iOut + 1] = NiColorA(0.0f, 0.0f, 0.0f, 1.0f);
        iOut += 2;
    }
    CommitStrip(kSecond, iOut, 0.0f);
    return bAlive;
}

// Unlike the first strip's name, this one is used as given, without a test of the glow.
void CAppAfterImageTracer::SetSecondShaderName(const char* pcName)
{
    if (!pcName || !*pcName || m_kStrips.size() < 2)
        return;
    m_kSecondShaderName = pcName;
    ApplyShaderName(m_kStrips[1], pcName);
}

void CAppAfterImageTracer::SetSecondTexture(const char* pcName)
{
    if (pcName && *pcName && m_kStrips.size() >= 2)
        ApplyTexture(m_kStrips[1], pcName);
}

void CAppAfterImageTracer::SetSecondShaderMap(const char* pcName)
{
    if (pcName && *pcName && m_kStrips.size() >= 2)
        ApplyShaderMap(m_kStrips[1], pcName, m_kSecondShaderName);
}

// The inner tracer gets the record pointer moved on by two 32-bit values, 8 bytes; null stays
// null. Both tracers' roots hang under one new root, so a single node carries the pair.
CAppDualAfterImageTracer::CAppDualAfterImageTracer(const void* pvOwnerRecord, const TracerIndexList* pkIndices,
                                                   int32_t iCapacity)
    : CAppAfterImageTracer(pvOwnerRecord, pkIndices, iCapacity),
      m_pkInner(new CAppAfterImageTracer(pvOwnerRecord ? static_cast<const uint32_t*>(pvOwnerRecord) + 2 : nullptr,
                                         pkIndices, iCapacity))
{
    m_spDualRoot = new NiNode;
    m_spDualRoot->AddChildNode(m_spRoot);
    m_spDualRoot->AddChildNode(m_pkInner->GetRoot());
    m_spDualRoot->Update(Now(), true);
}

CAppDualAfterImageTracer::~CAppDualAfterImageTracer()
{
    // The inner tracer deletes itself in Destroy, which also empties its strips; a plain delete
    // would skip that step.
    if (m_pkInner)
        m_pkInner->Destroy();
}

// Both tracers are updated on each call, but the inner one's answer alone decides whether the pair
// lives on.
bool CAppDualAfterImageTracer::Update(float fTime, float fDeltaTime)
{
    CAppAfterImageTracer::Update(fTime, fDeltaTime);
    return m_pkInner->Update(fTime, fDeltaTime);
}

// This and the calls below go to both tracers to keep them alike; one passed only to the base
// would change the outer ribbon alone.
void CAppDualAfterImageTracer::Start()
{
    CAppAfterImageTracer::Start();
    m_pkInner->Start();
}

void CAppDualAfterImageTracer::SetShaderName(const char* pcName)
{
    CAppAfterImageTracer::SetShaderName(pcName);
    m_pkInner->SetShaderName(pcName);
}

void CAppDualAfterImageTracer::SetTexture(const char* pcName)
{
    CAppAfterImageTracer::SetTexture(pcName);
    m_pkInner->SetTexture(pcName);
}

void CAppDualAfterImageTracer::SetShaderMap(const char* pcName)
{
    CAppAfterImageTracer::SetShaderMap(pcName);
    m_pkInner->SetShaderMap(pcName);
}

void CAppDualAfterImageTracer::StopRecording()
{
    CAppAfterImageTracer::StopRecording();
    m_pkInner->StopRecording();
}

void CAppDualAfterImageTracer::SetOwnerActor(int32_t iObjectID)
{
    CAppAfterImageTracer::SetOwnerActor(iObjectID);
    m_pkInner->SetOwnerActor(iObjectID);
}

void CAppDualAfterImageTracer::SetSecondShaderName(const char* pcName)
{
    CAppAfterImageTracer::SetSecondShaderName(pcName);
    m_pkInner->SetSecondShaderName(pcName);
}

void CAppDualAfterImageTracer::SetSecondTexture(const char* pcName)
{
    CAppAfterImageTracer::SetSecondTexture(pcName);
    m_pkInner->SetSecondTexture(pcName);
}

void CAppDualAfterImageTracer::SetSecondShaderMap(const char* pcName)
{
    CAppAfterImageTracer::SetSecondShaderMap(pcName);
    m_pkInner->SetSecondShaderMap(pcName);
}

void CAppDualAfterImageTracer::SetSecondStripEnabled(bool bOn)
{
    CAppAfterImageTracer::SetSecondStripEnabled(bOn);
    m_pkInner->SetSecondStripEnabled(bOn);
}

// --- Projectile tail
// --------------------------------------------------------------------------------------------------

CAppProjectileTail::CAppProjectileTail(NiAVObject* pkFollowed, const TracerIndexList* pkIndices, const char* pcTexture,
                                       int32_t iCapacity, float fWidth)
    : CAppTracerEffect(pkIndices, iCapacity), m_spFollowed(pkFollowed), m_kTexture(pcTexture ? pcTexture : ""),
      m_fWidth(fWidth)
{
    m_kSamples.resize(std::size_t(m_iCapacity));
    m_kPairTimes.resize(std::size_t(m_iCapacity));
    // The two strips share one path and are later opened along different axes, so the tail does
    // not vanish when one of them is seen edge-on.
    for (int32_t i = 0; i < 2; i++)
    {
        if (Strip* pkStrip = AddStrip("ProjTail"))
        {
            ApplyShaderName(*pkStrip, "FxProjTracer");
            if (!m_kTexture.empty())
                ApplyTexture(*pkStrip, m_kTexture.c_str());
        }
    }
    m_kShaderName = "FxProjTracer";
}

CAppProjectileTail::~CAppProjectileTail()
{
    if (m_ppkOwnerLink)
        *m_ppkOwnerLink = nullptr;
}

void CAppProjectileTail::Start()
{
    m_iVertexCount = 0;
    m_iSampleCount = 0;
}

// Drops the oldest pair by moving the rest down: with 6 vertices, entries 2 to 5 go to 0 to 3 and
// 4 remain. Colours and texture coordinates stay put because Update rewrites them. At least one
// pair must be stored.
void CAppProjectileTail::ScrollOut()
{
    for (Strip& kStrip : m_kStrips)
        std::copy(kStrip.m_pkPositions + 2, kStrip.m_pkPositions + m_iVertexCount, kStrip.m_pkPositions);
    std::copy(m_kPairTimes.begin() + 1, m_kPairTimes.begin() + m_iVertexCount / 2, m_kPairTimes.begin());
    m_bScrolled = true;
    m_iVertexCount -= 2;
}

// Both vertices start at the same point, and Widen opens them afterwards. There is no bounds test
// here, so callers scroll first when the arrays are full.
void CAppProjectileTail::WritePair(const NiVector3& kPoint, float fTime)
{
    m_kPairTimes[std::size_t(m_iVertexCount / 2)] = fTime;
    for (Strip& kStrip : m_kStrips)
        kStrip.m_pkPositions[m_iVertexCount] = kStrip.m_pkPositions[m_iVertexCount + 1] = kPoint;
    m_iVertexCount += 2;
}

// Works like the sword version, but with one point per sample, no shortening of the steps and no
// raw end pair. Once the arrays are full, a window adds a single pair in place of the oldest and
// stops.
void CAppProjectileTail::TessellateWindow(int32_t iLast)
{
    TracerSample* pkWindow = &m_kSamples[std::size_t(iLast - 3)];
    TracerSample& kP2 = pkWindow[2];
    const TracerSample& kP3 = pkWindow[3];
    const int32_t iSteps = int32_t(NiVector3::Distance(kP3.m_kBase, pkWindow[0].m_kBase) * STEPS_PER_UNIT);
    float fBest = FLT_MAX;
    for (int32_t i = 0; i <= iSteps; i++)
    {
        const float fT = iSteps ? float(i) / float(iSteps) : 0.0f;
        const NiVector3 kPoint = Spline(pkWindow, false, fT);
        const float fDistance = NiVector3::Distance(kPoint, kP2.m_kBase);
        if (fDistance < fBest)
        {
            fBest = fDistance;
            kP2.m_usNearest = uint16_t(m_iVertexCount);
        }
        const bool bFull = m_iVertexCount >= 2 * m_iCapacity;
        if (bFull)
        {
            m_iVertexCount = 2 * m_iCapacity;
            ScrollOut();
        }
        WritePair(kPoint, kP2.m_fTime + (kP3.m_fTime - kP2.m_fTime) * fT);
        if (bFull)
            return;
    }
}

// Gives pair i a width of i times m_fWidth / pairs, so the old end is a point: a width of 10 over
// 5 pairs gives 0, 2, 4, 6 and 8.
void CAppProjectileTail::Widen()
{
    const int32_t iPairs = m_iVertexCount / 2;
    if (iPairs == 0)
        return;
    const float fStep = m_fWidth / float(iPairs);
    NiVector3 kSide(m_kDirection.y, -m_kDirection.x, 0.0f);
    const float fLength = kSide.Length();
    // A direction without a horizontal part has no sideways vector, so the X axis is used and a
    // division by 0 avoided.
    kSide = fLength > 0.0f ? kSide * (1.0f / fLength) : NiVector3(1.0f, 0.0f, 0.0f);
    const NiVector3 akAxes[2] = {kSide, NiVector3(0.0f, 0.0f, 1.0f)};
    for (std::size_t s = 0; s < m_kStrips.size() && s < 2; s++)
    {
        NiVector3* pkPositions = m_kStrips[s].m_pkPositions;
        for (int32_t i = 0; i < iPairs; i++)
        {
            const float fTarget = float(i) * fStep;
            NiVector3& kA = pkPositions[2 * i];
            NiVector3& kB = pkPositions[2 * i + 1];
            // Pairs may be open from an earlier call, so only the difference is applied, half to
            // each end: a pair 8 wide that has to become 6 wide moves each end in by 1.
            const float fMove = (fTarget - NiVector3::Distance(kA, kB)) * 0.5f;
            kA = kA - akAxes[s] * fMove;
            kB = kB + akAxes[s] * fMove;
        }
    }
}

// Extends the tail to the followed object until it is stopped, then only fades what is there. New
// pairs are written before Widen, and the colours come last because they depend on the final
// number of pairs.
bool CAppProjectileTail::Update(float fTime, float /*fDeltaTime*/)
{
    if (m_kStrips.size() < 2)
        return false;
    if (!m_bStopped)
    {
        if (!m_spFollowed)
            return false;
        const NiVector3 kPoint = m_spFollowed->GetWorldTranslate();
        // A full sample buffer drops its oldest entry, where the sword tracer would end instead.
        if (m_iSampleCount >= m_iCapacity)
        {
            std::copy(m_kSamples.begin() + 1, m_kSamples.end(), m_kSamples.begin());
            m_iSampleCount = m_iCapacity - 1;
        }
        TracerSample kSample;
        kSample.m_kBase = kSample.m_kTip = kPoint;
        kSample.m_fTime = fTime;
        if (m_iSampleCount == 0)
        {
            m_kSamples[0] = kSample;
            m_iSampleCount = 1;
            return true;
        }
        float fMoved = 0.0f;
        const bool bAccept =
            m_iSampleCount < 2 ||
            (m_iSampleCount < m_iCapacity &&
             ScreenDistance(GetCamera(), kPoint, m_kSamples[std::size_t(m_iSampleCount - 1)].m_kBase, fMoved) &&
             fMoved >= TAIL_MIN_SCREEN_STEP);
        if (bAccept)
        {
            const int32_t iK = m_iSampleCount;
            m_kSamples[std::size_t(iK)] = kSample;
            if (iK >= 3)
            {
                // Once pairs have been scrolled, the noted indices no longer match the arrays. The
                // count is then set to the full mark, which makes TessellateWindow push out the
                // oldest pair rather than rewind.
                m_iVertexCount = m_bScrolled ? 2 * m_iCapacity : m_kSamples[std::size_t(iK - 2)].m_usNearest;
                TessellateWindow(iK);
            }
            m_iSampleCount = iK + 1;
        }
        if (m_iVertexCount >= 2 * m_iCapacity)
            ScrollOut();
        WritePair(kPoint, fTime);
        Widen();
    }
    // The first strip's colours and texture coordinates are computed; the other strip gets the same values.
    const int32_t iPairs = m_iVertexCount / 2;
    bool bAllFaded = true;
    NiColorA* pkColors = m_kStrips[0].m_pkColors;
    NiVector2* pkTexCoords = m_kStrips[0].m_pkTexCoords;
    const float* pfTimes = m_kPairTimes.data();
    const float fRate = m_fFadeRate;
    for (int32_t i = 0; i < iPairs; i++)
    {
        const float fAlpha = 1.0f - std::min(1.0f, (fTime - pfTimes[i]) * fRate);
        const float fU = float(iPairs - i) / float(iPairs);
        pkColors[2 * i] = pkColors[2 * i + 1] = NiColorA(1.0f, 1.0f, 1.0f, fAlpha);
        pkTexCoords[2 * i] = NiVector2(fU, 0.0f);
        pkTexCoords[2 * i + 1] = NiVector2(fU, 1.0f);
        bAllFaded = bAllFaded && fAlpha < TAIL_FADED_ALPHA;
    }
    for (std::size_t s = 1; s < m_kStrips.size(); s++)
    {
        std::copy(pkColors, pkColors + 2 * iPairs, m_kStrips[s].m_pkColors);
        std::copy(pkTexCoords, pkTexCoords + 2 * iPairs, m_kStrips[s].m_pkTexCoords);
    }
    // A stopped tail waits until its last pair is under 0.08: at a fade rate of 2 that takes a
    // little over 0.46 seconds. Passing m_fEndTime ends it in either state.
    if ((m_bStopped && bAllFaded) || fTime > m_fEndTime)
        return false;
    if (m_iVertexCount > 4)
    {
        // Each shape is updated once at time 0 (committing a strip updates its shape).
        for (Strip& kStrip : m_kStrips)
        {
            // After the stop the positions no longer change, so the counts and the bound still
            // hold and only colours and texture coordinates are marked.
            if (!m_bStopped)
                CommitStrip(kStrip, m_iVertexCount, 0.0f);
            else
            {
                kStrip.m_spData->MarkAsChanged(0x04 | 0x08);
                kStrip.m_spShape->Update(0.0f, true);
            }
        }
        // Both shapes hang under the root alone: one gathering of the states above serves both rebuilds.
        m_spRoot->RebuildPropertyState();
    }
    return true;
}
