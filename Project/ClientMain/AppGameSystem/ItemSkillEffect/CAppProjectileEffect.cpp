#include "CAppProjectileEffect.h"

#include "CAppAttackEventQueue.h"
#include "CAppAttackResult.h"
#include "CAppCallbackActor.h"
#include "CAppEffectManager.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"

namespace
{
// Texts are kept to the record's 512-byte fields.
std::string CutName(const char* pcText)
{
    std::string kText = pcText ? pcText : "";
    if (kText.size() >= CAppProjectileEffect::NAME_LENGTH)
        kText.resize(CAppProjectileEffect::NAME_LENGTH - 1);
    return kText;
}

CAppObjectBase* FindProjectileObject(int32_t iID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry && iID >= 0 ? pkRegistry->GetObject(AppObjectID(iID)) : nullptr;
}
} // namespace

CAppProjectileEffect::CAppProjectileEffect(NiAVObject* pkModel, const char* pcName, CAppAttackEventQueue* pkQueue,
                                           uint32_t uiAttackerID, int32_t iKey, int32_t iIndex, uint8_t)
    : m_spRoot(new NiNode(0)), m_kName(CutName(pcName)), m_pkQueue(pkQueue), m_uiAttackerID(uiAttackerID), m_iKey(iKey),
      m_iIndex(iIndex)
{
    if (pkModel)
        m_spRoot->AddChildNode(pkModel);
}

CAppProjectileEffect::~CAppProjectileEffect()
{
    LeaveFiredList();
}

void CAppProjectileEffect::SetResultNames(const char* pcTargetEffect, const char* pcTargetSound,
                                          const char* pcDefaultEffect, const char* pcDefaultSound,
                                          const char* pcTargetNode)
{
    const char* apcNames[5] = {pcTargetEffect, pcTargetSound, pcDefaultEffect, pcDefaultSound, pcTargetNode};
    for (int i = 0; i < 5; i++)
        if (apcNames[i] || i < 4)
            m_akNames[i] = CutName(apcNames[i]);
}

void CAppProjectileEffect::SetTargetPosition(NiAVObject* pkStart, float fX, float fY, float fZ, float fSpeed, int32_t,
                                             bool)
{
    m_kPosition = pkStart ? pkStart->GetWorldTranslate() : NiVector3(fX, fY, fZ);
    m_kGoal = NiVector3(fX, fY, fZ);
    m_iTargetID = -1;
    m_fSpeed = fSpeed > 0.0f ? fSpeed : DEFAULT_SPEED;
    m_spRoot->SetTranslate(m_kPosition);
}

void CAppProjectileEffect::SetTargetActor(NiAVObject* pkStart, NiAVObject* pkHit, int32_t iTargetID, float fSpeed,
                                          int32_t)
{
    m_iTargetID = iTargetID;
    m_kHitNode = pkHit && pkHit->GetName() ? pkHit->GetName() : "";
    m_kGoal = pkHit ? pkHit->GetWorldTranslate() : m_kGoal;
    m_kPosition = pkStart ? pkStart->GetWorldTranslate() : m_kGoal;
    m_fSpeed = fSpeed > 0.0f ? fSpeed : DEFAULT_SPEED;
    m_spRoot->SetTranslate(m_kPosition);
}

void CAppProjectileEffect::AddAttackResult(CAppAttackResult* pkResult)
{
    if (pkResult)
        m_kResults.emplace_back(pkResult);
}

NiVector3 CAppProjectileEffect::FindGoal()
{
    // The hit node is found again each frame: the target may have gone or rebuilt its model.
    if (CAppObjectBase* pkTarget = FindProjectileObject(m_iTargetID))
    {
        NiNode* pkRoot = pkTarget->GetNode();
        NiAVObject* pkHit = pkRoot && !m_kHitNode.empty() ? pkRoot->FindObjectNamed(m_kHitNode.c_str()) : pkRoot;
        if (pkHit)
            m_kGoal = pkHit->GetWorldTranslate();
    }
    return m_kGoal;
}

bool CAppProjectileEffect::Update(float fTime, float fDeltaTime)
{
    const NiVector3 kGoal = FindGoal();
    const NiVector3 kToGoal = kGoal - m_kPosition;
    const float fDistance = kToGoal.Length();
    const float fStep = m_fSpeed * (fDeltaTime > 0.0f ? fDeltaTime : 0.0f);
    if (fDistance <= fStep)
    {
        m_kPosition = kGoal;
        m_spRoot->SetTranslate(m_kPosition);
        Arrive();
        return false;
    }
    m_kPosition = m_kPosition + kToGoal * (fStep / fDistance);
    m_spRoot->SetTranslate(m_kPosition);
    m_spRoot->Update(fTime, true);
    return true;
}

void CAppProjectileEffect::Arrive()
{
    LeaveFiredList();
    // The target's own result effect when it has one, else the default.
    const bool bTarget = !m_akNames[0].empty() && FindProjectileObject(m_iTargetID);
    const std::string& kEffect = bTarget ? m_akNames[0] : m_akNames[2];
    const std::string& kSound = bTarget ? m_akNames[1] : m_akNames[3];
    CAppObjectServices& kServices = GetObjectServices();
    if (!kEffect.empty())
        kServices.CreateEffectAt(kEffect.c_str(), m_kPosition.x, m_kPosition.y, m_kPosition.z, 0);
    if (!kSound.empty())
        kServices.PlaySoundAt(kSound.c_str(), m_kPosition);
    std::vector<std::unique_ptr<CAppAttackResult>> kResults;
    kResults.swap(m_kResults);
    for (const std::unique_ptr<CAppAttackResult>& spResult : kResults)
        kServices.ApplyAttackResult(*spResult);
}

void CAppProjectileEffect::LeaveFiredList()
{
    if (!m_bFired)
        return;
    m_bFired = false;
    // Only a queue its attacker still holds is touched.
    auto* pkAttacker = NiCastTo<CAppCallbackActor>(FindProjectileObject(int32_t(m_uiAttackerID)));
    if (pkAttacker && &pkAttacker->GetAttackEvents() == m_pkQueue)
        m_pkQueue->RemoveFired(m_iKey, m_iIndex);
}
