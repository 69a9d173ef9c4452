// CAppPortalSystem: the portals of the current map: invisible boxes on the ground through which the player passes
// into another map. LoadPortals reads the map's "_portal.ini" (one section per portal, kept only when a row of the
// portal table names it for the map), places each portal's ground effect ("Portal.nif", at sea "Portal_sea.nif"),
// and hangs an outline of each box under the scene's hidden group 17. The position link on "DID_AVATAR_POSITION"
// watches the local player: stepping onto a portal (inside its turned box, or within 200 units of its centre)
// sends the portal request (family 5, subtype 110) once; leaving sends nothing.
//
// CAppPortal: one portal: name, position, sizes, rotation (rot.z + 180 degrees) and the inverse placement (a 2-D
// turn and move) that Contains uses. Owned by the system. An AppSingletonBase singleton; main thread.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAppDataObserver;
class NiLines;
struct CAppTravelRecord;

class CAppPortal
{
public:
    CAppPortal(const char* pcName, float fX, float fY, float fZ, float fLength, float fWidth, float fHeight,
               float fRotation);
    ~CAppPortal();
    CAppPortal(const CAppPortal&) = delete;
    CAppPortal& operator=(const CAppPortal&) = delete;

    // Whether the point lies inside the turned box (height is not tested).
    bool Contains(float fX, float fY, float fZ) const;
    void GetPosition(float& fX, float& fY, float& fZ) const;
    const std::string& GetName() const { return m_kName; }
    float GetRotation() const { return m_fRotation; }
    float GetLength() const { return m_fLength; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    NiLines* GetOutline() const { return m_spOutline; }

private:
    std::string m_kName;
    float m_fX, m_fY, m_fZ;
    float m_fLength, m_fWidth, m_fHeight;
    float m_fHalfLength, m_fHalfWidth, m_fHalfHeight;
    float m_fRotation;
    // Inverse placement: local = R(-rotation) * (point - position).
    float m_fCos, m_fSin;
    NiRefPtr<NiLines> m_spOutline;
};

class CAppPortalSystem : public AppSingletonBase<CAppPortalSystem>
{
public:
    // The distance in the ground plane within which the player counts as standing in a portal.
    static constexpr float NEAR_DISTANCE = 200.0f;
    // The height above a portal from which its effect is dropped onto the ground, and the effect's scale.
    static constexpr float DROP_HEIGHT = 400.0f;
    static constexpr float EFFECT_SCALE = 10.0f;

    // The rows of the portal table: the count and the row at a position (null past the end).
    using RowSource = const CAppTravelRecord* (*)(std::uint16_t usPos);

    CAppPortalSystem();
    ~CAppPortalSystem() override;

    static CAppPortalSystem* GetInstance();

    bool LoadPortals(const char* pcResName);
    void ClearPortals();
    // The current portal becomes the one at the local player's position (nothing is sent); the position link
    // is made once.
    void Activate();
    CAppPortal* FindPortalAt(float fX, float fY, float fZ) const;
    void CheckPosition(float fX, float fY, float fZ);
    CAppPortal* GetCurrentPortal() const { return m_pkCurrent; }

    std::uint32_t GetPortalCount() const { return static_cast<std::uint32_t>(m_kPortals.size()); }
    CAppPortal* GetPortal(std::uint32_t uiIndex) const
    {
        return uiIndex < m_kPortals.size() ? m_kPortals[uiIndex].get() : nullptr;
    }
    std::uint32_t GetRowCount() const { return static_cast<std::uint32_t>(m_kRows.size()); }

    // Where the portal table's rows come from (null: the data-table manager's portal table).
    static void SetRowSource(RowSource pfnSource);

private:
    class PositionLink;

    const CAppTravelRecord* FindRow(const std::string& kName) const;

    std::vector<std::unique_ptr<CAppPortal>> m_kPortals;
    std::vector<const CAppTravelRecord*> m_kRows;
    CAppPortal* m_pkCurrent = nullptr;
    std::unique_ptr<PositionLink> m_pkLink;
};
