/*
 * Builds flat sectors that show a ship's cannon ranges on the sea and keeps them on the ship. The
 * constructor makes a front strip and one side strip from the ship's sizes and the range record,
 * copies the side strip for the other broadside and sets the render properties on their common
 * parent node. Show hangs that node under the battle-mode root or takes it off, while Update turns
 * the strips and moves the node to the ship. One static index list serves every strip, which
 * limits how long a strip can be.
 */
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

// iSegments counts vertex pairs (outer, inner), not quads: 20 pairs give 40 vertices, 19 quads and
// 38 triangles. The shared list reaches 42 vertices, so more than 21 pairs would read past its
// end.
NiTriShape* CAppCannonRangeDisplay::MakeStrip(NiVector3* pkPositions, int32_t iSegments, const char* pcName)
{
    // The index list is shared; the data only borrows it.
    auto* pkData = new NiTriShapeData(uint16_t(2 * iSegments), pkPositions, nullptr, nullptr, nullptr, 0, 0,
                                      uint16_t(2 * iSegments - 2), SharedIndices(), true);
    pkData->SetKeepFlags(uint8_t(pkData->GetKeepFlags() | 1));
    NiTriShape* pkShape = new NiTriShape(pkData);
    pkShape->SetName(pcName);
    return pkShape;
}

// The arc is centred on -Y, three quarters of a turn from +X. With B = 200 and outer = 1000 its
// middle lies at y = -1200 + 100 = -1100, so the range counts from B / 2 ahead of the ship's
// centre. iSegments must be at least 2, because the angle step divides by iSegments - 1.
NiTriShape* CAppCannonRangeDisplay::MakeFrontSector(const char* pcName, float fB, float fArc, float fOuter,
                                                    float fInner, int32_t iSegments)
{
    auto* pkFront = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * size_t(2 * iSegments)));
    for (int32_t i = 0; i < iSegments; i++)
    {
        // The angle falls as i grows: an arc of 30 degrees runs from 285 down to 255. With the
        // outer vertex first in each pair, the triangles wind counter-clockwise seen from +Z.
        const float fTheta = fArc / 2.0f + 4.712389f - float(i) * fArc / float(iSegments - 1);
        const float c = std::cos(fTheta), s = std::sin(fTheta);
        pkFront[2 * i] = NiVector3(c * (fB + fOuter), s * (fB + fOuter) + fB / 2.0f, 1.0f);
        pkFront[2 * i + 1] = NiVector3(c * (fB + fInner), s * (fB + fInner) + fB / 2.0f, 1.0f);
    }
    return MakeStrip(pkFront, iSegments, pcName);
}

NiTriShape* CAppCannonRangeDisplay::MakeSideSector(const char* pcName, float fA, float fB, float fArc, float fOuter,
                                                   float fInner, int32_t iSegments, float& fApex)
{
    const float fHalfArc = fArc / 2.0f;
    // Rays from (-apex, 0) at half the arc cross x = 0 at B / 2 to either side. With B = 200 and
    // an arc of 45 degrees the apex is 100 / 0.4142 = 241.4. A zero arc gets apex 0 instead of a
    // division by zero.
    fApex = std::tan(fHalfArc) != 0.0f ? (fB / 2.0f) / std::tan(fHalfArc) : 0.0f;
    // The radii count from the apex, whose distance is taken off again at each vertex, so on the
    // middle ray the band ends at outer + A / 2 from the ship's centre.
    const float fFar = fApex + fOuter + fA / 2.0f;
    const float fNear = fApex + fInner + fA / 2.0f;
    auto* pkSide = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * size_t(2 * iSegments)));
    for (int32_t i = 0; i < iSegments; i++)
    {
        const float fTheta = fHalfArc - float(i) * fArc / float(iSegments - 1);
        const float c = std::cos(fTheta), s = std::sin(fTheta);
        pkSide[2 * i] = NiVector3(c * fFar - fApex, s * fFar, 1.0f);
        pkSide[2 * i + 1] = NiVector3(c * fNear - fApex, s * fNear, 1.0f);
    }
    return MakeStrip(pkSide, iSegments, pcName);
}

// The copy gets its own position array, so the two shapes share only the index list.
NiTriShape* CAppCannonRangeDisplay::CopyStrip(NiTriShape* pkShape, const char* pcName)
{
    const auto* pkData = static_cast<const NiTriShapeData*>(pkShape->GetModelData());
    const uint16_t usVertices = pkData->GetVertexCount();
    auto* pkCopy = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usVertices));
    for (uint16_t i = 0; i < usVertices; i++)
        pkCopy[i] = pkData->GetVertices()[i];
    return MakeStrip(pkCopy, usVertices / 2, pcName);
}

void CAppCannonRangeDisplay::SetRangeProperties(NiNode* pkNode, bool bGrey)
{
    // Grey brightens the sea (source colour by destination colour of a grey emissive); cyan tints it by alpha.
    NiAlphaProperty* pkAlpha = static_cast<NiAlphaProperty*>(pkNode->FindProperty(NiProperty::ALPHA));
    if (!pkAlpha)
    {
        pkAlpha = new NiAlphaProperty;
        pkNode->AddRenderProperty(pkAlpha);
    }
    // Each side is weighted by its own colour: a grey source of 0.55 over a sea channel of 0.4
    // gives 0.3025 + 0.16 = 0.46.
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(bGrey ? NiAlphaProperty::ALPHA_SRCCOLOR : NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_DESTCOLOR);
    NiMaterialProperty* pkMaterial = static_cast<NiMaterialProperty*>(pkNode->FindProperty(NiProperty::MATERIAL));
    if (!pkMaterial)
    {
        pkMaterial = new NiMaterialProperty;
        pkNode->AddRenderProperty(pkMaterial);
    }
    pkMaterial->SetEmittance(bGrey ? NiColor(0.55f, 0.55f, 0.55f) : NiColor(0.0f, 1.0f, 1.0f));
    pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetAlpha(1.0f);
    // Unlike blending and material, which are set again on every call, an existing vertex colour
    // or depth property is left as it is.
    if (!pkNode->FindProperty(NiProperty::VERTEX_COLOR))
    {
        NiVertexColorProperty* pkColors = new NiVertexColorProperty;
        pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
        pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        pkNode->AddRenderProperty(pkColors);
    }
    if (!pkNode->FindProperty(NiProperty::ZBUFFER))
    {
        NiZBufferProperty* pkDepth = new NiZBufferProperty;
        pkDepth->SetZBufferTest(false);
        pkDepth->SetZBufferWrite(false);
        pkNode->AddRenderProperty(pkDepth);
    }
    // The shapes take their render state from the node's properties, so it is rebuilt after the
    // changes; the children must already be attached.
    pkNode->Update(0.0f);
    pkNode->RebuildPropertyState();
    pkNode->RebuildEffectState();
}

uint16_t* CAppCannonRangeDisplay::SharedIndices()
{
    // (2k, 2k+1, 2k+2) and (2k+1, 2k+3, 2k+2) for k = 0..19.
    static uint16_t s_ausIndices[120] = {};
    // The static initialiser fills the list once, on the first call. The last quad, k = 19, uses
    // vertices 38 to 41.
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

// The ship is held by plain pointer and must outlive the calls to Update. Without a ship both
// sizes count as 0.
CAppCannonRangeDisplay::CAppCannonRangeDisplay(CAppShipBase* pkShip, const CAppShipRangeRecord& kRecord)
    : m_pkShip(pkShip), m_spNode(new NiNode(0))
{
    const float fB = pkShip ? pkShip->GetSizeB() : 0.0f;
    const float fA = pkShip ? pkShip->GetBodyWidth() : 0.0f;

    // Front: opens towards -Y, its apex B / 2 towards +Y.
    m_fFrontApex = fB;
    m_spFront = MakeFrontSector("FrontCannonRange", fB, kRecord.m_fFrontArc, kRecord.m_fFrontMax, kRecord.m_fFrontMin,
                                SEGMENTS);
    m_spNode->AddChildNode(m_spFront);
    // Sides: open towards +X with the apex c towards -X, so the edges pass through the ends of the hull.
    m_spLeft = MakeSideSector("LeftCannonRange", fA, fB, kRecord.m_fSideArc, kRecord.m_fSideMax, kRecord.m_fSideMin,
                              SEGMENTS, m_fSideApex);
    // The copy still opens towards +X like the left strip; only Update turns it to the other side.
    m_spRight = CopyStrip(m_spLeft, "RightCannonRange");
    m_spNode->AddChildNode(m_spLeft);
    m_spNode->AddChildNode(m_spRight);
    SetRangeProperties(m_spNode, true);
}

CAppCannonRangeDisplay::~CAppCannonRangeDisplay()
{
    // Without this the root's reference would keep the node in the scene after the display is
    // gone.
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
    // Only the ship's Y axis is taken over, so its roll does not tilt the sectors.
    const NiVector3 kY = pkShipNode->GetRotate().GetColumn(1);
    const NiVector3 kUp(0.0f, 0.0f, 1.0f);
    NiMatrix3x3 kLevel;
    kLevel.SetColumns(NiVector3::Cross(kY, kUp), kY, kUp);
    const NiMatrix3x3 kHalfTurn(-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    m_spFront->SetRotate(kLevel);
    m_spLeft->SetRotate(kLevel);
    // The half turn acts first, in the strip's own space, and swaps +X for -X. A turn, unlike a
    // mirror, keeps the winding.
    m_spRight->SetRotate(kLevel * kHalfTurn);
    m_spNode->SetTranslate(pkShipNode->GetTranslate());
    m_spNode->Update(fTime);
}

void CAppCannonRangeDisplay::Show(bool bShow)
{
    if (bShow)
    {
        // With no root the flag stays false, so a later call can still show the display; a
        // repeated call does not attach the node twice.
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
