// CAppShipGeneralBattleMode: the battle mode of the ship's normal guns. It shows the cannon ranges around the ship
// (a bow sector and two broadside sectors), fires at a clicked point inside a range or at an enemy it picks for an
// attack key, makes close attacks at the ship's sides and collects the monsters beside the ship every 0.5 s. The
// main cooldown (the guns) and the close-range cooldown start only from the server's records. The user ship control
// owns it; main thread only.
#pragma once

#include <memory>

#include "CAppCannonRangeDisplay.h"
#include "CAppShipBattleMode.h"
#include "CAppShipLockOnMarks.h"
#include "NiVector3.h"

class CAppObjectBase;

class CAppShipGeneralBattleMode : public CAppShipBattleMode
{
public:
    static constexpr float CLOSE_ARC = 1.0471976f;
    static constexpr float MANUAL_MARKER_SECONDS = 3.0f;
    static constexpr float COLLECT_INTERVAL = 0.5f;
    // Cursors: over a close zone with the guns ready, inside a cannon range.
    static constexpr int32_t CLOSE_CURSOR = 4;
    static constexpr int32_t CANNON_CURSOR = 5;

    CAppShipGeneralBattleMode(CAppAvatarShip* pkShip, const CAppShipRangeRecord& kRecord);
    ~CAppShipGeneralBattleMode() override;

    // The broadside (3 right, 2 left) or bow (0) cannon range holding the point; -1 outside them.
    int32_t CannonZone(const NiVector3& kPoint) const;
    // The side band between the hull and the broadside minimum range (3 right, 2 left); -1 outside.
    int32_t CloseZone(const NiVector3& kPoint) const;
    bool FireAt(const NiVector3& kPoint, int32_t iSide, bool bAutomatic, int32_t iTargetID);
    void SendCannonRequest(const NiVector3& kPoint, int32_t iSide, bool bAutomatic, int32_t iTargetID);
    bool CloseAttack(int32_t iSide);
    // Fires at the selected target while it is alive in the zone of the side, else at the nearest living monster
    // there (those attacking the player's ship first), which becomes the selected target.
    void AutoAim(int32_t iSide);
    // Rebuilds the range display for a new cannon range; false when the range is unchanged.
    bool SetCannonRange(float fRange);

    void UpdateWithCursor(float fTime, float fDeltaTime) override;
    void UpdateDisplay(float fTime, float fDeltaTime) override;
    void Update(float fTime, float fDeltaTime) override;
    bool OnClick(const NiVector3& kPosition) override;
    void Show(bool bShow) override;
    void OnCursorOverUI() override { HideMarker(); }
    void DrawLockOn(NiRenderer* pkRenderer, const NiCamera* pkCamera) override;
    // Selector 1 the guns, 0 the close range; others change nothing.
    bool StartCooldown(const uint8_t* pucRecord, size_t uiSize) override;
    void FrontAttack() override { AutoAim(0); }
    void RightAttack() override { AutoAim(3); }
    void LeftAttack() override { AutoAim(2); }
    void BackAttack() override { CloseAttack(1); }

    const CAppShipRangeRecord& GetRangeRecord() const { return m_kRecord; }
    CAppCannonRangeDisplay* GetRangeDisplay() const { return m_upDisplay.get(); }
    CAppShipCooldown& GetCloseCooldown() { return m_kCloseCooldown; }
    CAppShipLockOnMarks& GetLockOnMarks() { return m_kLockOn; }
    NiNode* GetHitRangeMarker() const { return m_spMarker; }
    bool IsMarkerShown() const { return m_bMarkerShown; }
    // Gathers the living monsters in the close zones (their side kept on them) into the target ids.
    void CollectTargets();

    // The random offsets of automatic shots (rand by default; tests install their own).
    using RandomFunction = int (*)();
    static void SetRandomFunction(RandomFunction pfnRandom) { ms_pfnRandom = pfnRandom; }

private:
    bool IsVolleyInProgress() const;
    void FireAutomatic(CAppObjectBase* pkTarget, int32_t iSide);
    void HideMarker();

    CAppShipRangeRecord m_kRecord;
    CAppShipCooldown m_kCloseCooldown;
    std::unique_ptr<CAppCannonRangeDisplay> m_upDisplay;
    CAppShipLockOnMarks m_kLockOn;
    NiRefPtr<NiNode> m_spMarker;
    bool m_bMarkerShown = false;
    NiVector3 m_kLastCannonTarget{0.0f, 0.0f, 0.0f};
    float m_fLastCannonRadius = 0.0f;
    static inline RandomFunction ms_pfnRandom = nullptr;
};
