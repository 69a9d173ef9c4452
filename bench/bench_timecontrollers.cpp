// Scaled time of many controllers sharing one key range and cycle type in one frame (the common case of one
// animation driving many targets): each frame advances the application time and every controller computes its
// scaled time. Items are controller computations.
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiRefPtr.h"
#include "NiTimeController.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
class BenchTimeController : public NiTimeController
{
    NiDeclareTypeRecord(BenchTimeController, NiTimeController)

        public : void Update(float fTime) override
    {
        m_fScaled = ComputeScaledTime(fTime);
    }
    float m_fScaled = 0.0f;
};

struct TimeControllerBenchWorld
{
    TimeControllerBenchWorld()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    ~TimeControllerBenchWorld() { NiEngineShutdown(); }
};

void BM_ScaledTimePerFrame(benchmark::State& kState)
{
    static TimeControllerBenchWorld s_kWorld;
    const auto eCycle = static_cast<NiTimeController::CycleType>(kState.range(0));
    std::vector<NiRefPtr<BenchTimeController>> kControls;
    for (int i = 0; i < 256; i++)
    {
        NiRefPtr<BenchTimeController> spControl = new BenchTimeController;
        spControl->SetCycleType(eCycle);
        spControl->SetBeginKeyTime(0.0f);
        spControl->SetEndKeyTime(2.5f);
        kControls.push_back(spControl);
    }
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        fTime += 1.0f / 60.0f;
        for (const auto& spControl : kControls)
            spControl->Update(fTime);
        benchmark::DoNotOptimize(kControls.back()->m_fScaled);
    }
    kState.SetItemsProcessed(kState.iterations() * static_cast<std::int64_t>(kControls.size()));
}
BENCHMARK(BM_ScaledTimePerFrame)
    ->Arg(NiTimeController::LOOP)
    ->Arg(NiTimeController::REVERSE)
    ->Arg(NiTimeController::CLAMP);
} // namespace
