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

private:
    CAppShipBase* m_pkShip;
    NiRefPtr<NiNode> m_spNode;
    NiRefPtr<NiTriShape> m_spFront;
    NiRefPtr<NiTriShape> m_spLeft;
    NiRefPtr<NiTriShape> m_spRight;
    bool m_bShown = false;
    float m_fFrontApex = 0.0f;
    float m_fSideApex = 0.0f;
};
