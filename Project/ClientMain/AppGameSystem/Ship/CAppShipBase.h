// CAppShipBase: a ship at sea, base of the player, monster and NPC ships. Over the sea actor it adds the motion
// that steers the hull by heading and speed, the wave float that keeps the model on the water, the hull's named
// attach and cannon nodes, three containers of cannon volleys in flight (right, left, front), the two broadside
// effect records, the pending push (knock-back) moves, the sail action from the wind, and the per-frame update
// that ties them together. Two statics are shared by every ship: the wind direction the server sends and the hit
// shake record. Main thread, or a loader thread under the global lock while it is being created.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CAppCameraShakeInfo.h"
#include "CAppOceanActor.h"
#include "CAppShipCannonFxRecord.h"
#include "CAppShipCannonNodes.h"
#include "CAppShipMotion.h"
#include "CAppShipRecords.h"
#include "CAppShipVolley.h"
#include "CAppShipWorldServices.h"
#include "CAppWaveFloat.h"
#include "FxSailWake.h"
#include "NiActorManager.h"

// A pending push move of a ship, by the key of the server's push message.
struct CAppShipPushRecord
{
    int32_t m_iKey = 0;
    int32_t m_iValue = 0;
    NiVector3 m_kPosition{0.0f, 0.0f, 0.0f};
    NiVector3 m_kSecond{0.0f, 0.0f, 0.0f};
};

class CAppShipBase : public CAppOceanActor
{
    NiDeclareTypeRecord(CAppShipBase, CAppOceanActor)

public:
    static constexpr float PUSH_SPEED = 1500.0f;
    static constexpr float FULL_SPEED = 820.0f;
    static constexpr float DEFAULT_TURN_DEGREES = 25.0f;
    static constexpr float SHIP_HEAD_HEIGHT = 200.0f;
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;
    // Sequences of a ship's animation set.
    enum : int32_t
    {
        SEQ_IDLE = 0,
        SEQ_SAIL_SIDE_A = 10,
        SEQ_SAIL_SIDE_B = 20,
        SEQ_SAIL_AHEAD = 30,
        SEQ_SINK = 40,
        SEQ_SAIL_ASTERN = 50
    };

    CAppShipBase(AppObjectID uiObjectID, int32_t iTableType);
    ~CAppShipBase() override;

    // The wind the sea protocol received; (0, 0, 0) until then.
    static void SetWind(const NiVector3& kWind) { ms_kWind = kWind; }
    static const NiVector3& GetWind() { return ms_kWind; }
    // The sail wake maker of the current sea (the ocean stage installs it while it is the stage; null elsewhere).
    using SailWakeFactory = FxSailWake* (*)(NiNode* pkAttachNode, float fScale);
    static void SetSailWakeFactory(SailWakeFactory pfnFactory) { ms_pfnSailWakeFactory = pfnFactory; }
    static SailWakeFactory GetSailWakeFactory() { return ms_pfnSailWakeFactory; }
    // The hit shake record shared by every ship; the first ship constructed sets its defaults.
    static CAppCameraShakeInfo& GetHitShake() { return ms_kHitShake; }

    // Places a server-moved ship: a sea movement agent at the position turning at the table row's rate.
    virtual bool PlaceAt(const NiVector3& kPosition);
    void Update(float fTime, float fElapsed) override;
    void SetObjectID(AppObjectID uiObjectID) override;
    void SetPosition(const NiVector3& kPosition) override;
    NiNode* GetAttachNode(int32_t iKind) const override;
    virtual NiNode* GetDamageNode(int32_t iSide) const;
    virtual NiNode* GetNearestDamageNode(const NiVector3& kPoint) const;
    bool PlaySequence(int32_t iSequence) override;
    int32_t GetAction() const { return m_iAction; }
    void UpdateHeadHeight() override;
    bool MoveTo(const NiVector3& kPosition);
    bool SetDestination(const NiVector3& kTarget);

    // Installs the loaded model: its animation set plays sequence 0, the hull nodes are found and the wake made.
    virtual void SetModel(NiActorManager* pkController);
    NiActorManager* GetController() const { return m_spController; }
    // At sea and in the sea tutorial (world types 2 and 5) every ship makes its wake (CreateSailWake); other worlds
    // make none.
    virtual void CreateWake();
    // Without a wake yet, the installed maker makes one on the hull's "center" node (the model node without it),
    // a quarter of size A wide at its start (none without a maker, a node or when the maker gives null). The ship
    // owns the wake.
    void CreateSailWake();
    // Detaches the wake for good and deletes it.
    void RemoveSailWake();
    FxSailWake* GetSailWake() const { return m_upSailWake.get(); }
    void PlaceShip(const NiVector3& kTarget, const NiVector3& kPosition, float fHeading, float fSpeed, float fTurnRate);
    virtual void SetFullSpeed() { m_upMotion->SetSpeed(FULL_SPEED); }
    bool SetDestHeading(float fHeading) { return m_upMotion->SetDestHeading(fHeading); }
    virtual bool SetSubAction(int32_t iAction) { return PlaySequence(iAction); }
    // The table row's body width (the hull's beam: the sail wake, the broadside zones and the cannon ranges
    // measure from it) and body length.
    virtual float GetBodyWidth() const;
    virtual float GetSizeB() const;
    virtual float GetShipHeading() const { return m_upMotion->GetHeading(); }
    float GetDestHeading() const { return m_upMotion->GetDestHeading(); }
    virtual NiVector3 GetShipForward() const;
    // The unit direction the ship is sailing in; zero while it stands still.
    NiVector3 GetMoveVector() const;
    NiVector3 GetShipSide() const;

    virtual void OnShipAttackRecord(const CAppShipAttackRecord& kRecord);
    virtual void OnShipHitRecord(const CAppShipHitRecord& kRecord);
    virtual void OnCannonFxRecord(const CAppShipBroadsideRecord& kRecord);
    // The byte forms as the sea protocol hands them over; false when too short.
    bool OnShipAttackBytes(const uint8_t* pucData, size_t uiSize);
    bool OnShipHitBytes(const uint8_t* pucData, size_t uiSize);
    bool OnCannonFxBytes(const uint8_t* pucData, size_t uiSize);
    virtual void UpdateWindAction(float fTime, float fDelta);
    virtual void FireCannons(const std::vector<CAppShipTarget>& kTargets, bool bSided, int32_t iTimeMs);
    // Side 0 front, 1 right, 2 left: every shot of that side at the aim point.
    void FireCannonsAt(int32_t iCount, const NiVector3& kAim, int32_t iSide, int32_t iTimeMs);
    virtual void FireWeaponVolley(const std::vector<CAppShipTarget>& kTargets, bool bSided, int32_t iTimeMs,
                                  int32_t iKind, uint16_t usSkill);
    // The hit effect of a result another creature's attack brought.
    virtual void OnHitEffect(const CAppShipResult& kResult);
    // An attack result that hits the ship shows the ship's hit effect of its attacker (as OnHitEffect does).
    void ShowDamageEffect(const CAppAttackResult& kResult) override;

    CAppShipMotion* GetShipMotion() const { return m_upMotion.get(); }
    CAppWaveFloat& GetWaveFloat() { return m_kWaveFloat; }
    CAppShipCannonNodes& GetCannonNodes() { return m_kCannonNodes; }
    CAppShipCannonFxRecord& GetRightCannonFx() { return m_kRightFx; }
    CAppShipCannonFxRecord& GetLeftCannonFx() { return m_kLeftFx; }
    CAppShipVolleyContainer& GetVolleys(int32_t iSide) { return m_akVolleys[iSide]; }
    enum VolleySide : int32_t
    {
        RIGHT_VOLLEYS = 0,
        LEFT_VOLLEYS = 1,
        FRONT_VOLLEYS = 2
    };

    size_t GetPushRecordCount() const { return m_kPushRecords.size(); }
    const CAppShipPushRecord* GetPushRecord(size_t uiIndex) const
    {
        return uiIndex < m_kPushRecords.size() ? &m_kPushRecords[uiIndex] : nullptr;
    }
    // A record with the key is overwritten, else one is appended.
    void AddPushRecord(int32_t iKey, int32_t iValue, const NiVector3& kPosition, const NiVector3& kSecond);
    void StartPush(const NiVector3& kPosition);
    void RemovePushRecord(size_t uiIndex);
    // The first push record starts the push to its position and goes; false without one.
    bool StartFirstPush();
    void ClearPushRecords() { m_kPushRecords.clear(); }

    void SetPlaceEnabled(bool bOn) { m_bPlaceEnabled = bOn; }
    bool IsPlaceEnabled() const { return m_bPlaceEnabled; }
    int32_t GetLastTargetId() const { return m_iLastTargetId; }
    // The recoverable share of the durability the server last reported for the ship, and its fleet slot (-1 for a
    // report that names none); the own ship's fleet window keeps its own copy.
    void SetRPDurability(int32_t iValue, int32_t iSlot)
    {
        m_iRPDurability = iValue;
        m_iRPSlot = iSlot;
    }
    int32_t GetRPDurability() const { return m_iRPDurability; }
    int32_t GetRPSlot() const { return m_iRPSlot; }
    int32_t GetVolleyID() const { return m_iVolleyID; }
    // The size class letter of the hull (S, M, B or G) the broadside keys are read by; 0 without one.
    virtual char GetSizeClass() const { return 0; }

    // The sea factory's set-up: the heading in both the motion and its destination.
    void SetMotionHeading(float fHeading) { m_upMotion->SetHeading(fHeading); }
    float GetMotionHeading() const { return m_upMotion->GetHeading(); }
    void StopMotion() { m_upMotion->SetSpeed(0.0f); }
    float GetSpeed() const { return m_upMotion->GetSpeed(); }
    void SetSpeed(float fSpeed) { m_upMotion->SetSpeed(fSpeed); }
    // Set when the server's last course for the ship ended where it stands.
    void SetArrived(bool bArrived) { m_bArrived = bArrived; }
    bool IsArrived() const { return m_bArrived; }
    int32_t GetShipState() const { return m_iShipState; }
    void SetShipState(int32_t iState) { m_iShipState = iState; }
    // The guild the server names with the ship's look: grade, name and value, kept for its displays.
    void SetGuildInfo(int32_t iGrade, const char* pcName, int32_t iValue)
    {
        m_iGuildGrade = iGrade;
        m_kGuildName = pcName ? pcName : "";
        m_iGuildValue = iValue;
    }
    int32_t GetGuildGrade() const { return m_iGuildGrade; }
    const std::string& GetGuildName() const { return m_kGuildName; }
    int32_t GetGuildValue() const { return m_iGuildValue; }
    // Sequence 40 set to its end without playing it (a ship created sunk).
    void SetSinkSequenceToEnd() { m_bSinkAtEnd = true; }
    bool IsSinkSequenceAtEnd() const { return m_bSinkAtEnd; }

    // The shake record gets the time and the side sign; the ship's motion a copy with the option on.
    static void Shake(CAppShipBase* pkShip, float fSign);

protected:
    // The volley container and shake sign of a volley towards a point; the side of the cannons.
    int32_t ChooseSide(const NiVector3& kToward, bool bSided, float& fSign, bool& bRightCannons) const;
    void AddShots(CAppShipVolley& kVolley, int32_t iCount, bool bSided, bool bRightCannons,
                  const std::vector<CAppShipTarget>* pkTargets, const NiVector3* pkAim);
    // The cannon ball model of this ship's volleys seen from the local player's avatar.
    const char* ProjectileFor(const NiVector3& kAvatar) const;
    void ShowImmediateHit(const CAppShipResult& kResult, bool bWeapon, const CAppShipSkill* pkSkill);

private:
    // The hit effect of the creature with the id at its hit node and its hit sound at the ship (nothing when the id
    // names no creature).
    void ShowHitOf(int32_t iAttackerID);

    static inline NiVector3 ms_kWind{0.0f, 0.0f, 0.0f};
    static inline CAppCameraShakeInfo ms_kHitShake;
    static inline SailWakeFactory ms_pfnSailWakeFactory = nullptr;

    std::vector<CAppShipPushRecord> m_kPushRecords;
    float m_fPushSpeed = PUSH_SPEED;
    std::unique_ptr<CAppShipMotion> m_upMotion;
    CAppShipCannonNodes m_kCannonNodes;
    CAppShipVolleyContainer m_akVolleys[3];
    CAppShipCannonFxRecord m_kRightFx;
    CAppShipCannonFxRecord m_kLeftFx;
    bool m_bPlaceEnabled = true;
    int32_t m_iLastTargetId = -1;
    int32_t m_iRPDurability = 0;
    int32_t m_iRPSlot = -1;
    int32_t m_iVolleyID = 0;
    int32_t m_iAction = -1;
    NiRefPtr<NiActorManager> m_spController;
    CAppWaveFloat m_kWaveFloat;
    int32_t m_iShipState = 0;
    bool m_bSinkAtEnd = false;
    bool m_bArrived = false;
    int32_t m_iGuildGrade = 5;
    std::string m_kGuildName;
    int32_t m_iGuildValue = 0;
    std::unique_ptr<FxSailWake> m_upSailWake;
};
