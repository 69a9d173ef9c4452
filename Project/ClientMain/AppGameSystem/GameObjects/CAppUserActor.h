// CAppUserActor: another player on land: its class information, class record, sex and appearance switches; in the
// lobby also the barracks characters and the creation preview: their movement (a walk to a point at a speed), the
// social action they play, body set-up, appearance words and equipment models.
// CAppAvatarActor (the local player) derives from it. Main thread, or a loader thread under the global lock.
// The appearance operations answer whether the actor accepts a value.
#pragma once

#include <cstdint>
#include <vector>

#include "CAppCallbackActor.h"
#include "CAppCharClassInfo.h"
#include "NiVector3.h"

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
        std::uint32_t m_uiSlot = 0;
        std::uint32_t m_uiItemCode = 0;
        std::uint32_t m_uiItemValue = 0;
    };

    explicit CAppUserActor(AppObjectID uiObjectID) : CAppCallbackActor(uiObjectID, obj_tbl_player) {}
    ~CAppUserActor() override;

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
    void HideWeaponParts(bool bHide) { m_bWeaponPartsHidden = bHide; }
    bool AreWeaponPartsHidden() const { return m_bWeaponPartsHidden; }

    // Where the actor stands: its node's position (the origin before it is placed).
    NiVector3 GetPosition() const;
    // Turns to face the point (heading from the actor toward it).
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
    void AttachEquipModel(std::uint32_t uiSlot, std::uint32_t uiItemCode, std::uint32_t uiItemValue);
    const std::vector<EquipModel>& GetEquipModels() const { return m_kEquip; }

    // Appearance values 0-9 for hair and face, colours as given; false when the actor refuses the value.
    virtual bool SetHair(std::uint8_t ucValue);
    virtual bool SetFace(std::uint8_t ucValue);
    virtual void SetHairColor(std::uint8_t ucValue);
    virtual void SetEyeColor(std::uint8_t ucValue);
    // The name of an appearance value ("HAIR", "HAIRCOLOR", "EYECOLOR", "FACE" for kinds 0-3) for the actor's
    // class and sex; the string-table key is that name and the value + 1.
    virtual const char* GetAppearanceName(std::uint32_t uiKind, std::uint32_t uiValue) const;

private:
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
};
