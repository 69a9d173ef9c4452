// The special-weapon battle modes: the battle mode in force while the player aims the ship's special weapon. Each
// draws the weapon's reach around the ship, tells the cursor whether a valid point lies under it and sends the
// weapon's request when the player clicks or presses an attack key, after the cooldown, magic stone and energy
// checks (the server's answers start the cooldown and spend the energy). The great cannon, torpedo, ram and mine
// modes fire at a point (CAppShipWeaponBattleMode); the lock-on barrage fires at the targets collected beside
// the ship. The user ship control creates the mode of the hull's class letter and owns it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CAppShipBattleMode.h"
#include "CAppShipLockOnMarks.h"
#include "NiVector3.h"

class CAppObjectBase;
class NiMatrix3x3;
class NiTriShape;

class CAppShipWeaponBattleMode : public CAppShipBattleMode
{
public:
    static constexpr int32_t SEGMENTS = 20;
    static constexpr int32_t RANGE_STATISTIC = 30;

    CAppShipWeaponBattleMode(CAppAvatarShip* pkShip, int32_t iCursor);
    ~CAppShipWeaponBattleMode() override;

    // The mode of a class letter (G, H, A, M, R) and its weapon type (1-5); null for another letter.
    static std::unique_ptr<CAppShipBattleMode> Create(char cLetter, CAppAvatarShip* pkShip, int32_t& iWeaponType);

    // Sends the weapon's request at the point; false when a check or the send refuses.
    virtual bool Fire(const NiVector3& /*kTarget*/) { return false; }

    void UpdateWithCursor(float fTime, float fDeltaTime) override;
    void UpdateDisplay(float fTime, float fDeltaTime) override;
    int32_t GetZone(const NiVector3& kPosition) const override;
    bool OnClick(const NiVector3& kPosition) override;
    void FrontAttack() override;
    void RightAttack() override;
    void LeftAttack() override;

    float GetAngle() const { return m_fAngle; }
    float GetOuterRadius() const { return m_fOuter; }
    float GetInnerRadius() const { return m_fInner; }
    int32_t GetCursor() const { return m_iCursorShown; }
    int32_t GetEnergyCost() const { return m_iEnergyCost; }
    NiNode* GetDisplay() const { return m_spDisplay; }
    // The alpha the display pulses with (0.2 to 0.5).
    float GetPulseAlpha() const;

    // Shared by every special-weapon mode: the main cooldown must be ready (else false, silently), a magic stone
    // fitted ("MAGICSTONE_NOT_HAVE_MSG1") and the selected ship's energy at least the cost
    // ("ENERGE_NOT_ENOUGH_MSG1").
    static bool CheckFire(CAppShipBattleMode& kMode, int32_t iEnergyCost);
    // The display's material alpha pulses with a program-wide counter: |counter / 128| x 0.3 + 0.2.
    static void Pulse(NiNode* pkDisplay, int8_t& cCounter, float fDeltaTime);
    // The ship's heading levelled (columns Y x U, Y, U with U up); false without a ship node.
    static bool LevelledShip(const CAppAvatarShip* pkShip, NiMatrix3x3& kRotation);
    // The special weapon range (ship statistic 30).
    static float WeaponRange();
    // The body record's size values of the fitted ship body (0 without one).
    static void BodySizes(const CAppAvatarShip* pkShip, float& fA, float& fB);
    // The ship body (part slot 0) and special weapon (slot 8) records both exist.
    static bool HasWeaponRecords(const CAppAvatarShip* pkShip);
    // The cursor for the sea point under the cursor: iCursor in a zone with the cooldown ready, else 0.
    static int32_t CursorFor(const CAppShipBattleMode& kMode, int32_t iCursor);

protected:
    void BuildFrontSector(float fAngle, float fOuter, float fInner);
    NiVector3 ShipPlace() const;
    NiVector3 ShipWorldPlace() const;
    NiVector3 Bow() const;

    float m_fBodyA = 0.0f;
    float m_fBodyB = 0.0f;
    float m_fBase = 0.0f;
    float m_fAngle = 0.0f;
    float m_fOuter = 0.0f;
    float m_fInner = 0.0f;
    int32_t m_iCursorShown = 0;
    NiRefPtr<NiTriShape> m_spSector;

private:
    static inline int8_t ms_cPulse = 0;
};

class CAppShipYamatoBattleMode : public CAppShipWeaponBattleMode
{
public:
    explicit CAppShipYamatoBattleMode(CAppAvatarShip* pkShip);
    bool Fire(const NiVector3& kTarget) override;
};

class CAppShipTorpedoBattleMode : public CAppShipWeaponBattleMode
{
public:
    explicit CAppShipTorpedoBattleMode(CAppAvatarShip* pkShip);
    bool Fire(const NiVector3& kTarget) override;
};

class CAppShipRammerBattleMode : public CAppShipWeaponBattleMode
{
public:
    static constexpr int32_t DEFAULT_ANGLE = 20;
    explicit CAppShipRammerBattleMode(CAppAvatarShip* pkShip);
    bool Fire(const NiVector3& kTarget) override;
};

class CAppShipMineBattleMode : public CAppShipWeaponBattleMode
{
public:
    static constexpr float INSTALL_RADIUS = 200.0f;
    static constexpr float MARKER_SECONDS = 3.0f;
    static constexpr float KEY_REACH = 0.8f;
    explicit CAppShipMineBattleMode(CAppAvatarShip* pkShip);
    ~CAppShipMineBattleMode() override;
    bool Fire(const NiVector3& kTarget) override;
    void UpdateWithCursor(float fTime, float fDeltaTime) override;
    void UpdateDisplay(float fTime, float fDeltaTime) override;
    int32_t GetZone(const NiVector3& kPosition) const override;
    bool OnClick(const NiVector3& kPosition) override;
    void Show(bool bShow) override;
    void FrontAttack() override;
    void BackAttack() override;
    void RightAttack() override;
    void LeftAttack() override;
    bool IsMarkerShown() const { return m_bMarkerShown; }

private:
    void HideMarker();

    NiRefPtr<NiNode> m_spMarker;
    bool m_bMarkerShown = false;
    NiVector3 m_kLastInstall{0.0f, 0.0f, 0.0f};
    NiRefPtr<NiTriShape> m_spLeft;
    NiRefPtr<NiTriShape> m_spRight;
    float m_fSideApex = 0.0f;
    float m_fSideAngle = 0.0f;
    float m_fSideOuter = 0.0f;
    float m_fSideInner = 0.0f;
};

class CAppShipNiddleBattleMode : public CAppShipBattleMode
{
public:
    static constexpr int32_t MAX_PAIRS = 32;
    static constexpr float COLLECT_INTERVAL = 0.5f;
    explicit CAppShipNiddleBattleMode(CAppAvatarShip* pkShip);
    ~CAppShipNiddleBattleMode() override;

    void UpdateWithCursor(float fTime, float fDeltaTime) override;
    void UpdateDisplay(float fTime, float fDeltaTime) override;
    int32_t GetZone(const NiVector3& kPosition) const override;
    bool OnClick(const NiVector3& kPosition) override;
    void FrontAttack() override { FireBarrage(0); }
    void RightAttack() override { FireBarrage(3); }
    void LeftAttack() override { FireBarrage(2); }
    // Collects the living actors of table type 1 in the side zones (their side kept on them).
    void CollectTargets();
    bool FireBarrage(int32_t iSide);
    void DrawLockOn(NiRenderer* pkRenderer, const NiCamera* pkCamera) override;
    CAppShipLockOnMarks& GetLockOnMarks() { return m_kLockOn; }
    std::vector<int32_t>& GetTargetList() { return m_kTargets; }
    float GetOuterRadius() const { return m_fOuter; }
    float GetSideApex() const { return m_fApex; }
    int32_t GetCursor() const { return m_iCursorShown; }

private:
    bool AddTarget(CAppObjectBase* pkObject);

    CAppShipLockOnMarks m_kLockOn;
    NiRefPtr<NiTriShape> m_spLeft;
    NiRefPtr<NiTriShape> m_spRight;
    float m_fOuter = 0.0f;
    float m_fInner = 0.0f;
    float m_fAngle = 0.0f;
    float m_fApex = 0.0f;
    float m_fBodyA = 0.0f;
    int32_t m_iCursorShown = 0;
    static inline int8_t ms_cPulse = 0;
};
