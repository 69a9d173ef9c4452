// The client's main loop with nothing to draw (recording Direct3D device, a stage whose state does nothing):
// one pass of CAppClientMain::RunLoopPass against a bare loop of PeekMessage plus the renderer's begin, end and
// display in the same run ("ratio", target at most 1.2). The renderer presents only a frame that used the back
// buffer, so that bare loop presents nothing; "ratio_present" compares with the same loop that begins and ends the
// default target group without clearing it, the least a loop that shows frames does, and "ratio_target" with one
// that clears it as every stage frame does. "floor_ratio" is what the work every pass must do costs against the
// bare loop with nothing else: the message check, the global lock, the frame timer's counter read, the cleared
// default group and the screen-space camera ("over_floor": the client pass against that floor).
// Argument threads_started:1 runs the loops in a process that has started a thread, as the client always has.
// The same passes with both loader threads started and idle against none ("loader_ratio", target at most 1.1:
// idle loader threads wait for a post instead of taking the global lock in a spin). The radar's update with 200
// tracked objects against a plain placement loop ("ratio", target at most 1.5; "floor_ratio": that loop with the
// registry look-up of each object added, which the radar must make). The HUD's 32 buff time texts for 600 frames
// against formatting the same texts only when their whole second changes ("ratio", target at most 1.2). Wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppClientMain.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppFrameTimer.h"
#include "CAppGlobalLock.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapViewBase.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppRadarSystem.h"
#include "CAppScalarData.h"
#include "CAppScreenSettings.h"
#include "CAppServerItemRecord.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppWorldMapSystem.h"
#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "HudShot.h"
#include "ItemTableTree.h"
#include "NiColorA.h"
#include "NiEngineStartup.h"
#include "NiMBCFont.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiRenderer.h"
#include "NiScreenElements.h"
#include "UIButton.h"
#include "UIStaticText.h"
#include "windows.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kPasses = 200;
constexpr int kLoaderPasses = 20000;
constexpr int kLoaderWarmUpPasses = 2000;
// What starting the two loader threads sleeps on the main thread.
constexpr DWORD kLoaderStartSleepMs = 200;

// The client on the recording device with an idle stage, and its window's message queue. Made once for the
// whole run (the engine starts once per process) and left to the process's end.
struct ClientForBenchmarks
{
    ClientForBenchmarks()
    {
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        // The device answers without keeping a log of the calls, which would grow through the run.
        if (std::shared_ptr<detail::D3D9Recording> spRecording = detail::GetD3D9Recording())
            spRecording->SetRecordCalls(false);
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppScreenSettings::GetInstance();
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &NiApplication::StaticWndProc;
        kClass.lpszClassName = NiApplication::WINDOW_CLASS_NAME;
        RegisterClassA(&kClass);
        pkApp = new CAppClientMain(CAppClientMain::VERSION_TEXT);
        pkApp->CreateMainWindow(SW_SHOW, nullptr);
        bRenderer = pkApp->CreateRenderer();
        CAppCommandQueue::GetInstance();
        CAppStageBase* pkStage = new CAppStageBase;
        CAppStageStateBase* pkState = new CAppStageStateBase;
        pkStage->AddState(pkState);
        CAppStageManager::GetInstance()->SetStage(pkStage);
        bReady = bRenderer && CAppStageManager::GetInstance()->ChangeState(0);
        CAppFrameTimer::GetGlobal().Init(60);
        DrainMessages();
    }
    static void DrainMessages()
    {
        MSG kMsg;
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }

    // The reference: what any loop must do to show frames.
    bool BarePass()
    {
        MSG kMsg;
        if (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            return true;
        NiRenderer* pkRenderer = pkApp->GetRenderer();
        return pkRenderer->BeginFrame() && pkRenderer->EndFrame() && pkRenderer->DisplayFrame();
    }

    // The reference with the default target group begun and ended, with the given clear flags: a frame that
    // presents.
    bool BarePassWithTarget(uint32_t uiClear = NiRenderer::CLEAR_ALL)
    {
        MSG kMsg;
        if (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            return true;
        NiRenderer* pkRenderer = pkApp->GetRenderer();
        if (!pkRenderer->BeginFrame())
            return false;
        const bool bTarget =
            pkRenderer->BeginUsingDefaultRenderTargetGroup(uiClear) && pkRenderer->EndUsingRenderTargetGroup();
        return pkRenderer->EndFrame() && pkRenderer->DisplayFrame() && bTarget;
    }

    // What every idle pass must do and nothing else: the message check, the global lock, the frame timer's
    // counter read, and a frame with the cleared default group and the screen-space camera.
    bool FloorPass()
    {
        MSG kMsg;
        if (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            return true;
        CAppGlobalLockGuard kLock;
        LARGE_INTEGER kCounter;
        QueryPerformanceCounter(&kCounter);
        benchmark::DoNotOptimize(kCounter);
        NiRenderer* pkRenderer = pkApp->GetRenderer();
        if (!pkRenderer->BeginFrame())
            return false;
        bool bTarget = pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
        pkRenderer->SetScreenSpaceCameraData();
        bTarget = pkRenderer->EndUsingRenderTargetGroup() && bTarget;
        return pkRenderer->EndFrame() && pkRenderer->DisplayFrame() && bTarget;
    }

    double TimeClientPasses(int iPasses = kPasses)
    {
        const Clock::time_point kStart = Clock::now();
        for (int i = 0; i < iPasses; ++i)
            pkApp->RunLoopPass();
        return std::chrono::duration<double>(Clock::now() - kStart).count();
    }

    static ClientForBenchmarks& Get()
    {
        static ClientForBenchmarks* s_pkClient = new ClientForBenchmarks;
        return *s_pkClient;
    }

    CAppClientMain* pkApp = nullptr;
    bool bRenderer = false;
    bool bReady = false;
};

void BM_LoopPassAgainstBareLoop(benchmark::State& kState)
{
    ClientForBenchmarks& kClient = ClientForBenchmarks::Get();
    if (!kClient.bReady)
    {
        kState.SkipWithError(kClient.bRenderer ? "the idle stage could not be entered"
                                               : "the renderer could not be created on the recording device");
        return;
    }
    // The running client always has other threads (its loader threads at least), and a process that started
    // one takes the atomic paths of every lock from then on; argument 1 runs the loops in such a process (a
    // thread started and joined first), argument 0 in one that has not started any yet, and so runs first.
    if (kState.range(0) != 0)
        std::thread([] {}).join();
    enum Loop
    {
        eBare,
        ePresent,
        eTarget,
        eFloor,
        eClient,
        eLoopCount
    };
    double adSeconds[eLoopCount] = {};
    const uint32_t uiFramesBefore = kClient.pkApp->GetRenderedFrames();
    bool bWorked = true;
    const auto TimeLoop = [&](Loop eLoop, auto&& kPass)
    {
        const Clock::time_point kStart = Clock::now();
        for (int i = 0; i < kPasses; ++i)
            bWorked &= kPass();
        adSeconds[eLoop] += std::chrono::duration<double>(Clock::now() - kStart).count();
    };
    for (auto _ : kState)
    {
        TimeLoop(eBare, [&] { return kClient.BarePass(); });
        TimeLoop(ePresent, [&] { return kClient.BarePassWithTarget(0); });
        TimeLoop(eTarget, [&] { return kClient.BarePassWithTarget(); });
        TimeLoop(eFloor, [&] { return kClient.FloorPass(); });
        TimeLoop(eClient, [&] { return kClient.pkApp->RunLoopPass(); });
        if (!bWorked)
        {
            kState.SkipWithError("a loop's pass failed");
            return;
        }
    }
    if (kClient.pkApp->GetRenderedFrames() == uiFramesBefore)
    {
        kState.SkipWithError("the client's loop rendered no frame");
        return;
    }
    const auto Ratio = [&](Loop eOver, Loop eUnder)
    { return adSeconds[eUnder] > 0.0 ? adSeconds[eOver] / adSeconds[eUnder] : 0.0; };
    kState.counters["ratio"] = Ratio(eClient, eBare);
    kState.counters["ratio_present"] = Ratio(eClient, ePresent);
    kState.counters["ratio_target"] = Ratio(eClient, eTarget);
    kState.counters["floor_ratio"] = Ratio(eFloor, eBare);
    kState.counters["over_floor"] = Ratio(eClient, eFloor);
    kState.SetItemsProcessed(int64_t(kState.iterations()) * kPasses);
}
BENCHMARK(BM_LoopPassAgainstBareLoop)
    ->ArgName("threads_started")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// What the steps of an idle pass cost on their own, in nanoseconds per call (counters "<step>_ns"): the message
// check, the global lock, the frame timer, OnIdle, the renderer's begin, end and present, the cleared default
// target group (in a begun frame) and the screen-space camera (in a begun group); with the whole pass and the bare
// pass for scale. Steps run kPasses times in a row, so they see warmer caches than inside a pass.
void BM_LoopPassSteps(benchmark::State& kState)
{
    ClientForBenchmarks& kClient = ClientForBenchmarks::Get();
    if (!kClient.bReady)
    {
        kState.SkipWithError("the client could not be set up on the recording device");
        return;
    }
    NiRenderer* pkRenderer = kClient.pkApp->GetRenderer();
    CAppFrameTimer& kTimer = CAppFrameTimer::GetGlobal();
    enum Step
    {
        ePeek,
        eLock,
        eTimer,
        eOnIdle,
        eFrame,
        eTarget,
        eCamera,
        ePass,
        eBare,
        eStepCount
    };
    static constexpr const char* s_apcNames[eStepCount] = {
        "peek_ns", "lock_ns", "timer_ns", "onidle_ns", "frame_ns", "target_ns", "camera_ns", "pass_ns", "bare_ns"};
    double adSeconds[eStepCount] = {};
    bool bWorked = true;
    const auto Time = [&](Step eStep, auto&& kBody)
    {
        const Clock::time_point kStart = Clock::now();
        for (int i = 0; i < kPasses; ++i)
            kBody();
        adSeconds[eStep] += std::chrono::duration<double>(Clock::now() - kStart).count();
    };
    for (auto _ : kState)
    {
        Time(ePeek,
             []
             {
                 MSG kMsg;
                 PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE);
             });
        Time(eLock, [] { CAppGlobalLockGuard kLock; });
        Time(eTimer, [&] { kTimer.Tick(); });
        Time(eOnIdle, [&] { kClient.pkApp->OnIdle(); });
        Time(eFrame,
             [&] { bWorked &= pkRenderer->BeginFrame() && pkRenderer->EndFrame() && pkRenderer->DisplayFrame(); });
        bWorked &= pkRenderer->BeginFrame();
        Time(eTarget,
             [&]
             {
                 bWorked &= pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL) &&
                            pkRenderer->EndUsingRenderTargetGroup();
             });
        bWorked &= pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
        Time(eCamera, [&] { pkRenderer->SetScreenSpaceCameraData(); });
        bWorked &= pkRenderer->EndUsingRenderTargetGroup() && pkRenderer->EndFrame() && pkRenderer->DisplayFrame();
        Time(ePass, [&] { kClient.pkApp->RunLoopPass(); });
        Time(eBare, [&] { bWorked &= kClient.BarePass(); });
        if (!bWorked)
        {
            kState.SkipWithError("a frame of the steps failed");
            return;
        }
    }
    const double dCalls = double(kState.iterations()) * kPasses;
    for (int i = 0; i < eStepCount; ++i)
        kState.counters[s_apcNames[i]] = adSeconds[i] * 1e9 / dCalls;
}
BENCHMARK(BM_LoopPassSteps)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_LoopPassWithIdleLoaderThreads(benchmark::State& kState)
{
    ClientForBenchmarks& kClient = ClientForBenchmarks::Get();
    if (!kClient.bReady)
    {
        kState.SkipWithError("the client could not be set up on the recording device");
        return;
    }
    // The threads are started and stopped once before the timing: a process that has never had a second thread
    // takes cheaper paths in the C and C++ runtimes (reference counts, locks) that the client never has, since it
    // always runs its loader threads.
    if (!kClient.pkApp->StartLoaderThreads())
    {
        kState.SkipWithError("the loader threads did not start");
        return;
    }
    kClient.pkApp->StopLoaderThreads();
    // Starting the threads sleeps 100 ms per thread on the main thread, and the passes right after such a sleep
    // run on cold caches. Both sides therefore come after the same untimed sleep (the side without threads sleeps
    // as long) and run the same untimed passes before their timed ones.
    const auto TimeWarmPasses = [&kClient]
    {
        kClient.TimeClientPasses(kLoaderWarmUpPasses);
        return kClient.TimeClientPasses(kLoaderPasses);
    };
    const auto TimeWithout = [&]
    {
        kState.PauseTiming();
        Sleep(kLoaderStartSleepMs);
        kState.ResumeTiming();
        return TimeWarmPasses();
    };
    double dWithout = 0.0;
    double dWith = 0.0;
    int64_t iIteration = 0;
    for (auto _ : kState)
    {
        // The two orders alternate, so drift of the machine's load falls on both sides alike.
        const bool bWithFirst = (iIteration++ & 1) != 0;
        if (!bWithFirst)
            dWithout += TimeWithout();
        kState.PauseTiming();
        const bool bStarted = kClient.pkApp->StartLoaderThreads();
        kState.ResumeTiming();
        if (!bStarted)
        {
            kState.SkipWithError("the loader threads did not start");
            return;
        }
        dWith += TimeWarmPasses();
        kState.PauseTiming();
        kClient.pkApp->StopLoaderThreads();
        kState.ResumeTiming();
        if (bWithFirst)
            dWithout += TimeWithout();
    }
    kState.counters["loader_ratio"] = dWithout > 0.0 ? dWith / dWithout : 0.0;
    kState.SetItemsProcessed(int64_t(kState.iterations()) * (kLoaderPasses + kLoaderWarmUpPasses) * 2);
}
BENCHMARK(BM_LoopPassWithIdleLoaderThreads)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

namespace
{
// The started client and HudShot's windows in a scratch folder named by the prefix; false (with the benchmark's
// error set) when either cannot be had.
bool StartHudShot(benchmark::State& kState, HudShot& kShot, const char* pcPrefix, std::filesystem::path& kFolder)
{
    if (!ClientForBenchmarks::Get().bReady)
    {
        kState.SkipWithError("the client did not start");
        return false;
    }
    std::string kError;
    kFolder = std::filesystem::temp_directory_path() / (pcPrefix + std::to_string(getpid()));
    if (!kShot.Start(kFolder.string(), kError))
    {
        kState.SkipWithError(("the windows could not be set up: " + kError).c_str());
        return false;
    }
    return true;
}

void StopHudShot(HudShot& kShot, const std::filesystem::path& kFolder)
{
    kShot.Stop();
    std::error_code kIgnored;
    std::filesystem::remove_all(kFolder, kIgnored);
}

// HudShot started and the world map opened on its town; null (the benchmark skipped) when either failed.
CAppMapViewBase* OpenTownMap(benchmark::State& kState, HudShot& kShot, const char* pcPrefix,
                             std::filesystem::path& kFolder)
{
    if (!StartHudShot(kState, kShot, pcPrefix, kFolder))
        return nullptr;
    CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstance();
    pkMap->Toggle(1);
    pkMap->Open();
    CAppMapViewBase* pkView = pkMap->GetCurrentView();
    if (!pkView)
        kState.SkipWithError("the world map did not open on the town");
    return pkView;
}

// The radar's per-frame update with 200 tracked objects (registry look-up, placement, hit rectangle, plus the map
// cut, cone and arrow) against a plain loop placing the same marker nodes from the same object nodes in the same
// run ("ratio", target at most 1.5). The radar is set up by HudShot on the recording device; every object stays
// within reach, so every marker is placed and kept in the drawn list.
void BM_RadarUpdateAgainstPlainPlacement(benchmark::State& kState)
{
    HudShot kShot;
    std::filesystem::path kFolder;
    if (!StartHudShot(kState, kShot, "bench_radar_", kFolder))
        return;
    constexpr std::uint32_t kObjects = 200;
    std::vector<std::unique_ptr<CAppObjectBase>> kTracked;
    CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstance();
    for (std::uint32_t i = 0; i < kObjects - 2; ++i)
    {
        auto spObject = std::make_unique<CAppObjectBase>(1000 + i, 1 + (i % 3));
        spObject->SetNode(new NiNode);
        spObject->SetPosition(NiVector3(HudShot::AVATAR.x - 1000.0f + float(i % 20) * 100.0f,
                                        HudShot::AVATAR.y - 1000.0f + float(i / 20) * 200.0f, 0.0f));
        CAppObjectRegistry::GetInstance()->Register(spObject->GetObjectID(), spObject.get());
        pkRadar->AddObject(spObject.get(), false, false);
        kTracked.push_back(std::move(spObject));
    }
    if (pkRadar->GetMarkerCount() != kObjects)
    {
        kState.SkipWithError("the radar does not track every object");
        return;
    }
    // The reference's inputs: the same object nodes and the radar's own marker polygons, with its scale values.
    struct Plain
    {
        NiNode* pkObject;
        NiAVObject* pkMarker;
        std::uint32_t uiID;
        std::int16_t asRect[4];
    };
    std::vector<Plain> kPlain;
    CAppObjectRegistry::GetInstance()->ForEach(CAppObjectFunctor(
        [&](CAppObjectBase* pkObject)
        {
            if (const CAppRadarSystem::RadarMarker* pkMarker = pkRadar->GetMarker(pkObject->GetObjectID()))
                kPlain.push_back({pkObject->GetNode(), pkMarker->m_spMarker, pkObject->GetObjectID(), {0, 0, 8, 8}});
            return false; // the walk goes on to the end
        }));
    NiNode* pkAvatar = GetAvatar()->GetNode();
    const float fScale = pkRadar->GetRadarScale();
    const float fInvW = 1.0f / HudShot::MAP_WIDTH, fInvH = 1.0f / HudShot::MAP_HEIGHT;
    const float fZoom = pkRadar->GetZoom(), fCX = pkRadar->GetCentreX(), fCY = pkRadar->GetCentreY();
    // The floor: the plain loop with the registry look-up the radar must make for each object (it may be gone).
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    const auto FloorPass = [&]
    {
        std::uint32_t uiFound = 0;
        for (Plain& kEntry : kPlain)
            uiFound += pkRegistry->GetObject(kEntry.uiID) ? 1 : 0;
        benchmark::DoNotOptimize(uiFound);
    };
    const auto PlainPass = [&]
    {
        const NiVector3& kAt = pkAvatar->GetTranslate();
        std::uint32_t uiShown = 0;
        for (Plain& kEntry : kPlain)
        {
            const NiVector3& kObject = kEntry.pkObject->GetTranslate();
            const float fDX = (kObject.x - kAt.x) * fInvW * fScale / fZoom;
            const float fDY = (kAt.y - kObject.y) * fInvH * fScale / fZoom;
            if (std::sqrt(fDX * fDX + fDY * fDY) > 0.35f * fScale)
                continue;
            kEntry.pkMarker->SetTranslate(NiVector3(fCX + fDX, fCY + fDY, 0.0f));
            kEntry.pkMarker->Update(0.0f);
            kEntry.asRect[0] = std::int16_t((fCX + fDX) * 1024.0f - 4.0f);
            kEntry.asRect[1] = std::int16_t((fCY + fDY) * 768.0f - 4.0f);
            ++uiShown;
        }
        return uiShown;
    };
    using BenchClock = std::chrono::steady_clock;
    constexpr int kPassesPerSide = 200;
    double dRadar = 0.0, dPlain = 0.0, dLookups = 0.0;
    std::uint32_t uiShown = 0;
    for (auto _ : kState)
    {
        const auto kStart = BenchClock::now();
        for (int i = 0; i < kPassesPerSide; ++i)
            pkRadar->Update(1.0f / 60.0f);
        const auto kMiddle = BenchClock::now();
        for (int i = 0; i < kPassesPerSide; ++i)
            uiShown = PlainPass();
        const auto kEnd = BenchClock::now();
        for (int i = 0; i < kPassesPerSide; ++i)
            FloorPass();
        const auto kLookups = BenchClock::now();
        dRadar += std::chrono::duration<double>(kMiddle - kStart).count();
        dPlain += std::chrono::duration<double>(kEnd - kMiddle).count();
        dLookups += std::chrono::duration<double>(kLookups - kEnd).count();
    }
    if (uiShown != kObjects || pkRadar->GetMarker(1000)->m_bShown == 0)
        kState.SkipWithError("the placements did not keep every marker in reach");
    kState.counters["ratio"] = dPlain > 0.0 ? dRadar / dPlain : 0.0;
    // The plain loop with the look-ups it lacks: the least the radar's update can cost against it.
    kState.counters["floor_ratio"] = dPlain > 0.0 ? (dPlain + dLookups) / dPlain : 0.0;
    kState.SetItemsProcessed(int64_t(kState.iterations()) * kPassesPerSide * kObjects);
    pkRadar->Release();
    for (auto& spObject : kTracked)
        CAppObjectRegistry::GetInstance()->Unregister(spObject->GetObjectID());
    kTracked.clear();
    StopHudShot(kShot, kFolder);
}
BENCHMARK(BM_RadarUpdateAgainstPlainPlacement)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// The world map's tooltip lines: ten lines a frame for 600 frames, rebuilt from the view's pool of line controls,
// against setting the texts, colours and places of ten existing text controls in the same run ("ratio", target at
// most 1.3). The view is HudShot's town with ten NPCs under the mouse, so one update leaves ten lines.
void BM_WorldMapTooltipLinesAgainstFixedControls(benchmark::State& kState)
{
    HudShot kShot;
    std::filesystem::path kFolder;
    CAppMapViewBase* pkView = OpenTownMap(kState, kShot, "bench_worldmap_", kFolder);
    if (!pkView)
        return;
    std::vector<CAppMapNpcEntry> kEntries(10);
    for (int i = 0; i < 10; ++i)
    {
        kEntries[i].m_fX = HudShot::SHOP_NPC.x;
        kEntries[i].m_fY = HudShot::SHOP_NPC.y;
        const std::string kCode = "b" + std::to_string(i);
        std::memcpy(kEntries[i].m_acCode, kCode.c_str(), kCode.size());
    }
    pkView->ClearNpcMarkers();
    pkView->AddNpcMarkers(kEntries);
    float fX = 0.0f, fY = 0.0f;
    HudShot::TownPixel(HudShot::SHOP_NPC, fX, fY);
    pkView->Update(0.0f, std::int32_t((std::uint32_t(std::uint16_t(fY + 4.0f)) << 16) | std::uint16_t(fX + 4.0f)));
    if (pkView->GetTooltipLines().size() != 10)
    {
        kState.SkipWithError("the mouse does not rest on ten markers");
        return;
    }
    std::vector<NiRefPtr<UIStaticText>> kFixed;
    for (const auto& spLine : pkView->GetLineControls())
    {
        NiRefPtr<UIStaticText> spText = new UIStaticText;
        spText->SetFont(spLine->GetFont() ? spLine->GetFont()->GetFaceName() : "",
                        spLine->GetFont() ? spLine->GetFont()->GetHeight() : 12);
        kFixed.push_back(spText);
    }
    std::vector<std::string> kTexts;
    for (const auto& [kKey, kLine] : pkView->GetTooltipLines())
        kTexts.push_back(kLine.m_kText);
    const auto PlainPass = [&]
    {
        for (std::size_t n = 0; n < kFixed.size(); ++n)
        {
            kFixed[n]->SetColor(NiColorA(100.0f, 100.0f, 0.0f, 100.0f));
            kFixed[n]->SetText(kTexts[n].c_str(), true);
            kFixed[n]->SetRect(UIRect(0, std::int16_t(n * 14), kFixed[n]->GetTextWidth(), std::int16_t((n + 1) * 14)));
            kFixed[n]->UpdateRect();
        }
    };
    using BenchClock = std::chrono::steady_clock;
    constexpr int kFrames = 600;
    double dView = 0.0, dPlain = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = BenchClock::now();
        for (int i = 0; i < kFrames; ++i)
            pkView->BuildTooltipLines();
        const auto kMiddle = BenchClock::now();
        for (int i = 0; i < kFrames; ++i)
            PlainPass();
        const auto kEnd = BenchClock::now();
        dView += std::chrono::duration<double>(kMiddle - kStart).count();
        dPlain += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    if (pkView->GetDrawnLineCount() != 10 || pkView->GetLineControls().size() != 10)
        kState.SkipWithError("the view did not keep its ten line controls");
    kState.counters["ratio"] = dPlain > 0.0 ? dView / dPlain : 0.0;
    kState.SetItemsProcessed(int64_t(kState.iterations()) * kFrames * 10);
    StopHudShot(kShot, kFolder);
}
BENCHMARK(BM_WorldMapTooltipLinesAgainstFixedControls)->UseRealTime()->Unit(benchmark::kMillisecond);

// The war-map object markers: a frame's marker update with 2,000 registry objects of which 100 are players of the
// avatar's side (the view follows the registry through its add and remove hooks and walks only players and
// guild-war objects), against a loop placing the same 100 marker buttons from the same object nodes in the same
// run ("ratio", target at most 1.5). The view is HudShot's town; the update places the avatar's point as well.
void BM_WorldMapWarMarkersAgainstPlainPlacement(benchmark::State& kState)
{
    HudShot kShot;
    std::filesystem::path kFolder;
    CAppMapViewBase* pkView = OpenTownMap(kState, kShot, "bench_warmap_", kFolder);
    if (!pkView)
        return;
    const CAppActorBase* pkSelf = NiCastTo<CAppActorBase>(GetAvatar());
    const std::int32_t iMySide = pkSelf ? pkSelf->GetCampID() : -1;
    constexpr std::uint32_t kObjects = 2000, kMarked = 100;
    // The objects leave the registry before they are destroyed, on every way out.
    struct HeldObjects : public std::vector<std::unique_ptr<CAppObjectBase>>
    {
        ~HeldObjects()
        {
            if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
                for (auto& spObject : *this)
                    pkRegistry->Unregister(spObject->GetObjectID());
        }
    } kObjectsHeld;
    for (std::uint32_t i = 0; i < kObjects; ++i)
    {
        // Every twentieth object is a player of the avatar's side; the others monsters and NPCs.
        const bool bPlayer = i % (kObjects / kMarked) == 0;
        auto spActor = std::make_unique<CAppActorBase>(50000 + i, bPlayer ? 0 : 1 + std::int32_t(i % 3));
        spActor->SetNode(new NiNode);
        spActor->SetPosition(NiVector3(HudShot::AVATAR.x - 1000.0f + float(i % 50) * 40.0f,
                                       HudShot::AVATAR.y - 1000.0f + float(i / 50) * 50.0f, 0.0f));
        spActor->GetNode()->Update(0.0f);
        spActor->SetCamp(0, iMySide);
        CAppObjectRegistry::GetInstance()->Register(spActor->GetObjectID(), spActor.get());
        kObjectsHeld.push_back(std::move(spActor));
    }
    const std::int32_t iOutside = 0;
    pkView->UpdateObjectMarkers(iOutside);
    // The reference's inputs: the same object nodes and the view's own marker buttons.
    struct Plain
    {
        NiNode* pkNode;
        UIButton* pkButton;
    };
    std::vector<Plain> kPlain;
    for (const auto& spObject : kObjectsHeld)
    {
        auto kFound = pkView->GetObjectMarkers().find(spObject->GetObjectID());
        if (kFound != pkView->GetObjectMarkers().end())
            kPlain.push_back({spObject->GetNode(), kFound->second});
    }
    if (kPlain.size() != kMarked)
    {
        kState.SkipWithError("the view did not mark the hundred players of the avatar's side");
        return;
    }
    // The town's mini-map rectangle, as the view took it from its record.
    float afRect[4] = {};
    if (!pkView->GetMapInfo() || !pkView->GetMapInfo()->GetMiniMapRect(afRect))
    {
        kState.SkipWithError("the view shows no map with a mini-map rectangle");
        return;
    }
    const auto PlainPass = [&]
    {
        for (Plain& kEntry : kPlain)
        {
            const NiVector3& kAt = kEntry.pkNode->GetWorldTranslate();
            float fX = 0.0f, fY = 0.0f;
            pkView->Transform(kAt.x, kAt.y, afRect, fX, fY);
            kEntry.pkButton->SetShow(true);
            kEntry.pkButton->SetPos(CAppMapViewBase::PixelOf(fX), CAppMapViewBase::PixelOf(fY));
            kEntry.pkButton->UpdateRect();
            kEntry.pkButton->SetTextColor(NiColorA(0.07f, 0.52f, 0.92f, 1.0f));
            kEntry.pkButton->SetState(CAppMapViewBase::IsInside(iOutside, fX, fY) ? 0 : 1);
        }
    };
    using BenchClock = std::chrono::steady_clock;
    constexpr int kFrames = 200;
    double dView = 0.0, dPlain = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = BenchClock::now();
        for (int i = 0; i < kFrames; ++i)
            pkView->UpdateObjectMarkers(iOutside);
        const auto kMiddle = BenchClock::now();
        for (int i = 0; i < kFrames; ++i)
            PlainPass();
        const auto kEnd = BenchClock::now();
        dView += std::chrono::duration<double>(kMiddle - kStart).count();
        dPlain += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    // The markers must still stand where their objects are.
    if (pkView->GetObjectMarkers().count(50000) != 1 || !pkView->GetObjectMarkers().at(50000)->IsShow())
        kState.SkipWithError("the update lost a marker");
    kState.counters["ratio"] = dPlain > 0.0 ? dView / dPlain : 0.0;
    kState.SetItemsProcessed(int64_t(kState.iterations()) * kFrames * kMarked);
    CAppObjectRegistry::GetInstance()->Unregister(50000);
    if (pkView->GetObjectMarkers().count(50000))
        kState.SkipWithError("a departed object kept its marker");
    StopHudShot(kShot, kFolder);
}
BENCHMARK(BM_WorldMapWarMarkersAgainstPlainPlacement)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// The HUD's buff time texts: 32 timed buffs and debuffs for 600 frames of a sixtieth of a second, the texts
// formatted and written only when their whole second changes, against a loop that formats and writes the same texts
// at those changes only, in the same run ("ratio", target at most 1.2).
void BM_BuffTimeTextsAgainstChangesOnly(benchmark::State& kState)
{
    // The engine's names, which the data items are registered under.
    if (!ClientForBenchmarks::Get().bReady)
    {
        kState.SkipWithError("the client did not start");
        return;
    }
    const bool bOwnRegistries = CAppDataRegistry::GetInstancePointer() == nullptr;
    if (bOwnRegistries)
        CreateDataRegistries();
    constexpr int kFrames = 600;
    constexpr std::uint32_t kSlots = CAppMainActorHud::BUFF_SLOTS;
    constexpr float kFrameTime = 1.0f / 60.0f;
    std::vector<CAppDataItem*> kItems;
    for (const char* pcRow : {"BENCH_BUFTIME%d", "BENCH_DEBUFTIME%d"})
        for (std::uint32_t i = 1; i <= kSlots; ++i)
        {
            char acName[48];
            std::snprintf(acName, sizeof acName, pcRow, int(i));
            kItems.push_back(CAppDataRegistry::GetInstance()->GetOrCreate(acName, eSTRING));
        }
    float afStart[2 * kSlots];
    for (std::uint32_t i = 0; i < 2 * kSlots; ++i)
        afStart[i] = 12.5f + 7.3f * float(i);
    double dHud = 0.0, dPlain = 0.0;
    std::int64_t iPlainWrites = 0;
    for (auto _ : kState)
    {
        CAppMainActorHud::ClearBuffTimeTexts();
        float afTimes[2 * kSlots];
        std::memcpy(afTimes, afStart, sizeof afTimes);
        const auto kStart = Clock::now();
        for (int f = 0; f < kFrames; ++f)
        {
            for (float& fTime : afTimes)
                fTime -= kFrameTime;
            CAppMainActorHud::UpdateBuffTimeTexts(afTimes, kSlots, afTimes + kSlots, kSlots);
        }
        const auto kMiddle = Clock::now();
        std::memcpy(afTimes, afStart, sizeof afTimes);
        std::int64_t aiShown[2 * kSlots];
        for (std::int64_t& iShown : aiShown)
            iShown = -1;
        for (int f = 0; f < kFrames; ++f)
        {
            // The frame's clock, as the HUD's pass above has it.
            for (float& fTime : afTimes)
                fTime -= kFrameTime;
            for (std::uint32_t i = 0; i < 2 * kSlots; ++i)
            {
                const std::int64_t iKey = (std::int64_t(afTimes[i]) << 1) | (afTimes[i] <= 10.0f ? 1 : 0);
                if (iKey == aiShown[i])
                    continue;
                aiShown[i] = iKey;
                const std::string kText = CAppMainActorHud::FormatRemainingTime(afTimes[i]);
                const bool bRed = afTimes[i] <= 10.0f;
                kItems[i]->SetColoredText(kText.c_str(), 1.0f, bRed ? 0.0f : 1.0f, bRed ? 0.0f : 1.0f, 1.0f);
                ++iPlainWrites;
            }
        }
        const auto kEnd = Clock::now();
        dHud += std::chrono::duration<double>(kMiddle - kStart).count();
        dPlain += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    // Both loops end on the same texts: the first buff has 2.5 seconds left, shown red.
    const auto* pkFirst =
        static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find("DID_AVATAR_LEFTBUFTIME1"));
    const auto* pkPlainFirst = static_cast<const CAppStringData*>(kItems[0]);
    if (!pkFirst || std::strcmp(pkFirst->GetText(), pkPlainFirst->GetText()) != 0 || pkFirst->GetText()[0] != '2' ||
        pkFirst->m_kColor.g != 0.0f || iPlainWrites == 0)
        kState.SkipWithError("the buff texts did not follow the times");
    kState.counters["ratio"] = dPlain > 0.0 ? dHud / dPlain : 0.0;
    kState.SetItemsProcessed(int64_t(kState.iterations()) * kFrames * 2 * kSlots);
    if (bOwnRegistries)
        DestroyDataRegistries();
}
BENCHMARK(BM_BuffTimeTextsAgainstChangesOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

// The server's item list download: 120 bag items made from their records and placed by the inventory, then the
// bag's icons refreshed (marks, cooldowns, link marks, highlights), against making the same items with the item
// factory and filling an icon list with their icons directly.
void BM_ServerItemsAgainstDirectIcons(benchmark::State& kState)
{
    // The tables' objects come from the engine's heap: run alone, the benchmark starts the engine itself.
    if (!NiEngineGetInitSettings())
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    const std::filesystem::path kFolder =
        std::filesystem::temp_directory_path() / ("bench_items_" + std::to_string(::getpid()));
    const bool bOwnRegistries = CAppDataRegistry::GetInstancePointer() == nullptr;
    if (bOwnRegistries)
        CreateDataRegistries();
    {
        ItemTableTree kTables(kFolder.string());
        if (!kTables.IsLoaded())
        {
            kState.SkipWithError("the item tables did not load");
            return;
        }
        constexpr uint16_t kItems = CAppInventorySystem::BAG_SLOT_CNT;
        CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
        pkInventory->ApplyBagSize(kItems);
        CAppIconListData kDirect(-1);
        kDirect.SetSize(kItems);
        // The least work the download must do: each item made, mapped by serial and its icon built and stored as
        // it is placed; then every icon built and stored again by the bag's refresh, and the highlight pass storing
        // each once more (every store notifies the list).
        CAppIconListData kFloor(-1);
        kFloor.SetSize(kItems);
        std::map<uint16_t, std::unique_ptr<CAppItemBase>> kFloorItems;
        double dInventory = 0.0, dDirect = 0.0, dFloor = 0.0;
        bool bPlaced = true;
        for (auto _ : kState)
        {
            pkInventory->ClearAll();
            const auto kStart = Clock::now();
            for (uint16_t i = 0; i < kItems; ++i)
            {
                CAppServerItemRecord kRecord;
                kRecord.m_usSerial = static_cast<uint16_t>(i + 1);
                kRecord.m_ucInvenIndex = static_cast<uint8_t>(i);
                kRecord.m_iKind = i % 2 ? 22 : 0;
                kRecord.m_usIndex = static_cast<uint16_t>(i % 4);
                kRecord.m_iSlot = i;
                kRecord.m_iAmount = 1 + i % 5;
                pkInventory->CreateItemFromServer(kRecord);
            }
            pkInventory->RefreshBagSlots();
            const auto kMiddle = Clock::now();
            for (uint16_t i = 0; i < kItems; ++i)
            {
                std::unique_ptr<CAppItemBase> spItem(CAppItemFactory::GetInstance()->CreateItem(
                    static_cast<uint16_t>(i + 1), static_cast<uint8_t>(i), i % 2 ? 22 : 0, static_cast<uint16_t>(i % 4),
                    nullptr, 0, 1 + i % 5, 0));
                CAppIconData* pkIcon = spItem ? spItem->CreateIcon() : nullptr;
                if (pkIcon && !kDirect.SetAt(i, pkIcon))
                    delete pkIcon;
            }
            const auto kEnd = Clock::now();
            kFloorItems.clear();
            const auto kFloorStart = Clock::now();
            for (uint16_t i = 0; i < kItems; ++i)
            {
                CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(
                    static_cast<uint16_t>(i + 1), static_cast<uint8_t>(i), i % 2 ? 22 : 0, static_cast<uint16_t>(i % 4),
                    nullptr, 0, 1 + i % 5, 0);
                if (!pkItem)
                    continue;
                kFloorItems.emplace(pkItem->GetSerial(), std::unique_ptr<CAppItemBase>(pkItem));
                CAppIconData* pkIcon = pkItem->CreateIcon();
                if (pkIcon && !kFloor.SetAt(i, pkIcon))
                    delete pkIcon;
            }
            for (auto& [usSerial, spItem] : kFloorItems)
            {
                CAppIconData* pkIcon = spItem->CreateIcon();
                if (pkIcon && !kFloor.SetAt(static_cast<uint16_t>(usSerial - 1), pkIcon))
                    delete pkIcon;
            }
            for (uint16_t i = 0; i < kItems; ++i)
            {
                if (CAppIconData* pkIcon = kFloor.GetAt(i))
                    kFloor.SetAt(i, pkIcon);
            }
            const auto kFloorEnd = Clock::now();
            dInventory += std::chrono::duration<double>(kMiddle - kStart).count();
            dDirect += std::chrono::duration<double>(kEnd - kMiddle).count();
            dFloor += std::chrono::duration<double>(kFloorEnd - kFloorStart).count();
            bPlaced = bPlaced && pkInventory->GetItemCount() == kItems && kDirect.GetUsedCount() == kItems &&
                      kFloor.GetUsedCount() == kItems && pkInventory->GetSlotIcon(0, kItems - 1) != nullptr;
        }
        if (!bPlaced)
            kState.SkipWithError("the inventory did not place and show every item");
        kState.counters["ratio"] = dDirect > 0.0 ? dInventory / dDirect : 0.0;
        // The required work against the direct reference, and the inventory against that floor.
        kState.counters["floor"] = dDirect > 0.0 ? dFloor / dDirect : 0.0;
        kState.counters["over_floor"] = dFloor > 0.0 ? dInventory / dFloor : 0.0;
        kState.SetItemsProcessed(int64_t(kState.iterations()) * kItems);
        kFloorItems.clear();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
    }
    if (bOwnRegistries)
        DestroyDataRegistries();
    std::error_code kError;
    std::filesystem::remove_all(kFolder, kError);
}
BENCHMARK(BM_ServerItemsAgainstDirectIcons)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace
