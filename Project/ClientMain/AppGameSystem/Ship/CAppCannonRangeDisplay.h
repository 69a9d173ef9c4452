// CAppCannonRangeDisplay: the cannon ranges drawn on the sea around the player's ship in the general battle mode:
// a front sector ahead of the bow and two broadside sectors, each a strip of 20 segments between the minimum and
// the maximum range. Drawn brightening the sea (source-colour by destination-colour blending of a grey emissive),
// without depth test. The general mode owns it; main thread only.
#pragma once

#include <cstdint>

#include "NiRefPtr.h"

class CAppShipBase;
class NiNode;
class NiTriShape;
class NiVector3;

// The seven values of a general mode's ranges: arcs in radians, ranges in world units.
struct CAppShipRangeRecord
{
    float m_fFrontArc = 0.5235988f;
    float m_fSideArc = 0.7853982f;
    float m_fFrontMax = 0.0f;
    float m_fFrontMin = 380.0f;
    float m_fSideMax = 0.0f;
    float m_fSideMin = 400.0f;
    float m_fHitRadius = 100.0f;
};

class CAppCannonRangeDisplay
{
public:
    static constexpr int32_t SEGMENTS = 20;

    CAppCannonRangeDisplay(CAppShipBase* pkShip, const CAppShipRangeRecord& kRecord);
    ~CAppCannonRangeDisplay();
    CAppCannonRangeDisplay(const CAppCannonRangeDisplay&) = delete;
    CAppCannonRangeDisplay& operator=(const CAppCannonRangeDisplay&) = delete;

    // Follows the ship: levelled to its heading, at its place.
    void Update(float fTime);
    // Under the battle-mode root (nothing without one) or off it.
    void Show(bool bShow);
    bool IsShown() const { return m_bShown; }
    NiNode* GetNode() const { return m_spNode; }
    NiTriShape* GetShape(int32_t iSide) const; // 0 front, 2 left, 3 right
    float GetFrontApex() const { return m_fFrontApex; }
    float GetSideApex() const { return m_fSideApex; }

    // The strip triangles shared by the battle displays: 20 quads over 42 vertices.
    static uint16_t* SharedIndices();
    // Sector strips of the battle displays at height 1 over the shared triangles (2n vertices, 2n - 2
    // triangles). A front sector opens towards -Y from its apex B / 2 towards +Y, the band from B + inner to
    // B + outer; a side sector opens towards +X from its apex c = (B / 2) / tan(arc / 2) towards -X (returned),
    // the band from c + inner + A / 2 to c + outer + A / 2.
    static NiTriShape* MakeFrontSector(const char* pcName, float fB, float fArc, float fOuter, float fInner,
                                       int32_t iSegments);
    static NiTriShape* MakeSideSector(const char* pcName, float fA, float fB, float fArc, float fOuter, float fInner,
                                      int32_t iSegments, float& fApex);
    static NiTriShape* CopyStrip(NiTriShape* pkShape, const char* pcName);
    // The display properties on the node (existing ones reused): grey brightens the sea by source colour times
    // destination colour of emissive 0.55, cyan blends emissive (0, 1, 1) by source alpha onto the destination
    // colour; no depth test or write.
    static void SetRangeProperties(NiNode* pkNode, bool bGrey);

private:
    static NiTriShape* MakeStrip(NiVector3* pkPositions, int32_t iSegments, const char* pcName);

    CAppShipBase* m_pkShip;
    NiRefPtr<NiNode> m_spNode;
    NiRefPtr<NiTriShape> m_spFront;
    NiRefPtr<NiTriShape> m_spLeft;
    NiRefPtr<NiTriShape> m_spRight;
    bool m_bShown = false;
    float m_fFrontApex = 0.0f;
    float m_fSideApex = 0.0f;
};
