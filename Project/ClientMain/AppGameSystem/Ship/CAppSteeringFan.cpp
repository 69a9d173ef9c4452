/*
 * Draws the sector between a ship's bow and a clicked direction as one dynamic strip of quads. The
 * constructor allocates the geometry once at its largest size and fills the fixed index list;
 * Update then rewrites vertices and colours in place and sets how many are live. SetDirection must
 * be given a unit vector, since Update takes dot products as cosines. Update does nothing unless
 * Attach has hung the shape under a node, and it detaches the shape itself when there is no turn
 * to show.
 */
#include "CAppSteeringFan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CAppShipBase.h"
#include "NiAlphaProperty.h"
#include "NiBoundSphere.h"
#include "NiColorA.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiStencilProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeDynamicData.h"
#include "NiVertexColorProperty.h"
#include "NiZBufferProperty.h"

CAppSteeringFan::CAppSteeringFan(CAppShipBase* pkShip) : m_pkShip(pkShip)
{
    auto* pkPositions = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * MAX_VERTICES));
    auto* pkColors = static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * MAX_VERTICES));
    for (int32_t i = 0; i < MAX_VERTICES; i++)
    {
        pkPositions[i] = NiVector3(0.0f, 0.0f, 0.0f);
        pkColors[i] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // A strip of quads: (2k, 2k+1, 2k+2) and (2k+1, 2k+3, 2k+2).
    constexpr int32_t iQuads = MAX_VERTICES / 2;
    auto* pusIndices = static_cast<uint16_t*>(NiEngineAlloc(sizeof(uint16_t) * 6 * iQuads));
    for (int32_t k = 0; k < iQuads; k++)
    {
        const uint16_t v = uint16_t(2 * k);
        const uint16_t ausQuad[6] = {
            v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 2)};
        std::memcpy(pusIndices + 6 * k, ausQuad, sizeof(ausQuad));
    }
    // 300 vertices in a strip make 298 triangles, or 149 quads that each share an edge with the
    // next. Update lowers both counts to what it wrote.
    m_spData = new NiTriShapeDynamicData(uint16_t(MAX_VERTICES), pkPositions, nullptr, pkColors, nullptr, 0, 0,
                                         uint16_t(MAX_VERTICES - 2), pusIndices, 0, 0);
    m_spData->SetKeepFlags(uint8_t(m_spData->GetKeepFlags() | 5));
    m_spShape = new NiTriShape(m_spData);
    m_spShape->SetName("SteeringFan");

    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    m_spShape->AddRenderProperty(pkAlpha);
    NiVertexColorProperty* pkColorsProperty = new NiVertexColorProperty;
    pkColorsProperty->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColorsProperty->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spShape->AddRenderProperty(pkColorsProperty);
    NiZBufferProperty* pkDepth = new NiZBufferProperty;
    pkDepth->SetZBufferTest(false);
    pkDepth->SetZBufferWrite(false);
    m_spShape->AddRenderProperty(pkDepth);
    NiStencilProperty* pkStencil = new NiStencilProperty;
    pkStencil->SetStencilOn(false);
    // The sweep runs either way round, which flips the winding of the triangles, so both faces
    // must be drawn.
    pkStencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    m_spShape->AddRenderProperty(pkStencil);
}

CAppSteeringFan::~CAppSteeringFan()
{
    // The shape hangs under a node the fan does not own, so it has to come off before the fan
    // goes.
    Detach();
}

void CAppSteeringFan::Attach(NiNode* pkRoot)
{
    if (m_bAttached || !pkRoot)
        return;
    pkRoot->AddChildNode(m_spShape);
    m_spShape->Update(0.0f);
    m_spShape->RebuildPropertyState();
    m_spShape->RebuildEffectState();
    m_bAttached = true;
}

void CAppSteeringFan::Detach()
{
    if (NiNode* pkParent = m_spShape ? m_spShape->GetParent() : nullptr)
        pkParent->RemoveChildNode(m_spShape);
    m_bAttached = false;
}

void CAppSteeringFan::Update(float fDeltaTime)
{
    NiNode* pkShipNode = m_pkShip ? m_pkShip->GetNode() : nullptr;
    if (!m_bAttached || !pkShipNode)
        return;
    const NiVector3 kFront = m_pkShip->GetShipForward() * -1.0f;
    const NiVector3 kSide = m_pkShip->GetShipSide();
    const float fSide = NiVector3::Dot(kSide, m_kDirection);
    // Zero when the direction lies exactly along the ship's axis, ahead or astern, and also while
    // no direction has been set.
    if (fSide == 0.0f)
    {
        Detach();
        return;
    }
    // The sector sweeps from the bow towards the click, on the side the click lies.
    const float fCos = NiVector3::Dot(kFront, m_kDirection);
    // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos gives
    // NaN, hence the two limits.
    const float fAngle = fCos >= 1.0f ? 0.0f : fCos <= -1.0f ? 3.14159265f : std::acos(fCos);
    const float fCross = kFront.x * m_kDirection.y - kFront.y * m_kDirection.x;
    const float fTarget = fCross < 0.0f ? -fAngle : fAngle;

    // Counts up by at least 1 a frame (0.25 s adds 25) and wraps from 127 to -128. The absolute
    // value below turns that into a steady rise and fall: 0 gives alpha 0.3, 64 gives 0.45 and
    // -128 gives 0.6.
    ms_cPulse = int8_t(uint8_t(int32_t(ms_cPulse) + std::max(1, int32_t(fDeltaTime * 100.0f))));
    const float fAlpha = (std::fabs(float(ms_cPulse) / 128.0f) + 1.0f) * 0.3f;

    NiVector3* pkPositions = m_spData->GetVertices();
    NiColorA* pkColors = m_spData->GetColors();
    int32_t n = 0;
    float fStep = 0.0f;
    const float fDirection = fTarget < 0.0f ? -1.0f : 1.0f;
    while (n + 2 <= MAX_VERTICES)
    {
        const float c = std::cos(fStep), s = std::sin(fStep);
        const NiVector3 kRay(c * kFront.x - s * kFront.y, s * kFront.x + c * kFront.y, kFront.z);
        pkPositions[n] = kRay * OUTER_RADIUS;
        pkPositions[n + 1] = kRay * INNER_RADIUS;
        pkColors[n] = pkColors[n + 1] = NiColorA(0.0f, 1.0f, 0.0f, fAlpha);
        n += 2;
        // min and max end the last step on exactly fTarget, so this equality is reached. A target
        // of 0.25 gives rays at 0, 0.1, 0.2 and 0.25, thus 8 vertices; a half turn takes about 66
        // of the 300.
        if (fStep == fTarget)
            break;
        fStep = fDirection > 0.0f ? std::min(fStep + ANGLE_STEP, fTarget) : std::max(fStep - ANGLE_STEP, fTarget);
    }
    // A target of 0 leaves a single ray of 2 vertices, which makes no triangle.
    if (n <= 3)
    {
        Detach();
        return;
    }
    m_spData->SetActiveVertexCount(uint16_t(n));
    m_spData->SetActiveTriangleCount(uint16_t(n - 2));
    m_spData->SetBound(NiBoundSphere(NiVector3(0.0f, 0.0f, 0.0f), OUTER_RADIUS));
    m_spData->MarkAsChanged(0x01 | 0x04);
    // Only the position comes from the ship's node; the heading is already in the rays.
    m_spShape->SetTranslate(pkShipNode->GetTranslate());
    m_spShape->Update(0.0f);
}
