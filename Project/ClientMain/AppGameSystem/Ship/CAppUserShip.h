// CAppUserShip: a player's ship: a hull assembled from up to 13 part models (hull, masts, cannons, figurehead,
// flag, ...) under the hull's named part nodes, masts whose animation sets follow the sail action, a flag that
// turns with the wind, the special weapon controller the hull's weapon letter chooses, and the PvP mark. Its
// sizes come from the hull record. CAppAvatarShip (the local player's) derives from it. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "CAppShipBase.h"

struct CAppShipItemRecord;

class CAppSpecialWeaponCtrl;

class CAppUserShip : public CAppShipBase, public NiActorEventSink
{
    NiDeclareTypeRecord(CAppUserShip, CAppShipBase)

public:
    static constexpr int32_t PART_SLOTS = 13;
    static constexpr uint16_t NO_PART = 0xFFFF;
    static constexpr float ACTION_RETURN_TIME = 3.0f;
    // Makes the weapon controller of a weapon letter (A, G, H, M, R); null for any other letter. Without one
    // installed the ship makes the standard controllers.
    using WeaponFactory = std::function<CAppSpecialWeaponCtrl*(char cLetter, CAppUserShip* pkShip)>;

    explicit CAppUserShip(AppObjectID uiObjectID);
    ~CAppUserShip() override;

    static void SetWeaponFactory(WeaponFactory kFactory) { ms_kWeaponFactory = std::move(kFactory); }
    // The part nodes' names and the item kinds of the 13 slots (48 for any other slot).
    static const char* PartNodeName(int32_t iSlot);
    static int32_t PartItemKind(int32_t iSlot);

    // A player ship needs no row: the agent turns at 0 and has the hull's shape size.
    bool PlaceAt(const NiVector3& kPosition) override;
    void Update(float fTime, float fElapsed) override;
    void SetModel(NiActorManager* pkController) override;
    bool SetSubAction(int32_t iAction) override;
    float GetBodyWidth() const override;
    float GetSizeB() const override;
    char GetSizeClass() const override;
    // The PvP mark "pvp_se_sur.nif" on the "head" node (attached at every set; removed when cleared).
    virtual void SetPvPMark(bool bOn);
    virtual bool GetPvPMark() const { return m_bPvPMark; }

    virtual void CreateWeaponCtrl();
    // Stores the values; while no info was received yet, asks for it; an unchanged key stops there.
    virtual void SetShipInfo(int16_t sKey, uint16_t usHullCode, int32_t iValueA, int32_t iValueB);
    virtual void SetWeaponMode(int32_t iMode);
    // The anchor part's code (slot 11); true.
    virtual bool SetHeadPartCode(uint16_t usCode);
    int32_t GetWeaponMode() const { return m_iWeaponMode; }

    const CAppShipItemRecord* GetPartRow(int32_t iSlot) const;
    NiNode* GetPartNode(int32_t iSlot) const;
    uint16_t GetPartCode(int32_t iSlot) const;
    bool IsPartPresent(int32_t iSlot) const;
    CAppSpecialWeaponCtrl* GetWeaponCtrl() const { return m_upWeapon.get(); }
    // The sea protocol's special-weapon launch and result records, handed to the weapon controller; false
    // without one or when it refuses the record.
    bool ForwardWeaponLaunch(const uint8_t* pucData, size_t uiSize);
    bool ForwardWeaponResult(const uint8_t* pucData, size_t uiSize);
    // The server's mine removal, for a mine weapon; false otherwise.
    bool CancelMines(const uint8_t* pucData, size_t uiSize);
    void SetPartItem(int32_t iSlot, uint16_t usCode);
    // A part's model: slot 0 is the hull's animation set; slots 3-6 bring their masts' sets; the others their
    // scene (pkController null). False without a model root or without the slot's part node.
    bool AttachPartModel(int32_t iSlot, uint16_t usCode, NiNode* pkModel, NiActorManager* pkController = nullptr);
    // An accessory's scene under its part node: slots 1, 10 and 12; slot 2 also makes the new model's "figure"
    // node part node 10 (its code cleared). False for other slots, without a model or without the part node.
    bool AttachAccessory(int32_t iSlot, uint16_t usCode, NiNode* pkModel);
    bool DetachPart(int32_t iSlot);
    bool PlaySubAction(int32_t iAction);
    void SetActionTime(float fTime) { m_fActionTime = fTime; }
    int32_t GetShipValueA() const { return m_iShipValueA; }
    int32_t GetShipValueB() const { return m_iShipValueB; }
    void SetInfoKey(int16_t sKey) { m_sInfoKey = sKey; }
    bool IsInfoKey(int16_t sKey) const { return m_sInfoKey == sKey; }
    NiActorManager* GetMast(int32_t iSlot) const
    {
        return iSlot >= 3 && iSlot <= 6 ? m_aspMasts[iSlot - 3].Get() : nullptr;
    }

    // The hull's sequence listener: at the end of sequence 0 the ship plays sub-action 4, at the end of 1, 2 or 3
    // sub-action 5.
    void OnSequenceStarted(NiActorManager*, std::int32_t, float, float) override {}
    void OnSequenceStopped(NiActorManager*, std::int32_t, float, float) override {}
    void OnTextKey(NiActorManager*, std::int32_t, const NiInternedString&, NiActorKeyMatcher*, float, float) override {}
    void OnEndKey(NiActorManager* pkActor, std::int32_t iId, float fNow, float fEventTime) override;

protected:
    // The flag faces downwind.
    void TurnFlag();

private:
    static inline WeaponFactory ms_kWeaponFactory;

    NiRefPtr<NiActorManager> m_aspMasts[4];
    NiRefPtr<NiNode> m_aspPartNodes[PART_SLOTS];
    uint16_t m_ausPartCodes[PART_SLOTS];
    const CAppShipItemRecord* m_apkPartRows[PART_SLOTS] = {};
    std::unique_ptr<CAppSpecialWeaponCtrl> m_upWeapon;
    int32_t m_iWeaponMode = 0;
    float m_fActionTime = 0.0f;
    bool m_bPvPMark = false;
    // The node the shown PvP mark follows (a node of this ship's scene); null while none is shown.
    NiRefPtr<NiNode> m_spPvPMarkNode;
    int32_t m_iShipValueA = 0;
    int32_t m_iShipValueB = 0;
    int16_t m_sInfoKey = -1;
};
