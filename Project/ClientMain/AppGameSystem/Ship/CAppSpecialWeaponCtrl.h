// CAppSpecialWeaponCtrl: the special weapon of a player ship (mines, needles, a rammer, torpedoes or a great
// cannon, chosen by the hull's weapon letter). A controller keeps the weapon's effect and sound names from the
// settings, plays launches on the ship's own nodes, times multi-shot launches (one every 0.3 s, alternating sides
// from the right) and shows the hit results the server sends for the weapon. The user ship owns it, updates it
// every frame and hands it the weapon records; the flying mines, torpedoes and shells are shots of the effect
// system (CAppShipWeaponShot). Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "CAppWeaponRecords.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppShipWeaponShot;
class CAppUserShip;
class NiNode;
struct CAppShipItemRecord;

class CAppSpecialWeaponCtrl
{
public:
    static constexpr float SHOT_INTERVAL = 0.3f;
    enum Name : int32_t
    {
        FIRE_EFFECT = 0,
        FIRE_SOUND,
        DAMAGE_EFFECT,
        DAMAGE_SOUND,
        MODE_OPEN_EFFECT,
        MODE_OPEN_SOUND,
        MODE_CLOSE_EFFECT,
        MODE_CLOSE_SOUND,
        NAME_COUNT
    };

    explicit CAppSpecialWeaponCtrl(CAppUserShip* pkOwner);
    virtual ~CAppSpecialWeaponCtrl();
    CAppSpecialWeaponCtrl(const CAppSpecialWeaponCtrl&) = delete;
    CAppSpecialWeaponCtrl& operator=(const CAppSpecialWeaponCtrl&) = delete;

    // The controller of a hull weapon letter (M, A, R, H, G) with its names read; null for another letter.
    static CAppSpecialWeaponCtrl* Create(char cLetter, CAppUserShip* pkOwner);
    // "DevDataSetting.ini" of the settings folder.
    static std::string SettingsFile();

    virtual void Update(float fTime, float fDelta) = 0;
    // The server's launch and result records of this weapon, as received; false when refused.
    virtual bool OnLaunch(const uint8_t* /*pucData*/, size_t /*uiSize*/) { return false; }
    virtual bool OnResult(const uint8_t* /*pucData*/, size_t /*uiSize*/) { return false; }
    // The launch shown without results.
    virtual void OnLaunchOnly(int32_t /*iSide*/) {}
    // Reads the names of the hull's size letter (S, M, B, G) from the section; another letter (or no hull)
    // reads every name with an empty key. A missing key gives "DEFAULT".
    virtual void LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection);
    // Entering mode 2 plays the mode-open pair; leaving it for 0 or 1 the mode-close pair.
    void PlayModeChange(int32_t iNewMode, int32_t iOldMode);
    // A shot that is destroyed lets go of it.
    virtual void ForgetShot(CAppShipWeaponShot* /*pkShot*/) {}
    // A finished shot of the kind (CAppShipWeaponShot::Kind) named by its key (the mine slot, the torpedo id, the
    // shell's target id) is let go of; false when this weapon holds no such shot.
    virtual bool ReleaseShot(int32_t /*iKind*/, int32_t /*iKey*/) { return false; }

    const std::string& GetName(Name eName) const { return m_akNames[eName]; }
    CAppUserShip* GetOwner() const { return m_pkOwner; }

protected:
    // The key with the size letter appended ("" for a letter other than S, M, B and G).
    static std::string SizedKey(const char* pcKey, char cSize);
    static char SizeOf(const CAppShipItemRecord* pkHull);
    static void ReadName(std::string& kOut, const char* pcFile, const char* pcSection, const std::string& kKey);
    // PROJECTILE_x and (when asked) EXPLOSION_EFFECT_x and EXPLOSION_SOUND_x of the hull's size letter.
    static void ReadShotNames(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection,
                              std::string& kProjectile, std::string* pkExplosionEffect, std::string* pkExplosionSound);
    // The named node of the ship (the ship's scene node when it is missing).
    NiNode* FindNode(const char* pcName) const;
    NiVector3 ShipPosition() const;
    // Applies the result, puts the damage effect on the target's attach node 2 and plays the damage sound there
    // (and a sea monster's scream for a hit).
    void ShowResult(const CAppShipResult& kResult) const;
    void ShowHits(const std::vector<CAppWeaponHit>& kHits) const;
    // The fire effect on the node and the fire sound at it.
    void PlayFire(NiNode* pkNode) const;
    // Lets go of the shot and tells it the controller is gone.
    static void Release(CAppShipWeaponShot*& pkShot);

    CAppUserShip* m_pkOwner;
    std::string m_akNames[NAME_COUNT];
};

class CAppMineWeaponCtrl : public CAppSpecialWeaponCtrl
{
public:
    static constexpr int32_t SLOT_COUNT = 20;
    static constexpr float MINE_DEPTH = -80.0f;
    explicit CAppMineWeaponCtrl(CAppUserShip* pkOwner);
    ~CAppMineWeaponCtrl() override;
    void Update(float fTime, float fDelta) override;
    bool OnLaunch(const uint8_t* pucData, size_t uiSize) override;
    bool OnResult(const uint8_t* pucData, size_t uiSize) override;
    void LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection) override;
    void ForgetShot(CAppShipWeaponShot* pkShot) override;
    bool ReleaseShot(int32_t iKind, int32_t iKey) override;
    // The server's mine removal: cancels the listed slots; true.
    bool CancelMines(const uint8_t* pucData, size_t uiSize);
    void ForgetMine(int32_t iSlot);
    CAppShipWeaponShot* GetMine(int32_t iSlot) const
    {
        return iSlot >= 0 && iSlot < SLOT_COUNT ? m_apkMines[iSlot] : nullptr;
    }
    int32_t GetMinesLeft() const { return m_iMinesLeft; }

private:
    CAppWeaponRecord m_kLaunch;
    CAppShipWeaponShot* m_apkMines[SLOT_COUNT] = {};
    int32_t m_iMinesLeft = 0;
    float m_fLastDrop = -1000.0f;
    bool m_bRightNext = true;
    NiRefPtr<NiNode> m_spRight;
    NiRefPtr<NiNode> m_spLeft;
    std::string m_kProjectile, m_kExplosionEffect, m_kExplosionSound;
};

class CAppNiddleWeaponCtrl : public CAppSpecialWeaponCtrl
{
public:
    explicit CAppNiddleWeaponCtrl(CAppUserShip* pkOwner);
    void Update(float, float) override {}
    bool OnResult(const uint8_t* pucData, size_t uiSize) override;
    void OnLaunchOnly(int32_t iSide) override;
};

class CAppRammerWeaponCtrl : public CAppSpecialWeaponCtrl
{
public:
    explicit CAppRammerWeaponCtrl(CAppUserShip* pkOwner);
    void Update(float fTime, float fDelta) override;
    bool OnLaunch(const uint8_t* pucData, size_t uiSize) override;
    bool OnResult(const uint8_t* pucData, size_t uiSize) override;
    void LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection) override;
    bool IsRamming() const { return m_fTimeLeft > 0.0f; }
    size_t GetQueuedCount() const { return m_kQueued.size(); }
    const std::string& GetRamEffect() const { return m_kRamEffect; }
    const std::string& GetBoostEffect() const { return m_kBoostEffect; }

private:
    void EndRam();
    // The point projects onto the ram line at or beyond the end.
    bool IsPast(const NiVector3& kPoint, const NiVector3& kEnd) const;

    NiRefPtr<NiNode> m_spRam;
    float m_fSpeedBefore = 0.0f;
    int32_t m_iSerial = 0;
    std::vector<CAppShipResult> m_kQueued;
    float m_fTimeLeft = 0.0f;
    NiVector3 m_kTarget{0.0f, 0.0f, 0.0f};
    NiVector3 m_kStart{0.0f, 0.0f, 0.0f};
    NiVector3 m_kDirection{0.0f, 0.0f, 0.0f};
    std::string m_kBoostEffect, m_kBoostSound, m_kRamEffect, m_kRamSound;
};

class CAppTorpedoWeaponCtrl : public CAppSpecialWeaponCtrl
{
public:
    static constexpr float HIT_DISTANCE = 10.0f;
    explicit CAppTorpedoWeaponCtrl(CAppUserShip* pkOwner);
    ~CAppTorpedoWeaponCtrl() override;
    void Update(float fTime, float fDelta) override;
    bool OnLaunch(const uint8_t* pucData, size_t uiSize) override;
    bool OnResult(const uint8_t* pucData, size_t uiSize) override;
    void LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection) override;
    void ForgetShot(CAppShipWeaponShot* pkShot) override;
    bool ReleaseShot(int32_t iKind, int32_t iKey) override;
    CAppShipWeaponShot* FindTorpedo(int32_t iID) const;
    int32_t GetTorpedoesLeft() const { return m_iTorpedoesLeft; }

private:
    CAppWeaponRecord m_kLaunch;
    int32_t m_iTorpedoesLeft = 0;
    float m_fLastLaunch = -1000.0f;
    bool m_bRightNext = true;
    std::unordered_map<int32_t, CAppShipWeaponShot*> m_kTorpedoes;
    NiRefPtr<NiNode> m_spRight;
    NiRefPtr<NiNode> m_spLeft;
    std::string m_kProjectile, m_kExplosionEffect, m_kExplosionSound;
};

class CAppYamatoWeaponCtrl : public CAppSpecialWeaponCtrl
{
public:
    explicit CAppYamatoWeaponCtrl(CAppUserShip* pkOwner);
    ~CAppYamatoWeaponCtrl() override;
    void Update(float fTime, float fDelta) override;
    bool OnLaunch(const uint8_t* pucData, size_t uiSize) override;
    bool OnResult(const uint8_t* pucData, size_t uiSize) override;
    void LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection) override;
    void ForgetShot(CAppShipWeaponShot* pkShot) override;
    bool ReleaseShot(int32_t iKind, int32_t iKey) override;
    int32_t GetTargetID() const { return m_iTargetID; }
    float GetCooldown() const { return m_fCooldown; }
    std::size_t GetShellCount() const { return m_kShells.size(); }

private:
    // The shells in flight with the target id each was fired at.
    struct Shell
    {
        CAppShipWeaponShot* m_pkShot;
        int32_t m_iTargetID;
    };
    std::vector<Shell> m_kShells;
    int32_t m_iTargetID = -1;
    float m_fCooldown = 0.0f;
    NiVector3 m_kTargetPosition{0.0f, 0.0f, 0.0f};
    NiRefPtr<NiNode> m_spCannon;
    std::string m_kProjectile;
};
