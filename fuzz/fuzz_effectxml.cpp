// Fuzzes the effect folder's XML tables read from memory: the first byte picks the reader (0 effect data, 1 land
// skill names, 2 sea skill names, 3 damage table), the rest is the file. What was read is then used: effect data
// adjusts freshly loaded effect models, the skill names and damage entries with their bones are walked.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CAppEffectObject.h"
#include "EffectFuzz.h"
#include "NiAVObject.h"
#include "NiVector3.h"

namespace
{
volatile float s_fSink = 0.0f;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EffectFuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize < 1 || stSize > (1u << 20))
        return 0;
    const char* pcText = reinterpret_cast<const char*>(pucData + 1);
    const size_t stText = stSize - 1;
    float fSum = 0.0f;
    switch (pucData[0] % 4)
    {
    case 0:
    {
        CAppEffectDataTable::GetInstance()->LoadText(pcText, stText);
        CAppEffectManager* pkManager = CAppEffectManager::GetInstance();
        pkManager->ClearModelCache();
        for (const EffectFixtures::DemoEffect& kDemo : EffectFixtures::GetDemoEffects())
        {
            if (CAppEffectObject* pkEffect = pkManager->CreateEffectAtAlways(kDemo.m_pcName, NiVector3(), false))
                fSum += pkEffect->GetAnimLength();
            if (NiRefPtr<NiAVObject> spModel = pkManager->FindModel(kDemo.m_pcName))
                fSum += spModel->GetScale() + spModel->GetRotate().GetEntry(0, 1);
        }
        pkManager->RemoveAllEffects();
        break;
    }
    case 1:
    case 2:
    {
        // A fresh table, so the name list does not grow from input to input.
        CAppEffectDataTable::DestroyInstance();
        CAppEffectDataTable* pkTable = CAppEffectDataTable::GetInstance();
        pkTable->ReadSkillNamesText(pcText, stText, pucData[0] % 4 == 1 ? "LandSkill" : "SeaSkill");
        for (const std::string& kName : pkTable->GetSkillNames())
            fSum += float(kName.size()) + (pkTable->Find(kName.c_str()) ? 1.0f : 0.0f);
        break;
    }
    default:
    {
        CAppDamageTable::DestroyInstance();
        CAppDamageTable* pkTable = CAppDamageTable::GetInstance();
        pkTable->LoadText(pcText, stText);
        for (const char* pcCode : {"hit01", "hit02", "a", ""})
        {
            if (const CAppDamageInfo* pkInfo = pkTable->Find(pcCode))
            {
                fSum += pkInfo->m_fTime + float(pkInfo->m_iType);
                for (const CAppDamageBone& kBone : pkInfo->m_kBones)
                    fSum += kBone.m_fX + kBone.m_fY + kBone.m_fZ + (kBone.m_kBoneName.Exists() ? 1.0f : 0.0f);
            }
        }
        break;
    }
    }
    s_fSink = fSum;
    return 0;
}
