// CAppDelayedAction: something the server announced that must happen a little later on screen: a pooled object
// with a countdown whose Execute runs when it reaches zero and then either re-arms itself (to poll again) or goes
// back to its pool. The six kinds below are taken from CAppDelayedActionList's pools; their creators fill the
// fields, arm the delay and push them. Executed on the main thread by the list's tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CAppItemSkillServices.h"
#include "NiSpatialTransform.h"
#include "NiVector3.h"

class CAppDelayedAction
{
public:
    virtual ~CAppDelayedAction();
    virtual void Execute() = 0;
    // A new free object of the same class (the pool grows with these).
    virtual CAppDelayedAction* Create() const = 0;

    // Arms the countdown: the delay and the start delay.
    void Arm(float fDelay)
    {
        m_fStartDelay = fDelay;
        m_fDelay = fDelay;
    }
    bool IsInUse() const { return m_ucInUse != 0; }
    void SetInUse(bool bInUse) { m_ucInUse = bInUse ? 1 : 0; }
    float GetDelay() const { return m_fDelay; }
    void SetDelay(float fDelay) { m_fDelay = fDelay; }
    float GetStartDelay() const { return m_fStartDelay; }

protected:
    uint8_t m_ucInUse = 0;
    float m_fStartDelay = 0.0f;
    float m_fDelay = 0.0f;
};

// Kind 1: an effect at an object's world position (mode 0, the stored position when the object is gone) or at the
// stored position (mode 1).
class CAppDelayedEffectAt : public CAppDelayedAction
{
public:
    void Execute() override;
    CAppDelayedAction* Create() const override { return new CAppDelayedEffectAt; }

    int32_t m_iMode = 0;
    int32_t m_iObjectID = -1;
    std::string m_kFileName;
    uint8_t m_ucLoop = 0;
    NiVector3 m_kPosition = NiVector3::ZERO;
};

// Kind 2: the guild war scores, shown after their animation.
class CAppDelayedGuildWarScore : public CAppDelayedAction
{
public:
    void Execute() override;
    CAppDelayedAction* Create() const override { return new CAppDelayedGuildWarScore; }

    int32_t m_aiScores[2] = {0, 0};
};

// Kind 3: the guild war result board.
class CAppDelayedGuildWarResult : public CAppDelayedAction
{
public:
    struct Member
    {
        std::string m_kName;
        uint8_t m_aucBytes[2] = {0, 0};
        int32_t m_iCount = 0;
        uint32_t m_uiScore = 0;
    };

    void Execute() override;
    CAppDelayedAction* Create() const override { return new CAppDelayedGuildWarResult; }
    // The side's members as board entries, ranked 1, 2, 3 ... by score, highest first; equal scores keep the
    // order the server sent.
    static std::vector<CAppGuildWarResultEntry> RankSide(const std::vector<Member>& kMembers);

    int32_t m_iTitle = 0;
    std::string m_kText1;
    std::string m_kText2;
    int32_t m_aiValues[2] = {0, 0};
    std::vector<Member> m_akSides[2];
};

// Kind 5: an object's death, once its HP bar has reached zero (polled every 0.02 seconds).
class CAppDelayedDeath : public CAppDelayedAction
{
public:
    void Execute() override;
    CAppDelayedAction* Create() const override { return new CAppDelayedDeath; }

    int32_t m_iObjectID = -1;
    int32_t m_iReason = 0;
};

// Kind 6: a countdown effect at a transform, unless the view test is on and the point is out of view.
class CAppDelayedCountdownEffect : public CAppDelayedAction
{
public:
    void Execute() override;
    CAppDelayedAction* Create() const override { return new CAppDelayedCountdownEffect; }

    NiSpatialTransform m_kTransform;
    std::string m_kFileName;
    float m_fSeconds = 65535.0f;
    uint8_t m_ucViewTest = 1;
};

// Kind 7: the looting system learns of an actor's death once its HP is 0 (polled every 0.02 seconds).
class CAppDelayedLootDeath : public CAppDelayedAction
{
public:
    void Execute() override;
    CAppDelayedAction* Create() const override { return new CAppDelayedLootDeath; }

    int32_t m_iObjectID = -1;
};
