// CAppUserActor: another player on land: its class information, class record, sex and appearance switches; in the
// lobby also the barracks characters and the creation preview: their movement (a walk to a point at a speed), the
// social action they play, body set-up, appearance words and equipment models.
// CAppAvatarActor (the local player) derives from it. Main thread, or a loader thread under the global lock.
// The appearance operations answer whether the actor accepts a value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CAppCallbackActor.h"
#include "CAppCharClassInfo.h"
#include "NiVector3.h"

class CAppEquipAppearance;
class CAppFishingState;
class NiAVObject;
struct CAppClassRecord;

class CAppUserActor : public CAppCallbackActor
{
    NiDeclareTypeRecord(CAppUserActor, CAppCallbackActor)

public:
    static constexpr int32_t APPEARANCE_PARTS = 19;
    // Action states of the walk and of a social action.
    static constexpr int32_t ACTION_MOVING = 1;

    struct EquipModel
    {
        std::uint32_t m_uiSlot = 0; // the item kind
        std::uint32_t m_uiItemCode = 0;
        std::uint32_t m_uiItemValue = 0;
        std::int32_t m_iPartSlot = 0;
        bool m_bShown = false; // its model was loaded and is worn
    };

    // The weapon set value that means none.
    static constexpr int32_t NO_WEAPON_SET = 18;
    // The seated state's argument: sequence 60 played directly.
    static constexpr int32_t SEATED_ARGUMENT = 0x10000 + 60;

    explicit CAppUserActor(AppObjectID uiObjectID);
    ~CAppUserActor() override;

    using CAppCallbackActor::CreateModel;
    void Reset() override;
    // The server name, the alignment colour, then the PvP colour (entry 1) for a PvP opponent: only with state
    // bit 16 and a camp code other than 1, for a party-battle opponent or the local avatar's duel opponent.
    void SetName(const char* pcName) override;
    // With a model already present only the state callback is bound again; otherwise the callback actor's set-up,
    // the appearance, the weapon set, the equipment request (iRequest set, second id known) and the state flags.
    void CreateModel(CAppActorModelInstance* pkModel, const char* pcShakeKey, int32_t iWeaponSet = 0,
                     int32_t iRequest = 0) override;
    // Binds the callback and restores the state without the rules: moving 1, dead 9, bit 64 -> 7, seated 11
    // (sequence 60 at once), else 0; then one update.
    void BindStateCallback() override;
    void BeginSkillCast(int32_t iActKind, int32_t iSkillCode, int32_t iValue, uint32_t uiTargetID,
                        const NiVector3& kPosition) override;
    void CancelCasting() override;
    void PlaySkillMotion(int32_t iActKind, int32_t iCode, float fDelay) override;
    // A player's own hit effect: with a weapon of weapon kind 7 in the active set, the weapon's hit effect at the
    // target's damage node and its hit sound at this player's head (damage of at least 1 on a shown target). A player
    // plays its own with weapon motion class 4000, or when its resource row marks a projectile.
    void ShowHitEffect(const CAppAttackResult& kResult, CAppObjectBase* pkTarget) override;
    bool HasOwnHitEffect() const override;
    bool GetReflectPose() const override { return m_ucReflectPose != 0; }
    // 30 units higher while a head item shows.
    NiVector3 GetHeadPosition() const override;
    virtual void SetReflectPose(bool bOn);
    virtual void SetWeaponMotionClass(int32_t iClass);
    // A server move with a move kind: 12 and 13 only set pose 10, 14 sets pose 0 and moves.
    virtual bool MoveWithKind(const NiVector3& kStart, const NiVector3& kDestination, int32_t iKind, float fSpeed,
                              uint8_t ucExtra);
    // The appearance shows the item's model in the slot (nothing before the model is built).
    virtual void SetSlotItem(int32_t iSlot, int32_t iKind, int32_t iIndex, NiAVObject* pkModel, int32_t iState);
    virtual void RemoveSlotItem(int32_t iSlot);
    // Without an appearance the slot waits as the pending weapon set.
    virtual void SelectWeaponSet(int32_t iMainHandSlot);
    void SetPendingWeaponSet(int32_t iSet) { m_iPendingWeaponSet = iSet; }
    int32_t GetPendingWeaponSet() const { return m_iPendingWeaponSet; }
    void SetWeaponSet(int16_t sSet);
    int16_t GetWeaponSet() const { return m_sWeaponSet; }
    // Slots 7, 8, 9, 10, 12 and 11.
    void SetWeaponSlotsHidden(bool bHidden);
    void SetSlotVisible(int32_t iSlot, bool bVisible);
    // Bit 0 seats (under the rules), bit 3 hides, bits 6 and 4 together take the reflect pose.
    void ApplyStateFlags();
    void SetGuild(int32_t iID, const char* pcName, uint8_t ucMark, int16_t sMark);
    // Stores the sex and value and builds the body of player record sex x 5 + table record from the actor
    // resource data, then the model with the weapon set (iRequest asks for the equipment); a body the resource
    // data cannot give leaves the model as it was (false).
    bool BuildBody(int32_t iWeaponSet, int32_t iSex, int32_t iValue, int32_t iRequest);
    // Takes the player, resource and class records of the table record and makes it the class line's root and
    // current class; a record the data tables lack in any of the three changes nothing (false).
    bool TakeTableRecords(uint16_t usRecord);
    // The class and model of a player's look message: the class index (0-20 of the class definitions) gives the
    // class line's first class, whose player, resource and class records the actor takes; the body of that record
    // and the sex is built with the weapon set (BuildBody with the value and the equipment request) unless the
    // actor shows that body already, when only the weapon set is selected. A class or sex outside the tables, or a
    // record the data tables lack, changes nothing (false).
    bool ApplyClass(int32_t iWeaponSet, int32_t iClass, uint32_t uiSex, int32_t iValue, int32_t iRequest);
    // Stores both looks words; with an appearance the face (byte 3), hair style (byte 1), hair colour (byte 2) and
    // eye colour (byte 0) are put on. A face or style the tables do not hold keeps the one shown.
    void SetLooks(std::uint32_t uiLooks, std::uint32_t uiSecond);
    int32_t GetGuildID() const { return m_iGuildID; }
    const std::string& GetGuildName() const { return m_kGuildName; }
    CAppEquipAppearance* GetEquipAppearance() const { return m_pkAppearance; }
    CAppFishingState* GetFishingState() const { return m_pkFishing; }

    CAppCharClassInfo& GetClassInfo() { return m_kClassInfo; }
    const CAppCharClassInfo& GetClassInfo() const { return m_kClassInfo; }
    void SetClassRecord(const CAppClassRecord* pkRecord) { m_pkClassRecord = pkRecord; }
    const CAppClassRecord* GetClassRecord() const { return m_pkClassRecord; }
    // The sex is word 2 of the class information.
    int32_t GetSex() const { return m_kClassInfo.GetSex(); }
    void SetSex(int32_t iSex) { m_kClassInfo.m_auiWords[2] = static_cast<std::uint32_t>(iSex); }

    // Appearance switch of a part 0-18; other indexes are ignored (read as false).
    void SetAppearanceSwitch(int32_t iPart, bool bOn)
    {
        if (iPart >= 0 && iPart < APPEARANCE_PARTS)
            m_abAppearance[iPart] = bOn;
    }
    bool GetAppearanceSwitch(int32_t iPart) const
    {
        return iPart >= 0 && iPart < APPEARANCE_PARTS && m_abAppearance[iPart];
    }
    // Hides or shows the appearance parts 7 to 12 (the weapon parts).
    void HideWeaponParts(bool bHide) { SetWeaponSlotsHidden(bHide); }
    bool AreWeaponPartsHidden() const { return m_bWeaponPartsHidden; }

    // Where the actor stands: its node's position (the origin before it is placed).
    NiVector3 GetPosition() const;
    // Turns the model's front (its negated Y column) toward the point; a point straight above changes nothing.
    void TurnToFace(const NiVector3& kPoint);
    // Walks from kFrom to kTo at the speed (action state 1 while walking); UpdateMove moves it on.
    void MoveTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed);
    const NiVector3& GetMoveTarget() const { return m_kMoveTarget; }
    float GetMoveSpeed() const { return m_fMoveSpeed; }
    void UpdateMove(float fFrameTime);
    // Action state 11 (standing after a social action) with the action's index.
    void PlaySocialAction(std::uint32_t uiAction);
    std::uint32_t GetSocialAction() const { return m_uiSocialAction; }

    void SetBodySize(std::int32_t iSize, std::int32_t iSecond);
    std::int32_t GetBodySize() const { return m_iBodySize; }
    // Sex, class code and the body value; fills the class block's words 2 and 4.
    void SetBody(std::uint32_t uiSex, std::uint32_t uiClassCode, std::uint32_t uiValue);
    void SetAppearance(std::uint32_t uiWordA, std::uint32_t uiWordB);
    std::uint32_t GetAppearanceA() const { return m_uiAppearanceA; }
    // An equipment entry of a stored character (the character selection's figures): the item of the kind and code
    // is listed, and its model from the item model cache, for the body's class code and sex (SetBody), is worn in the
    // part slot with the value as its state. True when it is worn; false without a model, an equipment appearance or an
    // item model.
    bool AttachEquipModel(std::int32_t iPartSlot, std::uint32_t uiItemKind, std::uint32_t uiItemCode,
                          std::uint32_t uiItemValue);
    const std::vector<EquipModel>& GetEquipModels() const { return m_kEquip; }

    // Appearance values 0-9 for hair and face, colours as given; false when the actor refuses the value.
    virtual bool SetHair(std::uint8_t ucValue);
    virtual bool SetFace(std::uint8_t ucValue);
    virtual void SetHairColor(std::uint8_t ucValue);
    virtual void SetEyeColor(std::uint8_t ucValue);
    // The name of an appearance value ("HAIR", "HAIRCOLOR", "EYECOLOR", "FACE" for kinds 0-3) for the actor's
    // class and sex; the string-table key is that name and the value + 1.
    virtual const char* GetAppearanceName(std::uint32_t uiKind, std::uint32_t uiValue) const;

    // Another player's full information: its appearance value, kept as sent, and the state byte of each
    // equipment part slot 0-18 (other slots are ignored and read 0).
    void SetAppearanceValue(std::uint16_t usValue) { m_usAppearanceValue = usValue; }
    std::uint16_t GetAppearanceValue() const { return m_usAppearanceValue; }
    void SetPartState(int32_t iSlot, std::uint8_t ucState)
    {
        if (iSlot >= 0 && iSlot < APPEARANCE_PARTS)
            m_aucPartStates[iSlot] = ucState;
    }
    std::uint8_t GetPartState(int32_t iSlot) const
    {
        return iSlot >= 0 && iSlot < APPEARANCE_PARTS ? m_aucPartStates[iSlot] : 0;
    }

protected:
    int32_t GetAgentSize() const override { return GetCollisionRadius(); }

private:
    // The equipment of the weapon set as the equipment appearance manager knows it: asked of the server when nothing
    // is known (with a second id), the weapon set asked for when only the player is known, else put on again.
    void DressFromKnownEquipment(int32_t iWeaponSet);
    CAppEquipAppearance* m_pkAppearance = nullptr;
    CAppFishingState* m_pkFishing;
    int16_t m_sWeaponSet = -1;
    uint8_t m_ucReflectPose = 0;
    int32_t m_iPendingWeaponSet = NO_WEAPON_SET;
    std::string m_kGuildName;
    int32_t m_iGuildID = 5;
    CAppCharClassInfo m_kClassInfo;
    const CAppClassRecord* m_pkClassRecord = nullptr;
    bool m_abAppearance[APPEARANCE_PARTS] = {};
    bool m_bWeaponPartsHidden = false;

    NiVector3 m_kMoveTarget{0.0f, 0.0f, 0.0f};
    float m_fMoveSpeed = 0.0f;
    std::uint32_t m_uiSocialAction = 0;
    std::int32_t m_iBodySize = 0;
    std::int32_t m_iSecondSize = 0;
    std::uint32_t m_uiBodyValue = 0;
    std::uint32_t m_uiAppearanceA = 0;
    std::uint32_t m_uiAppearanceB = 0;
    std::vector<EquipModel> m_kEquip;
    std::uint16_t m_usAppearanceValue = 0;
    std::uint8_t m_aucPartStates[APPEARANCE_PARTS] = {};
};
