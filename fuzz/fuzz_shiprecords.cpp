// Fuzzes the ships' combat records: the first byte picks the reader (0 attack, 1 hit, 2 broadside) and the ship
// (even: the generated hull with its cannons and nodes, odd: a ship without model); the rest is the record as the
// sea protocol hands it over, of any length. The ship then takes a few updates, which fire the volleys, land the
// shots and play the replays with what was read.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "CAppMonsterShip.h"
#include "CAppObjectRegistry.h"
#include "CAppShipServices.h"
#include "CAppWaterManager.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "ShipModels.h"

namespace
{
// Every effect, result and skill question answered, so that every path of the records runs.
class FuzzServices : public CAppShipServicesAbsent
{
public:
    void ApplyResult(const CAppShipResult& kResult) override { m_iSum += kResult.m_iDamage + kResult.m_iTargetID; }
    bool GetAvatarPosition(NiVector3& kAt) override
    {
        kAt = NiVector3(0.0f, 0.0f, 0.0f);
        return true;
    }
    bool GetShipSkill(int32_t, uint16_t usSkill, CAppShipSkill& kOut) override
    {
        kOut.m_iHitCount = usSkill % 5;
        kOut.m_iTotalMs = usSkill % 3000;
        kOut.m_pcHitNode = usSkill % 2 ? "top" : "head";
        return true;
    }
    float GetTime() override { return m_fTime; }
    int64_t m_iSum = 0;
    float m_fTime = 0.0f;
};

volatile int64_t s_iSink = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize < 1)
        return 0;
    FuzzServices kServices;
    SetShipServices(CAppShipServices::AllOf(kServices));
    {
        auto upShip = std::make_unique<CAppMonsterShip>(7, 1);
        upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        if ((pucData[0] & 1) == 0)
            upShip->SetModel(ShipModels::MakeHullSet("hull", NiColor(0.5f, 0.4f, 0.3f)));
        // The ship is its own target too: hits and broadsides reach a registered ship.
        CAppObjectRegistry::GetInstance()->Register(7, upShip.get());
        const uint8_t* pucRecord = pucData + 1;
        const size_t stRecord = stSize - 1;
        switch ((pucData[0] >> 1) % 3)
        {
        case 0:
            upShip->OnShipAttackBytes(pucRecord, stRecord);
            break;
        case 1:
            upShip->OnShipHitBytes(pucRecord, stRecord);
            break;
        default:
            upShip->OnCannonFxBytes(pucRecord, stRecord);
            break;
        }
        for (int i = 0; i < 4; i++)
        {
            kServices.m_fTime = static_cast<float>(i) * 1.5f;
            upShip->Update(kServices.m_fTime, 1.5f);
        }
        s_iSink = kServices.m_iSum + upShip->GetLastTargetId();
    }
    CAppObjectRegistry::DestroyInstance();
    CAppWaterManager::DestroyInstance(); // made by the wave float's height question
    SetShipServices({});
    return 0;
}
