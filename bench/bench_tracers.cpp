// Tracer effects and skill visual files, each beside a reference doing the same work in the same run:
//   BM_SwordTracer            a sword tracer of 300 pairs recording a sweeping blade and tessellating every frame
//                             (sampling, B-spline windows, the render arrays, bound and shape update)
//   BM_SplineReference        the reference: the same B-spline points of the same windows evaluated into an array
//   BM_RenderArrayFloor       the floor the tracer cannot go below: the same splines plus, every frame, the
//                             newest-first copy of the pairs recorded so far into position, colour and texture
//                             arrays and their bounding box (what the strip must show each frame)
//   BM_SkillVisualLoad        150 skill visual files each parsed once for the visuals and the preload names
//   BM_TinyXmlReference       the reference: TinyXML parsing the same 150 files once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppSkillVisualTable.h"
#include "CAppTracerEffect.h"
#include "EffectFixtures.h"
#include "NiCamera.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiNode.h"

namespace
{
// The reference loops take one four-point window per frame from the fourth frame on, so 140 frames
// give 137 windows. At two pairs a window that is 274 pairs, or 548 points, which stays inside
// their 600-point arrays.
constexpr int FRAMES = 140; // the blade moves 12 units a frame: the 300 pairs are full after about 150 frames
constexpr int FILES = 150;

// The scene shared by the tracer benchmark and its two references: a running engine, a camera, an
// owner registered under id 7, and the blade path worked out in advance so that no trigonometry is
// timed.
struct Sweep
{
    NiRefPtr<NiCamera> spCamera;
    std::unique_ptr<CAppObjectBase> spOwner;
    NiRefPtr<NiNode> spBase, spTip;
    std::vector<NiVector3> kBases, kTips;

    Sweep()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        spCamera = EffectFixtures::MakeTopDownCamera(3000.0f, 2000.0f);
        CAppTracerEffect::SetCameraOverride(spCamera);
        spOwner = std::make_unique<CAppObjectBase>(7, 0);
        // spBase and spTip are filled in here and nowhere else; the tracer benchmark moves the
        // blade through them.
        spOwner->SetNode(EffectFixtures::MakeBladeNode(spBase, spTip));
        CAppObjectRegistry::GetInstance()->Register(7, spOwner.get());
        for (int i = 0; i < FRAMES; i++)
        {
            // At radius 1000, a step of 0.012 radians moves the base about 12 units and the tip,
            // at radius 1100, about 13.2. The last frame stands at 139 * 0.012 = 1.668 radians, a
            // little over a quarter turn.
            const float fAngle = float(i) * 0.012f;
            kBases.emplace_back(1000.0f * std::cos(fAngle), 1000.0f * std::sin(fAngle), 0.0f);
            kTips.emplace_back(1100.0f * std::cos(fAngle), 1100.0f * std::sin(fAngle), 0.0f);
        }
    }
    // Members would otherwise be released only after this body, when the engine is already shut
    // down, so the owner, nodes and camera are dropped by hand first. The registry goes before the
    // owner because it was given a raw pointer to it.
    ~Sweep()
    {
        CAppTracerEffect::SetCameraOverride(nullptr);
        CAppObjectRegistry::DestroyInstance();
        spOwner.reset();
        spBase = spTip = nullptr;
        spCamera = nullptr;
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

// The static is built on the first call, so the engine starts when a benchmark first needs the
// scene, and it is torn down at program exit.
Sweep& GetSweep()
{
    static Sweep s_kSweep;
    return s_kSweep;
}

void BM_SwordTracer(benchmark::State& kState)
{
    Sweep& kSweep = GetSweep();
    for (auto _ : kState)
    {
        // A new tracer for each iteration starts every sweep with nothing recorded; its
        // construction and Destroy are therefore part of the measured time.
        auto* pkTracer = new CAppSwordTracer(nullptr, &TracerIndexList::GetShared(), 300);
        pkTracer->SetOwnerActor(7);
        // The largest time passed to Update is 0.139, far below this duration, so a false return
        // during the sweep is reported as an error.
        pkTracer->SetDuration(100.0f);
        pkTracer->Start();
        for (int i = 0; i < FRAMES; i++)
        {
            kSweep.spBase->SetTranslate(kSweep.kBases[std::size_t(i)]);
            kSweep.spTip->SetTranslate(kSweep.kTips[std::size_t(i)]);
            // The translations just set are local to their parents; this update carries them into
            // the world transforms before the tracer runs.
            kSweep.spOwner->GetNode()->Update(0.0f);
            if (!pkTracer->Update(float(i) * 0.001f, 0.001f))
                kState.SkipWithError("the tracer ended early");
        }
        benchmark::DoNotOptimize(pkTracer->GetVertexCount());
        pkTracer->Destroy();
    }
}
BENCHMARK(BM_SwordTracer);

void BM_SplineReference(benchmark::State& kState)
{
    Sweep& kSweep = GetSweep();
    std::vector<NiVector3> kOut(600);
    for (auto _ : kState)
    {
        std::size_t uiOut = 0;
        for (int k = 3; k < FRAMES; k++)
        {
            const std::size_t j = std::size_t(k - 3);
            // The step count follows the chord between the window's outer base points: about 36
            // units * 0.03 = 1.08, cut to 1, so i takes 0 and 1 and the window yields two pairs.
            const int iSteps = int(NiVector3::Distance(kSweep.kBases[j + 3], kSweep.kBases[j]) * 0.03f);
            for (int i = 0; i <= iSteps; i++)
            {
                // A window whose ends nearly coincide has zero steps; it still gives one pair, at
                // parameter 0, without dividing by zero.
                const float fT = iSteps ? float(i) / float(iSteps) : 0.0f;
                // The index wraps at 600 so that a longer sweep would overwrite old points and not
                // run past the array.
                kOut[uiOut++ % 600] = EvalUniformBSpline(kSweep.kBases[j], kSweep.kBases[j + 1], kSweep.kBases[j + 2],
                                                         kSweep.kBases[j + 3], fT, fT * fT, fT * fT * fT);
                kOut[uiOut++ % 600] = EvalUniformBSpline(kSweep.kTips[j], kSweep.kTips[j + 1], kSweep.kTips[j + 2],
                                                         kSweep.kTips[j + 3], fT, fT * fT, fT * fT * fT);
            }
        }
        benchmark::DoNotOptimize(kOut.data());
    }
}
BENCHMARK(BM_SplineReference);

void BM_RenderArrayFloor(benchmark::State& kState)
{
    Sweep& kSweep = GetSweep();
    std::vector<NiVector3> kWork(600), kPositions(600);
    std::vector<NiColorA> kColors(600);
    std::vector<NiVector2> kUV(600);
    for (auto _ : kState)
    {
        std::size_t uiPairs = 0;
        for (int k = 3; k < FRAMES; k++)
        {
            const std::size_t j = std::size_t(k - 3);
            const int iSteps = int(NiVector3::Distance(kSweep.kBases[j + 3], kSweep.kBases[j]) * 0.03f);
            // The cap keeps the highest index written at 2 * 298 + 1 = 597. Pairs pile up across
            // frames in kWork, oldest first, and are never moved there.
            for (int i = 0; i <= iSteps && uiPairs < 299; i++, uiPairs++)
            {
                const float fT = iSteps ? float(i) / float(iSteps) : 0.0f;
                kWork[2 * uiPairs] = EvalUniformBSpline(kSweep.kBases[j], kSweep.kBases[j + 1], kSweep.kBases[j + 2],
                                                        kSweep.kBases[j + 3], fT, fT * fT, fT * fT * fT);
                kWork[2 * uiPairs + 1] = EvalUniformBSpline(kSweep.kTips[j], kSweep.kTips[j + 1], kSweep.kTips[j + 2],
                                                            kSweep.kTips[j + 3], fT, fT * fT, fT * fT * fT);
            }
            // The box starts inside out, so the first point replaces both corners.
            NiVector3 kMin(1e30f, 1e30f, 1e30f), kMax(-1e30f, -1e30f, -1e30f);
            for (std::size_t m = 0; m < uiPairs; m++)
            {
                // Reverses the order of the pairs but keeps base before tip within each. With two
                // pairs, m = 0 reads pair 1 with fU 0.5 and m = 1 reads pair 0 with fU 1. The
                // whole copy is redone every frame, so its cost grows with the pairs recorded so
                // far.
                const std::size_t q = uiPairs - 1 - m;
                const float fU = float(m + 1) / float(uiPairs);
                for (std::size_t e = 0; e < 2; e++)
                {
                    const NiVector3& kPoint = kPositions[2 * m + e] = kWork[2 * q + e];
                    kUV[2 * m + e] = NiVector2(fU, e ? 0.0f : 1.0f);
                    kColors[2 * m + e] = NiColorA(0.0f, 0.0f, 0.5f, 1.0f);
                    kMin =
                        NiVector3(std::min(kMin.x, kPoint.x), std::min(kMin.y, kPoint.y), std::min(kMin.z, kPoint.z));
                    kMax =
                        NiVector3(std::max(kMax.x, kPoint.x), std::max(kMax.y, kPoint.y), std::max(kMax.z, kPoint.z));
                }
            }
            // Both corners are handed over every frame; otherwise the compiler could drop the
            // bounding box work, as nothing else reads it.
            benchmark::DoNotOptimize(kMin);
            benchmark::DoNotOptimize(kMax);
        }
        benchmark::DoNotOptimize(kPositions.data());
    }
}
BENCHMARK(BM_RenderArrayFloor);

// Alternates the first two fixture files, 75 copies of each, so the fixture must hold at least
// two. Both loading benchmarks build the same list before their timed loops.
std::vector<std::string> MakeFiles()
{
    std::vector<std::string> kFiles;
    const auto kDemo = EffectFixtures::SkillVisualFiles();
    for (int i = 0; i < FILES; i++)
        kFiles.push_back(kDemo[std::size_t(i % 2)].second);
    return kFiles;
}

void BM_SkillVisualLoad(benchmark::State& kState)
{
    const std::vector<std::string> kFiles = MakeFiles();
    for (auto _ : kState)
    {
        // One list serves all 150 files and starts empty in each iteration, so names do not carry
        // over between iterations.
        std::vector<std::string> kNames;
        for (const std::string& kText : kFiles)
        {
            if (!CAppSkillVisual::Parse("bench", kText.data(), kText.size(), &kNames))
                kState.SkipWithError("a skill visual file did not load");
        }
        benchmark::DoNotOptimize(kNames.data());
    }
}
BENCHMARK(BM_SkillVisualLoad);

void BM_TinyXmlReference(benchmark::State& kState)
{
    const std::vector<std::string> kFiles = MakeFiles();
    for (auto _ : kState)
    {
        for (const std::string& kText : kFiles)
        {
            // The document lives for one file only, so building and freeing its tree are timed
            // along with the parse.
            TiXmlDocument kDocument;
            // Legacy encoding makes TinyXML take the text as single bytes and not as UTF-8.
            kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
            if (kDocument.Error())
                kState.SkipWithError("TinyXML refused a file");
            benchmark::DoNotOptimize(kDocument.FirstChildElement());
        }
    }
}
BENCHMARK(BM_TinyXmlReference);
} // namespace
