// CAppShipBattleMode: the targeting and firing front end of the player's ship in battle, base of the general
// cannon mode and the special-weapon modes. It owns a display node, the main cooldown and the ids of targeted
// objects; the user ship control (which owns the mode objects) hands it every frame, every click on the sea and
// every attack key. Zones: 0 front, 1 back, 2 left (+side), 3 right (-side), -1 none. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "NiRefPtr.h"

class CAppAvatarShip;
class NiCamera;
class NiNode;
class NiRenderer;
class NiVector3;

// A countdown: ready until started with a number of milliseconds, then counting down by the frame time.
struct CAppShipCooldown
{
    int32_t m_iReady = 1;
    float m_fRemaining = 0.0f;
    float m_fTotal = 0.0f;
    float m_fProgress = 1.0f;

    bool IsReady() const { return m_iReady != 0; }
    void Start(uint32_t uiMilliseconds);
    void Update(float fDeltaTime);
};

class CAppShipBattleMode
{
public:
    explicit CAppShipBattleMode(CAppAvatarShip* pkShip);
    virtual ~CAppShipBattleMode();
    CAppShipBattleMode(const CAppShipBattleMode&) = delete;
    CAppShipBattleMode& operator=(const CAppShipBattleMode&) = delete;

    virtual void UpdateWithCursor(float /*fTime*/, float /*fDeltaTime*/) {}
    virtual void UpdateDisplay(float /*fTime*/, float /*fDeltaTime*/) {}
    // The main cooldown; the reload sound plays once when a running cooldown ends.
    virtual void Update(float fTime, float fDeltaTime);
    virtual bool OnClick(const NiVector3& /*kPosition*/) { return false; }
    // Hangs the display node under the control's mode root (nothing without one) or takes it off.
    virtual void Show(bool bShow);
    virtual void OnCursorOverUI() {}
    // The server's cooldown record: byte 0 selects the cooldown, bytes 1-4 the milliseconds (little-endian).
    // False for a record shorter than 5 bytes.
    virtual bool StartCooldown(const uint8_t* pucRecord, size_t uiSize);
    virtual int32_t GetZone(const NiVector3& /*kPosition*/) const { return -1; }
    // The sea scene's draw: lock-on marks over the targeted actors (modes with marks only).
    virtual void DrawLockOn(NiRenderer* /*pkRenderer*/, const NiCamera* /*pkCamera*/) {}
    virtual void FrontAttack() {}
    virtual void BackAttack() {}
    virtual void RightAttack() {}
    virtual void LeftAttack() {}

    // 0.0 (just fired) to 1.0 (ready).
    float GetCoolTimeProgress() const { return m_kCooldown.m_fProgress; }
    CAppShipCooldown& GetCooldown() { return m_kCooldown; }
    const CAppShipCooldown& GetCooldown() const { return m_kCooldown; }
    CAppAvatarShip* GetShip() const { return m_pkShip; }
    void SetShip(CAppAvatarShip* pkShip)
    {
        if (pkShip)
            m_pkShip = pkShip;
    }
    bool IsShown() const { return m_bShown; }
    const std::vector<int32_t>& GetTargets() const { return m_kTargets; }

    // The node the battle displays hang under (the user ship control's mode root).
    static NiNode* GetModeRoot();
    // The mouse cursor of the index (the system cursors; nothing before they exist).
    static void SetSysCursor(int32_t iCursor);
    // The milliseconds of a cooldown record (bytes 1-4, little-endian); false for a record shorter than 5 bytes.
    static bool ReadCooldownRecord(const uint8_t* pucRecord, size_t uiSize, uint32_t& uiMilliseconds);
    // The point lies in the band (fNear, fFar) from the apex and less than fHalfArc off the unit direction.
    static bool InZoneSector(const NiVector3& kPoint, const NiVector3& kApex, float fNear, float fFar,
                             const NiVector3& kDirection, float fHalfArc);

protected:
    NiRefPtr<NiNode> m_spDisplay;
    CAppAvatarShip* m_pkShip;
    CAppShipCooldown m_kCooldown;
    bool m_bShown = false;
    int32_t m_iEnergyCost = 0;
    int32_t m_iCursor = 1;
    bool m_bReloadPending = false;
    float m_fLastCollection = 0.0f;
    std::vector<int32_t> m_kTargets;
};
