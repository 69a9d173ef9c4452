// The ships' per-frame update and hit-record decoding, each beside a reference doing the same work in one run:
//   BM_ShipUpdate            50 monster ships with the generated hull: motion (turn, heel, a step towards the
//                            target), the idle volley containers, the wave float, the animation set, the node
//                            update and the broadside records
//   BM_ShipUpdateReference   a plain loop making the same heading, heel and position arithmetic, the same water
//                            height question and the same node and animation-set updates on the same objects
//   BM_HitRecordDecode       a hit record of 20 entries read from its bytes
//   BM_HitRecordMemcpy       the reference: the 20 entries' fields copied with memcpy into the same entries
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "AppCharacterTables.h"
#include "CAppMonsterShip.h"
#include "CAppShipRecords.h"
#include "CAppWaterManager.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "ShipModels.h"

namespace
{
constexpr int SHIPS = 50;
constexpr float DELTA = 1.0f / 60.0f;

struct Engine
{
    Engine()
    {
        NiMainLibrary::Register();
        NiAnimationLibrary::Register();
        NiEngineStartup();
    }
    ~Engine()
    {
        CAppWaterManager::DestroyInstance();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

struct Fleet
{
    Fleet()
    {
        kRow.m_iTurningPower = 20;
        kRow.m_iBodyWidth = 500;
        for (int i = 0; i < SHIPS; i++)
        {
            auto upShip = std::make_unique<CAppMonsterShip>(static_cast<AppObjectID>(i + 1), 1);
            upShip->SetCharData(&kRow);
            const NiVector3 kAt(static_cast<float>(i) * 600.0f, 0.0f, 0.0f);
            upShip->SetupAt(kAt);
            upShip->PlaceAt(kAt);
            upShip->SetModel(ShipModels::MakeHullSet("hull", NiColor(0.5f, 0.4f, 0.3f)));
            upShip->SetSpeed(200.0f);
            upShip->GetShipMotion()->SetTargetPosition(kAt + NiVector3(0.0f, -1.0e7f, 0.0f));
            kShips.push_back(std::move(upShip));
        }
    }
    CAppCharacterRecord kRow{};
    std::vector<std::unique_ptr<CAppMonsterShip>> kShips;
};

void BM_ShipUpdate(benchmark::State& kState)
{
    Engine kEngine;
    {
        Fleet kFleet;
        float fTime = 0.0f;
        for (auto _ : kState)
        {
            fTime += DELTA;
            for (auto& upShip : kFleet.kShips)
            {
                upShip->SetDestHeading(upShip->GetMotionHeading() + 1.0f); // keeps turning
                upShip->Update(fTime, DELTA);
            }
        }
        if (kFleet.kShips[0]->GetNode()->GetTranslate().y >= 0.0f)
            kState.SkipWithError("the ships did not move");
    }
}
BENCHMARK(BM_ShipUpdate);

void BM_ShipUpdateReference(benchmark::State& kState)
{
    Engine kEngine;
    {
        Fleet kFleet;
        std::vector<float> kHeading(SHIPS, 0.0f), kRoll(SHIPS, 0.0f);
        CAppWaterManager* pkWater = CAppWaterManager::GetInstance();
        float fTime = 0.0f;
        for (auto _ : kState)
        {
            fTime += DELTA;
            for (int i = 0; i < SHIPS; i++)
            {
                CAppMonsterShip& kShip = *kFleet.kShips[i];
                kShip.SetDestHeading(kHeading[i] + 1.0f);
                NiNode* pkNode = kShip.GetNode();
                // The turn: the facing difference, a limited step, the heel.
                const NiVector3 kFace = pkNode->GetRotate().GetColumn(1);
                const float fDiff = std::acos(std::fmax(-1.0f, std::fmin(1.0f, kFace.y)));
                const float fStep = std::fmin(DELTA * 0.35f, fDiff + 1.0f);
                kHeading[i] += fStep;
                kRoll[i] = std::fmin(kRoll[i] + DELTA * 0.07f, 0.2356f);
                NiMatrix3x3 kZ, kY;
                kZ.MakeZRotation(kHeading[i]);
                kY.MakeYRotation(kRoll[i]);
                pkNode->SetRotate(kZ * kY);
                // The step towards the target.
                const NiVector3 kFrom = pkNode->GetTranslate();
                const NiVector3 kTarget = kShip.GetShipMotion()->GetTargetPosition();
                const NiVector3 kGap = kTarget - kFrom;
                const float fDistance = std::sqrt(kGap.x * kGap.x + kGap.y * kGap.y + kGap.z * kGap.z);
                const float fT = 200.0f * DELTA / fDistance;
                pkNode->SetTranslate(kFrom * (1.0f - fT) + kTarget * fT);
                // The float, the animation set and the node.
                const float fHeight = pkWater->GetWaterHeight(pkNode->GetWorldTranslate(), fTime);
                kShip.GetModelRoot()->SetTranslate(NiVector3(0.0f, 0.0f, fHeight));
                kShip.GetController()->UpdateActor(fTime);
                pkNode->Update(fTime, true);
            }
        }
        if (kFleet.kShips[0]->GetNode()->GetTranslate().y >= 0.0f)
            kState.SkipWithError("the ships did not move");
    }
}
BENCHMARK(BM_ShipUpdateReference);

std::vector<uint8_t> HitBytes()
{
    CAppShipHitRecord kRecord;
    kRecord.m_iVolleyID = 5;
    for (int i = 0; i < 20; i++)
        kRecord.m_kEntries.push_back({1, static_cast<int16_t>(i * 3), 1000 + i, 255, 0, i});
    return kRecord.Write();
}

void BM_HitRecordDecode(benchmark::State& kState)
{
    const std::vector<uint8_t> kBytes = HitBytes();
    CAppShipHitRecord kRecord;
    for (auto _ : kState)
    {
        benchmark::DoNotOptimize(kRecord.Read(kBytes.data(), kBytes.size()));
        benchmark::ClobberMemory();
    }
    if (kRecord.m_kEntries.size() != 20 || kRecord.m_kEntries[19].m_iTargetID != 1019)
        kState.SkipWithError("the record was not read");
}
BENCHMARK(BM_HitRecordDecode);

void BM_HitRecordMemcpy(benchmark::State& kState)
{
    const std::vector<uint8_t> kBytes = HitBytes();
    std::vector<CAppShipHitEntry> kEntries(20);
    for (auto _ : kState)
    {
        const uint8_t* pucEntry = kBytes.data() + CAppShipHitRecord::HEADER_SIZE;
        for (CAppShipHitEntry& kEntry : kEntries)
        {
            std::memcpy(&kEntry.m_ucHitKind, pucEntry, 1);
            std::memcpy(&kEntry.m_sDamage, pucEntry + 2, 2);
            std::memcpy(&kEntry.m_iTargetID, pucEntry + 4, 4);
            std::memcpy(&kEntry.m_ucExtraKind, pucEntry + 8, 1);
            std::memcpy(&kEntry.m_usExtraValue, pucEntry + 9, 2);
            std::memcpy(&kEntry.m_iExtraAmount, pucEntry + 11, 4);
            pucEntry += CAppShipHitRecord::ENTRY_SIZE;
        }
        benchmark::DoNotOptimize(kEntries.data());
        benchmark::ClobberMemory();
    }
    if (kEntries[19].m_iTargetID != 1019)
        kState.SkipWithError("the entries were not copied");
}
BENCHMARK(BM_HitRecordMemcpy);
} // namespace
