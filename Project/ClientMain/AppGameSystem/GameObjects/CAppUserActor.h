// CAppUserActor: a player character other than the local avatar: the barracks characters and the creation
// preview among them. Keeps its position and heading, its body and appearance set-up, its name and alignment,
// its equipment models, its movement (a walk to a point at a speed) and the social action it plays.
//
// Owned by CAppActorManager. Main thread only. The appearance operations answer whether the actor accepts a value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CAppActorBase.h"
#include "CAppCharClassInfo.h"
#include "NiVector3.h"

class CAppUserActor : public CAppActorBase
{
    NiDeclareTypeRecord(CAppUserActor, CAppActorBase)

public:
    struct EquipModel
    {
        std::uint32_t m_uiSlot = 0;
        std::uint32_t m_uiItemCode = 0;
        std::uint32_t m_uiItemValue = 0;
    };

    CAppUserActor(AppObjectID uiObjectID, int32_t iTableType);
    ~CAppUserActor() override;

    const NiVector3& GetPosition() const { return m_kPosition; }
    void SetPosition(const NiVector3& kPosition) { m_kPosition = kPosition; }
    // Heading in radians.
    float GetHeading() const { return m_fHeading; }
    void SetHeading(float fHeading) { m_fHeading = fHeading; }
    // Turns to face the point (heading from the actor toward it).
    void TurnToFace(const NiVector3& kPoint);

    // Walks from kFrom to kTo at the speed (action state 1 while walking); Update moves it on.
    void MoveTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed);
    const NiVector3& GetMoveTarget() const { return m_kMoveTarget; }
    float GetMoveSpeed() const { return m_fMoveSpeed; }
    void Update(float fFrameTime);
    // 0 idle, 1 moving, 11 standing after a social action.
    std::int32_t GetActionState() const { return m_iActionState; }
    void PlaySocialAction(std::uint32_t uiAction);
    std::uint32_t GetSocialAction() const { return m_uiSocialAction; }

    void SetAlignmentPoints(std::int32_t iPoints) { m_iAlignment = iPoints; }
    std::int32_t GetAlignmentPoints() const { return m_iAlignment; }
    void SetBodySize(std::int32_t iSize, std::int32_t iSecond);
    std::int32_t GetBodySize() const { return m_iBodySize; }
    // Sex, class code and the body value; fills the class block's words 2 and 4.
    void SetBody(std::uint32_t uiSex, std::uint32_t uiClassCode, std::uint32_t uiValue);
    const CAppCharClassInfo& GetClassInfo() const { return m_kClassInfo; }
    void SetAppearance(std::uint32_t uiWordA, std::uint32_t uiWordB);
    std::uint32_t GetAppearanceA() const { return m_uiAppearanceA; }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetName() const { return m_kName.c_str(); }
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
    NiVector3 m_kPosition{0.0f, 0.0f, 0.0f};
    float m_fHeading = 0.0f;
    NiVector3 m_kMoveTarget{0.0f, 0.0f, 0.0f};
    float m_fMoveSpeed = 0.0f;
    std::int32_t m_iActionState = 0;
    std::uint32_t m_uiSocialAction = 0;
    std::int32_t m_iAlignment = 0;
    std::int32_t m_iBodySize = 0;
    std::int32_t m_iSecondSize = 0;
    CAppCharClassInfo m_kClassInfo;
    std::uint32_t m_uiBodyValue = 0;
    std::uint32_t m_uiAppearanceA = 0;
    std::uint32_t m_uiAppearanceB = 0;
    std::string m_kName;
    std::vector<EquipModel> m_kEquip;
};
