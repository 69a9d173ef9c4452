// Math value types against the same loops written with Eigen: transform composition and inversion, bound
// merging, and transforming arrays of points.
#include "NiBoundSphere.h"
#include "NiSpatialTransform.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr size_t kTransformCount = 1024;
// Eigen's three floats take 12 bytes, so its source and destination arrays are 12 MB each, and the
// point loops measure memory traffic as well as arithmetic.
constexpr size_t kPointCount = 1000000;

// The Eigen form of a rotation, translation and uniform scale.
struct EigenTransform
{
    Eigen::Matrix3f kRotate;
    Eigen::Vector3f kTranslate;
    float fScale;

    // The right operand is applied first. Putting B's result into A gives scale sA * sB, rotation
    // RA * RB and translation tA + sA * (RA * tB). Without rotation, sA = 2, tA = 1 and tB = 3 on
    // one axis give 1 + 2 * 3 = 7.
    EigenTransform operator*(const EigenTransform& kB) const
    {
        EigenTransform kR;
        kR.fScale = fScale * kB.fScale;
        kR.kRotate = kRotate * kB.kRotate;
        kR.kTranslate = kTranslate + fScale * (kRotate * kB.kTranslate);
        return kR;
    }

    // Needs a pure rotation, whose transpose is its inverse, and a scale other than zero. With no
    // rotation, scale 2 and translation 6, the inverse has scale 0.5 and translation -3: the point
    // 1 goes to 8 and back to 0.5 * 8 - 3 = 1.
    EigenTransform Inverse() const
    {
        EigenTransform kR;
        kR.kRotate = kRotate.transpose();
        kR.fScale = 1.0f / fScale;
        // Uses the inverted rotation and scale, so both must be set before this line.
        kR.kTranslate = kR.fScale * (kR.kRotate * -kTranslate);
        return kR;
    }
};

struct EigenSphere
{
    Eigen::Vector3f kCenter;
    float fRadius;

    // Grows this sphere to the smallest one that holds both. If one already holds the other, the
    // larger is the result.
    void Merge(const EigenSphere& kOther)
    {
        const float fDeltaRadius = kOther.fRadius - fRadius;
        // Points from the other centre to this one; the new centre below is measured from the
        // other centre along it.
        const Eigen::Vector3f kDelta = kCenter - kOther.kCenter;
        const float fSqrDistance = kDelta.squaredNorm();
        // One sphere lies inside the other when the radii differ by at least the distance of the
        // centres. Comparing squares avoids the root for this case, and the sign of the difference
        // then tells which one is larger. Two equal spheres also end here.
        if (fDeltaRadius * fDeltaRadius >= fSqrDistance)
        {
            if (fDeltaRadius >= 0.0f)
                *this = kOther;
            return;
        }
        const float fDistance = std::sqrt(fSqrDistance);
        // The new centre lies on the line between the two. With this one at 10, radius 2, and the
        // other at 0, radius 4, the factor is (10 - 2) / 20 = 0.4: the centre becomes 4 and the
        // radius (10 + 2 + 4) / 2 = 8, which spans -4 to 12. For centres almost at one point the
        // division is left out and the centre stays.
        if (fDistance > 1e-6f)
            kCenter = kOther.kCenter + kDelta * ((fDistance - fDeltaRadius) / (2.0f * fDistance));
        fRadius = (fDistance + fRadius + kOther.fRadius) * 0.5f;
    }
};

// Holds each input twice, once per library, with equal values at equal indices, so that both sides
// of a comparison work on the same numbers.
struct MathFixture
{
    std::vector<NiSpatialTransform> kNiTransforms;
    std::vector<EigenTransform> kEigenTransforms;
    std::vector<NiBoundSphere> kNiSpheres;
    std::vector<EigenSphere> kEigenSpheres;
    std::vector<NiVector3> kNiPoints;
    std::vector<Eigen::Vector3f> kEigenPoints;

    MathFixture()
    {
        // The fixed seed repeats the same inputs in each run of a build.
        std::mt19937 kRandom(77);
        std::uniform_real_distribution<float> kAngle(-3.0f, 3.0f);
        std::uniform_real_distribution<float> kCoord(-100.0f, 100.0f);
        std::uniform_real_distribution<float> kScale(0.5f, 2.0f);
        for (size_t i = 0; i < kTransformCount; i++)
        {
            NiSpatialTransform kT;
            // C++ leaves the order of evaluating arguments open, so another compiler may hand the
            // drawn angles out differently. Both sides still match, because the Eigen values are
            // copied from kT and not drawn again.
            kT.m_kRotate.FromEulerAnglesXYZ(kAngle(kRandom), kAngle(kRandom), kAngle(kRandom));
            kT.m_kTranslate = NiVector3(kCoord(kRandom), kCoord(kRandom), kCoord(kRandom));
            // Scales near 1 keep long composition chains finite.
            kT.m_fScale = 1.0f + (kScale(kRandom) - 1.25f) * 1e-3f;
            // The scale lies between 0.99925 and 1.00075, so the product of 1024 of them stays
            // between about 0.46 and 2.16.
            kNiTransforms.push_back(kT);
            EigenTransform kE;
            // Copies by row and column, not as a block of memory, so the two matrix types need not
            // store their entries in the same order.
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++)
                    kE.kRotate(r, c) = kT.m_kRotate.GetEntry(r, c);
            kE.kTranslate = Eigen::Vector3f(kT.m_kTranslate.x, kT.m_kTranslate.y, kT.m_kTranslate.z);
            kE.fScale = kT.m_fScale;
            kEigenTransforms.push_back(kE);

            const NiVector3 kCenter(kCoord(kRandom), kCoord(kRandom), kCoord(kRandom));
            // Radii run from 2.5 to 10, small against centres spread over 200 units on each axis,
            // so both separate and contained spheres can come up in the merging.
            const float fRadius = kScale(kRandom) * 5.0f;
            kNiSpheres.emplace_back(kCenter, fRadius);
            kEigenSpheres.push_back({Eigen::Vector3f(kCenter.x, kCenter.y, kCenter.z), fRadius});
        }
        kNiPoints.reserve(kPointCount);
        kEigenPoints.reserve(kPointCount);
        for (size_t i = 0; i < kPointCount; i++)
        {
            const NiVector3 kP(kCoord(kRandom), kCoord(kRandom), kCoord(kRandom));
            kNiPoints.push_back(kP);
            kEigenPoints.emplace_back(kP.x, kP.y, kP.z);
        }
    }
};

// The first benchmark to call this pays for building the fixture, ahead of its timed loop. The
// result is const, so no benchmark can change the inputs of the next.
const MathFixture& GetFixture()
{
    static const MathFixture s_kFixture;
    return s_kFixture;
}

void BM_TransformCompose_Ni(benchmark::State& kState)
{
    const auto& kIn = GetFixture().kNiTransforms;
    for (auto _ : kState)
    {
        NiSpatialTransform kAccum;
        // Each product needs the one before it, so this times a chain of dependent steps; the
        // inversions below are independent of each other.
        for (const NiSpatialTransform& kT : kIn)
            kAccum = kAccum * kT;
        benchmark::DoNotOptimize(kAccum);
    }
    // Counts 1024 items per iteration, which makes the reported rate one per transform and
    // comparable with the Eigen run.
    kState.SetItemsProcessed(kState.iterations() * kIn.size());
}
BENCHMARK(BM_TransformCompose_Ni);

void BM_TransformCompose_Eigen(benchmark::State& kState)
{
    const auto& kIn = GetFixture().kEigenTransforms;
    for (auto _ : kState)
    {
        // Spelled out because Eigen leaves a default-constructed matrix or vector uninitialised.
        EigenTransform kAccum{Eigen::Matrix3f::Identity(), Eigen::Vector3f::Zero(), 1.0f};
        for (const EigenTransform& kT : kIn)
            kAccum = kAccum * kT;
        benchmark::DoNotOptimize(kAccum);
    }
    kState.SetItemsProcessed(kState.iterations() * kIn.size());
}
BENCHMARK(BM_TransformCompose_Eigen);

void BM_TransformInvert_Ni(benchmark::State& kState)
{
    const auto& kIn = GetFixture().kNiTransforms;
    // Allocated before the loop, so only the inversions and their writes are timed.
    std::vector<NiSpatialTransform> kOut(kIn.size());
    for (auto _ : kState)
    {
        for (size_t i = 0; i < kIn.size(); i++)
            kIn[i].Invert(kOut[i]);
        // Exposing the array and then clobbering memory makes the compiler treat the results as
        // read, so it cannot drop the writes.
        benchmark::DoNotOptimize(kOut.data());
        benchmark::ClobberMemory();
    }
    kState.SetItemsProcessed(kState.iterations() * kIn.size());
}
BENCHMARK(BM_TransformInvert_Ni);

void BM_TransformInvert_Eigen(benchmark::State& kState)
{
    const auto& kIn = GetFixture().kEigenTransforms;
    std::vector<EigenTransform> kOut(kIn.size());
    for (auto _ : kState)
    {
        for (size_t i = 0; i < kIn.size(); i++)
            kOut[i] = kIn[i].Inverse();
        benchmark::DoNotOptimize(kOut.data());
        benchmark::ClobberMemory();
    }
    kState.SetItemsProcessed(kState.iterations() * kIn.size());
}
BENCHMARK(BM_TransformInvert_Eigen);

void BM_BoundMerge_Ni(benchmark::State& kState)
{
    const auto& kIn = GetFixture().kNiSpheres;
    for (auto _ : kState)
    {
        NiBoundSphere kAccum = kIn[0];
        for (const NiBoundSphere& kS : kIn)
            kAccum.Merge(kS);
        benchmark::DoNotOptimize(kAccum);
    }
    kState.SetItemsProcessed(kState.iterations() * kIn.size());
}
BENCHMARK(BM_BoundMerge_Ni);

void BM_BoundMerge_Eigen(benchmark::State& kState)
{
    const auto& kIn = GetFixture().kEigenSpheres;
    for (auto _ : kState)
    {
        // The loop merges this first sphere once more; radius difference and distance are then
        // both 0, which takes the containment branch and changes nothing.
        EigenSphere kAccum = kIn[0];
        for (const EigenSphere& kS : kIn)
            kAccum.Merge(kS);
        benchmark::DoNotOptimize(kAccum);
    }
    kState.SetItemsProcessed(kState.iterations() * kIn.size());
}
BENCHMARK(BM_BoundMerge_Eigen);

// destination[i] = s * (R * source[i]) + t over a million points.
void BM_TransformPoints_Ni(benchmark::State& kState)
{
    const auto& kIn = GetFixture().kNiPoints;
    // The Eigen version takes index 3 as well, so both apply the same transform.
    const NiSpatialTransform& kT = GetFixture().kNiTransforms[3];
    std::vector<NiVector3> kOut(kIn.size());
    for (auto _ : kState)
    {
        const NiVector3* pkSource = kIn.data();
        NiVector3* pkDest = kOut.data();
        // Scale and rotation come before the translation, as in the Eigen loop; source and
        // destination are separate arrays, so no point is overwritten before it is read.
        for (size_t i = 0; i < kIn.size(); i++)
            pkDest[i] = kT.m_fScale * (kT.m_kRotate * pkSource[i]) + kT.m_kTranslate;
        benchmark::DoNotOptimize(kOut.data());
        benchmark::ClobberMemory();
    }
    kState.SetItemsProcessed(kState.iterations() * kIn.size());
}
BENCHMARK(BM_TransformPoints_Ni);

void BM_TransformPoints_Eigen(benchmark::State& kState)
{
    const auto& kIn = GetFixture().kEigenPoints;
    // The counterpart of the transform used in the Ni version, copied from it in the fixture.
    const EigenTransform& kT = GetFixture().kEigenTransforms[3];
    std::vector<Eigen::Vector3f> kOut(kIn.size());
    for (auto _ : kState)
    {
        const Eigen::Vector3f* pkSource = kIn.data();
        Eigen::Vector3f* pkDest = kOut.data();
        for (size_t i = 0; i < kIn.size(); i++)
            pkDest[i] = kT.fScale * (kT.kRotate * pkSource[i]) + kT.kTranslate;
        benchmark::DoNotOptimize(kOut.data());
        benchmark::ClobberMemory();
    }
    kState.SetItemsProcessed(kState.iterations() * kIn.size());
}
BENCHMARK(BM_TransformPoints_Eigen);
} // namespace
