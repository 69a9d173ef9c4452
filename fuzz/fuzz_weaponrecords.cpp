// Fuzzes the special-weapon records: the first byte picks the record kind (low bits) and whether the effect
// system makes shots and destroys them before the controllers (high bits); the rest is the record as the sea
// protocol hands it over, of any length. It goes into a user ship with each of the five controllers as a launch,
// a result and (for the mines) a removal list; the controllers then take a few updates, which drop the mines,
// launch the torpedoes, run the ram and cool the great cannon down with what was read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "CAppObjectRegistry.h"
#include "CAppShipServices.h"
#include "CAppSpecialWeaponCtrl.h"
#include "CAppUserShip.h"
#include "CAppWaterManager.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "ShipModels.h"
#include "WeaponShotFakes.h"

namespace
{
class FuzzServices : public CAppShipServicesAbsent
{
public:
    void ApplyResult(const CAppShipResult& kResult) override
    {
        m_iSum += int64_t(kResult.m_iDamage) + int64_t(kResult.m_iTargetID);
    }
    CAppShipWeaponShot* CreateWeaponShot(int32_t iKind, const char*, uint32_t) override
    {
        if (!m_bShots)
            return nullptr;
        FakeWeaponShot* pkShot = m_kMaker.Make(iKind);
        pkShot->m_bPassed = (m_kMaker.m_kShots.size() & 1) != 0;
        return pkShot;
    }
    float GetTime() override { return m_fTime; }
    FakeShotMaker m_kMaker;
    int64_t m_iSum = 0;
    float m_fTime = 0.0f;
    bool m_bShots = true;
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
    kServices.m_bShots = (pucData[0] & 0x40) == 0;
    SetShipServices(CAppShipServices::AllOf(kServices));
    {
        auto upShip = std::make_unique<CAppUserShip>(7);
        upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
        upShip->SetModel(ShipModels::MakeHullSet("hull", NiColor(0.5f, 0.4f, 0.3f)));
        // The ship is a target of its own weapons: results reach a registered ship.
        CAppObjectRegistry::GetInstance()->Register(7, upShip.get());
        const uint8_t* pucRecord = pucData + 1;
        const size_t stRecord = stSize - 1;
        std::unique_ptr<CAppSpecialWeaponCtrl> aupCtrls[5];
        const char acLetters[5] = {'M', 'A', 'R', 'H', 'G'};
        for (int i = 0; i < 5; i++)
        {
            aupCtrls[i].reset(CAppSpecialWeaponCtrl::Create(acLetters[i], upShip.get()));
            // The kind byte decides which of the two the record is taken as first.
            if ((pucData[0] & 0x0F) % 2 == 0)
            {
                aupCtrls[i]->OnLaunch(pucRecord, stRecord);
                aupCtrls[i]->OnResult(pucRecord, stRecord);
            }
            else
            {
                aupCtrls[i]->OnResult(pucRecord, stRecord);
                aupCtrls[i]->OnLaunch(pucRecord, stRecord);
            }
        }
        static_cast<CAppMineWeaponCtrl*>(aupCtrls[0].get())->CancelMines(pucRecord, stRecord);
        for (int iStep = 0; iStep < 6; iStep++)
        {
            kServices.m_fTime = static_cast<float>(iStep) * 0.35f;
            for (auto& upCtrl : aupCtrls)
                upCtrl->Update(kServices.m_fTime, 0.35f);
            // Half the inputs lose a shot in mid-flight, as an effect that ends does.
            if (iStep == 2 && (pucData[0] & 0x80) && !kServices.m_kMaker.m_kShots.empty())
                kServices.m_kMaker.Destroy(kServices.m_kMaker.m_kShots.front().get());
        }
        for (const auto& upShot : kServices.m_kMaker.m_kShots)
        {
            const float fUsed = upShot->m_kEnd.x + upShot->m_kEnd.y + upShot->m_fTime;
            kServices.m_iSum += (std::isfinite(fUsed) ? static_cast<int64_t>(fUsed > 0.0f) : 2) + upShot->m_iSlot;
        }
        s_iSink = kServices.m_iSum + (std::isfinite(upShip->GetSpeed()) && upShip->GetSpeed() > 100.0f ? 1 : 0);
        if (pucData[0] & 0x20)
            kServices.m_kMaker.m_kShots.clear(); // shots go before their controllers
    }
    CAppObjectRegistry::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    SetShipServices({});
    return 0;
}
