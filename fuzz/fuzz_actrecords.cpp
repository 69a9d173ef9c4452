// Fuzzes the act records: the first byte picks the operation (low two bits: casting result, act success, act
// miss, item success; bit 4: text-key hit mode), the rest is the record of any length, handed to caster 1 with
// actors 2 (alive, with a "head" node) and 3 (dead) registered. What the caster kept is then used as the game uses
// it: every pending result read, split by the skill data, shown (cleared), the stun markers taken down and the
// actors updated. Nothing may read past the record, crash or leak.
#include <cstddef>
#include <cstdint>

#include "CAppAttackResult.h"
#include "CAppCombatResultList.h"
#include "CAppMonsterActor.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"

namespace
{
volatile int64_t s_iSink = 0;

// Services that answer every table question and count what is shown.
class FuzzCombatServices : public CAppObjectEffectServicesAbsent,
                           public CAppObjectResourceServicesAbsent,
                           public CAppObjectWorldServicesAbsent,
                           public CAppObjectCombatServicesAbsent
{
public:
    void ApplyAttackResult(const CAppAttackResult& kResult) override { m_iSum += kResult.GetDamage(); }
    void SplitCombatResults(CAppCombatResultList& kList, int32_t iParts, int32_t) override
    {
        m_iSum += int64_t(kList.GetSize()) * iParts;
    }
    const CAppSkillRow* FindSkillRow(int32_t, int32_t iSkillCode) override
    {
        m_kRow.m_iHitCount = iSkillCode % 4;
        return &m_kRow;
    }
    bool GetItemActionEffects(int32_t, uint16_t, char (*paacFiles)[33], char (*paacNodes)[13]) override
    {
        for (int i = 0; i < 4; i++)
        {
            paacFiles[i][0] = 'e';
            paacNodes[i][0] = i == 0 ? 'x' : '\0';
        }
        paacNodes[1][0] = 'h';
        paacNodes[1][1] = 'e';
        paacNodes[1][2] = 'a';
        paacNodes[1][3] = 'd';
        paacNodes[1][4] = '\0';
        return true;
    }
    void CreateEffectOnNode(const char* pcFile, NiAVObject*, uint32_t uiOwnerID) override
    {
        m_iSum += pcFile[0] + int64_t(uiOwnerID);
    }

    int64_t m_iSum = 0;
    CAppSkillRow m_kRow;
};

FuzzCombatServices s_kServices;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    CAppObjectCombatServices::Set(&s_kServices);
    CAppObjectWorldServices::Set(&s_kServices);
    CAppObjectResourceServices::Set(&s_kServices);
    CAppObjectEffectServices::Set(&s_kServices);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize < 1 || stSize > 1 << 16)
        return 0;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    CAppMonsterActor* apkActors[3];
    for (uint32_t i = 0; i < 3; i++)
    {
        apkActors[i] = new CAppMonsterActor(i + 1);
        apkActors[i]->SetupAt(NiVector3(float(i) * 100.0f, 0.0f, 0.0f));
        pkRegistry->Register(i + 1, apkActors[i]);
    }
    NiNode* pkHead = new NiNode(0);
    pkHead->SetName("head");
    apkActors[1]->GetNode()->AddChildNode(pkHead);
    apkActors[2]->SetStateFlags(OBJ_STATE_DEAD);

    CAppMonsterActor* pkCaster = apkActors[0];
    pkCaster->SetWeaponCode(pucData[0] & 0x20 ? 5000 : 0);
    pkCaster->SetTextKeyHitMode((pucData[0] & 0x10) != 0);
    const uint8_t* pucRecord = pucData + 1;
    const uint32_t uiLength = uint32_t(stSize - 1);
    switch (pucData[0] & 3)
    {
    case 0:
        pkCaster->OnCastingResult(pucRecord, uiLength);
        break;
    case 1:
        pkCaster->OnActSuccess(pucRecord, uiLength);
        break;
    case 2:
        pkCaster->OnActMiss(pucRecord, uiLength);
        break;
    default:
        pkCaster->OnItemSuccess(pucRecord, uiLength);
        break;
    }

    CAppCombatResultList& kResults = pkCaster->GetCombatResults();
    int64_t iSum = kResults.GetActSerial();
    for (std::size_t i = 0; i < kResults.GetSize(); i++)
        if (const CAppAttackResult* pkResult = kResults.GetAt(i))
            iSum += pkResult->GetTargetID() + pkResult->GetActType() + pkResult->GetMessageActionIndex();
    for (uint32_t uiTarget : pkCaster->GetActTargets())
        iSum += uiTarget;
    kResults.Clear();
    for (CAppMonsterActor* pkActor : apkActors)
    {
        iSum += pkActor->IsStunned();
        pkActor->ShowStunMarker();
        pkActor->Update(1.0f, 0.1f);
        pkActor->SetStunned(false);
    }
    s_iSink = iSum + s_kServices.m_iSum;
    pkRegistry->Clear();
    for (CAppMonsterActor* pkActor : apkActors)
        delete pkActor;
    CAppObjectRegistry::DestroyInstance();
    return 0;
}
