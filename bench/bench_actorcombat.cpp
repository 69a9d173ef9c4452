// The actors' combat hot spots, each beside a reference doing the same work in the same run:
//   BM_ActSuccess32            an act-success record of 32 result entries read by an actor into its pending
//                              results (and dropped unshown before the next round)
//   BM_ResultCopyReference     the reference: the same 32 entries copied into the same result records
//   BM_BuffListUpdate          200 actors' buff lists with 16 timed buffs each updated once
//   BM_BuffTimerReference      the reference: a plain loop recomputing the same 3200 remaining times
//   BM_BuffRecordFloor         the floor: the same buff records updated straight through one flat pointer list
// Each benchmark aborts when its work fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "AppActRecords.h"
#include "CAppActorBuff.h"
#include "CAppActorBuffList.h"
#include "CAppAttackResult.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectWorldServices.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
constexpr int32_t ENTRIES = 32;
constexpr int32_t ACTORS = 200;
constexpr int32_t BUFFS = 16;

struct Engine
{
    Engine()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    ~Engine()
    {
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

// Buff data for every (2, index): one distinct code each, no effects.
class BenchServices : public CAppObjectResourceServicesAbsent, public CAppObjectWorldServicesAbsent
{
public:
    bool FindBuffData(int32_t, uint16_t usIndex, bool, CAppBuffData& kOut) override
    {
        kOut = CAppBuffData();
        std::snprintf(kOut.m_acCode, sizeof(kOut.m_acCode), "B%u", unsigned(usIndex));
        kOut.m_iBenefit = 2;
        kOut.m_iDurationMs = 60000;
        return true;
    }
    float GetGlobalTime() override { return 1.0f; }
};

BenchServices& Services()
{
    static Engine s_kEngine;
    static BenchServices s_kServices;
    CAppObjectResourceServices::Set(&s_kServices);
    CAppObjectWorldServices::Set(&s_kServices);
    return s_kServices;
}

std::vector<uint8_t> ActRecord()
{
    AppActSuccess kAct;
    kAct.m_uiCasterID = 1;
    kAct.m_uiMainTargetID = 2;
    kAct.m_uiActSerial = 5;
    kAct.m_ucActKind = 4;
    for (int32_t i = 0; i < ENTRIES; i++)
    {
        AppActResultEntry kEntry;
        kEntry.m_uiTargetID = 2 + uint32_t(i % 4);
        kEntry.m_iDamage = 10 + i;
        kEntry.m_ucResult = uint8_t(i % 2);
        kAct.m_kEntries.push_back(kEntry);
    }
    return WriteActSuccess(kAct);
}

void BM_ActSuccess32(benchmark::State& kState)
{
    Services();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    std::vector<std::unique_ptr<CAppMonsterActor>> kActors;
    for (uint32_t i = 1; i <= 5; i++)
    {
        kActors.push_back(std::make_unique<CAppMonsterActor>(i));
        pkRegistry->Register(i, kActors.back().get());
    }
    const std::vector<uint8_t> kRecord = ActRecord();
    CAppMonsterActor& kCaster = *kActors[0];
    for (auto _ : kState)
    {
        kCaster.OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));
        if (kCaster.GetCombatResults().GetSize() != std::size_t(ENTRIES))
        {
            std::fprintf(stderr, "the act kept %zu results\n", kCaster.GetCombatResults().GetSize());
            std::abort();
        }
        kCaster.GetCombatResults().DeleteAll();
    }
    pkRegistry->Clear();
    kActors.clear();
    CAppObjectRegistry::DestroyInstance();
}
BENCHMARK(BM_ActSuccess32);

void BM_ResultCopyReference(benchmark::State& kState)
{
    const std::vector<uint8_t> kRecord = ActRecord();
    CAppCombatResultList kList;
    for (auto _ : kState)
    {
        for (int32_t i = 0; i < ENTRIES; i++)
        {
            const uint8_t* pucEntry = kRecord.data() + AppActSuccess::HEADER_LENGTH + i * AppActSuccess::ENTRY_LENGTH;
            auto* pkResult = new CAppAttackResult(1, 0);
            int32_t iValue;
            std::memcpy(&iValue, pucEntry, 4);
            pkResult->SetTargetID(iValue);
            std::memcpy(&iValue, pucEntry + 6, 4);
            pkResult->SetDamage(iValue);
            pkResult->SetResult(pucEntry[10]);
            pkResult->SetActType(pucEntry[11]);
            kList.Append(pkResult);
        }
        benchmark::DoNotOptimize(kList.GetAt(ENTRIES - 1));
        kList.DeleteAll();
    }
}
BENCHMARK(BM_ResultCopyReference);

void BM_BuffListUpdate(benchmark::State& kState)
{
    Services();
    std::vector<std::unique_ptr<CAppMonsterActor>> kActors;
    for (int32_t a = 0; a < ACTORS; a++)
    {
        kActors.push_back(std::make_unique<CAppMonsterActor>(uint32_t(a + 1)));
        for (int32_t b = 0; b < BUFFS; b++)
            kActors.back()->AddBuff(b, uint16_t(b), 2, 30.0f, 0, -1);
        if (kActors.back()->GetBuffList().GetBuffCount() != std::size_t(BUFFS))
            std::abort();
    }
    float fTime = 2.0f;
    for (auto _ : kState)
    {
        fTime += 0.001f;
        for (auto& spActor : kActors)
            spActor->GetBuffList().Update(fTime);
        benchmark::DoNotOptimize(kActors.back()->GetBuffList().GetBuff(BUFFS - 1)->GetRemaining());
    }
}
BENCHMARK(BM_BuffListUpdate);

void BM_BuffTimerReference(benchmark::State& kState)
{
    struct Timer
    {
        float m_fDuration = 30.0f;
        float m_fStart = 1.0f;
        float m_fRemaining = 30.0f;
    };
    std::vector<std::vector<Timer>> kTimers(ACTORS, std::vector<Timer>(BUFFS));
    float fTime = 2.0f;
    for (auto _ : kState)
    {
        fTime += 0.001f;
        for (auto& kActor : kTimers)
            for (Timer& kTimer : kActor)
                if (kTimer.m_fDuration > 0.0f && kTimer.m_fStart != 0.0f)
                    kTimer.m_fRemaining = kTimer.m_fDuration - (fTime - kTimer.m_fStart);
        benchmark::DoNotOptimize(kTimers.back().back().m_fRemaining);
    }
}
BENCHMARK(BM_BuffTimerReference);

void BM_BuffRecordFloor(benchmark::State& kState)
{
    // The same actors and buff records, each record updated straight through a flat pointer list: what the
    // records themselves cost (one record of a buff's size per timer), without the lists' group walk.
    Services();
    std::vector<std::unique_ptr<CAppMonsterActor>> kActors;
    std::vector<CAppActorBuff*> kRecords;
    for (int32_t a = 0; a < ACTORS; a++)
    {
        kActors.push_back(std::make_unique<CAppMonsterActor>(uint32_t(a + 1)));
        for (int32_t b = 0; b < BUFFS; b++)
            kActors.back()->AddBuff(b, uint16_t(b), 2, 30.0f, 0, -1);
        kActors.back()->GetBuffList().ForEachRecord([&](CAppActorBuff* pkBuff) { kRecords.push_back(pkBuff); });
    }
    if (kRecords.size() != std::size_t(ACTORS * BUFFS))
        std::abort();
    float fTime = 2.0f;
    for (auto _ : kState)
    {
        fTime += 0.001f;
        for (CAppActorBuff* pkBuff : kRecords)
            pkBuff->Update(fTime);
        benchmark::DoNotOptimize(kRecords.back()->GetRemaining());
    }
}
BENCHMARK(BM_BuffRecordFloor);
} // namespace
