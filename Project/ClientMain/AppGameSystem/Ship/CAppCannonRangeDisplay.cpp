#include "CAppCannonRangeDisplay.h"

#include <cmath>

#include "CAppShipBase.h"
#include "CAppShipBattleMode.h"
#include "NiAlphaProperty.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVertexColorProperty.h"
#include "NiZBufferProperty.h"

namespace
{
constexpr int32_t CANNON_RANGE_VERTICES = 2 * CAppCannonRangeDisplay::SEGMENTS;

// A sector strip of the given 40 positions over the shared triangles (the first 38).
NiTriShape* MakeRangeShape(NiVector3* pkPositions, const char* pcName)
{
    // The index list is shared; the data only borrows it.
    auto* pkData =
        new NiTriShapeData(uint16_t(CANNON_RANGE_VERTICES), pkPositions, nullptr, nullptr, nullptr, 0, 0,
                           uint16_t(CANNON_RANGE_VERTICES - 2), CAppCannonRangeDisplay::SharedIndices(), true);
    pkData->SetKeepFlags(uint8_t(pkData->GetKeepFlags() | 1));
    NiTriShape* pkShape = new NiTriShape(pkData);
    pkShape->SetName(pcName);
    return pkShape;
}

NiVector3* AllocRange()
{
    return static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * CANNON_RANGE_VERTICES));
}
} // namespace

uint16_t* CAppCannonRangeDisplay::SharedIndices()
{
    // (2k, 2k+1, 2k+2) and (2k+1, 2k+3, 2k+2) for k = 0..19.
    static uint16_t s_ausIndices[120] = {};
    static const bool s_bBuilt = []
    {
        for (int32_t k = 0; k < 20; k++)
        {
            const uint16_t v = uint16_t(2 * k);
            const uint16_t ausQuad[6] = {
                v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 2)};
            for (int32_t j = 0; j < 6; j++)
                s_ausIndices[6 * k + j] = ausQuad[j];
        }
        return true;
    }();
    (void)s_bBuilt;
    return s_ausIndices;
}

CAppCannonRangeDisplay::CAppCannonRangeDisplay(CAppShipBase* pkShip, const CAppShipRangeRecord& kRecord)
    : m_pkShip(pkShip), m_spNode(new NiNode(0))
{
    const float fB = pkShip ? pkShip->GetSizeB() : 0.0f;
    const float fA = pkShip ? pkShip->GetSizeA() : 0.0f;

    // Front: opens towards -Y, its apex B / 2 towards +Y.
    m_fFrontApex = fB;
    NiVector3* pkFront = AllocRange();
    for (int32_t i = 0; i < SEGMENTS; i++)
    {
        const float fTheta =
            kRecord.m_fFrontArc / 2.0f + 4.712389f - float(i) * kRecord.m_fFrontArc / float(SEGMENTS - 1);
        const float c = std::cos(fTheta), s = std::sin(fTheta);
        pkFront[2 * i] = NiVector3(c * (fB + kRecord.m_fFrontMax), s * (fB + kRecord.m_fFrontMax) + fB / 2.0f, 1.0f);
        pkFront[2 * i + 1] =
            NiVector3(c * (fB + kRecord.m_fFrontMin), s * (fB + kRecord.m_fFrontMin) + fB / 2.0f, 1.0f);
    }
    m_spFront = MakeRangeShape(pkFront, "FrontCannonRange");
    m_spNode->AddChildNode(m_spFront);

    // Sides: open towards +X with the apex c towards -X, so the edges pass through the ends of the hull.
    const float fHalfArc = kRecord.m_fSideArc / 2.0f;
    m_fSideApex = std::tan(fHalfArc) != 0.0f ? (fB / 2.0f) / std::tan(fHalfArc) : 0.0f;
    const float fOuter = m_fSideApex + kRecord.m_fSideMax + fA / 2.0f;
    const float fInner = m_fSideApex + kRecord.m_fSideMin + fA / 2.0f;
    NiVector3* pkSide = AllocRange();
    for (int32_t i = 0; i < SEGMENTS; i++)
    {
        const float fTheta = fHalfArc - float(i) * kRecord.m_fSideArc / float(SEGMENTS - 1);
        const float c = std::cos(fTheta), s = std::sin(fTheta);
        pkSide[2 * i] = NiVector3(c * fOuter - m_fSideApex, s * fOuter, 1.0f);
        pkSide[2 * i + 1] = NiVector3(c * fInner - m_fSideApex, s * fInner, 1.0f);
    }
    m_spLeft = MakeRangeShape(pkSide, "LeftCannonRange");
    NiVector3* pkRight = AllocRange();
    for (int32_t i = 0; i < CANNON_RANGE_VERTICES; i++)
        pkRight[i] = pkSide[i];
    m_spRight = MakeRangeShape(pkRight, "RightCannonRange");
    m_spNode->AddChildNode(m_spLeft);
    m_spNode->AddChildNode(m_spRight);

    // Brightens the sea: source colour by destination colour of a grey emissive.
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCCOLOR);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_DESTCOLOR);
    m_spNode->AddRenderProperty(pkAlpha);
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(NiColor(0.55f, 0.55f, 0.55f));
    pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetAlpha(1.0f);
    m_spNode->AddRenderProperty(pkMaterial);
    NiVertexColorProperty* pkColors = new NiVertexColorProperty;
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spNode->AddRenderProperty(pkColors);
    NiZBufferProperty* pkDepth = new NiZBufferProperty;
    pkDepth->SetZBufferTest(false);
    pkDepth->SetZBufferWrite(false);
    m_spNode->AddRenderProperty(pkDepth);
    m_spNode->Update(0.0f);
    m_spNode->RebuildPropertyState();
    m_spNode->RebuildEffectState();
}

CAppCannonRangeDisplay::~CAppCannonRangeDisplay()
{
    Show(false);
}

NiTriShape* CAppCannonRangeDisplay::GetShape(int32_t iSide) const
{
    return iSide == 0 ? m_spFront.Get() : iSide == 2 ? m_spLeft.Get() : iSide == 3 ? m_spRight.Get() : nullptr;
}

void CAppCannonRangeDisplay::Update(float fTime)
{
    NiNode* pkShipNode = m_pkShip ? m_pkShip->GetNode() : nullptr;
    if (!pkShipNode)
        return;
    const NiVector3 kY = pkShipNode->GetRotate().GetColumn(1);
    const NiVector3 kUp(0.0f, 0.0f, 1.0f);
    NiMatrix3x3 kLevel;
    kLevel.SetColumns(NiVector3::Cross(kY, kUp), kY, kUp);
    const NiMatrix3x3 kHalfTurn(-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    m_spFront->SetRotate(kLevel);
    m_spLeft->SetRotate(kLevel);
    m_spRight->SetRotate(kLevel * kHalfTurn);
    m_spNode->SetTranslate(pkShipNode->GetTranslate());
    m_spNode->Update(fTime);
}

void CAppCannonRangeDisplay::Show(bool bShow)
{
    if (bShow)
    {
        NiNode* pkRoot = CAppShipBattleMode::GetModeRoot();
        if (!pkRoot || m_bShown)
            return;
        pkRoot->AddChildNode(m_spNode);
        m_spNode->Update(0.0f);
        m_spNode->RebuildPropertyState();
        m_spNode->RebuildEffectState();
        m_bShown = true;
    }
    else if (m_bShown)
    {
        if (NiNode* pkParent = m_spNode->GetParent())
            pkParent->RemoveChildNode(m_spNode);
        m_bShown = false;
    }
}
