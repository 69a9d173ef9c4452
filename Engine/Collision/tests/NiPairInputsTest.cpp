// Every cell of the pair tables with values that are not numbers or are infinite in the volumes, velocities and
// interval: each answers false or a time that is a number, and nothing faults (the sanitizers watch).
#include "CollisionPairFixtures.h"
#include "NiCollisionLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
constexpr float INF_VALUE = std::numeric_limits<float>::infinity();

// One volume of each kind with the given value at the centre (or plane constant) and in its sizes.
std::vector<std::unique_ptr<NiCollisionVolume>> VolumesWith(float fPlace, float fSize)
{
    std::vector<std::unique_ptr<NiCollisionVolume>> kVolumes;
    const NiVector3 kPlace(fPlace, 0.5f, fPlace);
    kVolumes.emplace_back(new NiSphereVolume(kPlace, fSize));
    kVolumes.emplace_back(new NiBoxVolume(MakeBox(kPlace, NiVector3(fSize, 1, fSize))));
    auto* pkCapsule = new NiCapsuleVolume(fSize, fSize + 1.0f, kPlace, NiVector3::UNIT_Y);
    pkCapsule->UpdateSegment();
    kVolumes.emplace_back(pkCapsule);
    auto* pkUnion = new NiUnionVolume;
    pkUnion->AddChild(new NiSphereVolume(kPlace, fSize));
    pkUnion->AddChild(new NiBoxVolume(MakeBox(kPlace, NiVector3(1, fSize, 1))));
    kVolumes.emplace_back(pkUnion);
    auto* pkHalf = new NiHalfSpaceVolume;
    // fSize == fSize is false just for a value that is not a number, so the normal's y is then
    // that value, and 1 for every other size, zero and the infinities included. fPlace becomes the
    // plane constant.
    pkHalf->m_kPlane = {NiVector3(0, fSize == fSize ? 1.0f : fSize, 0), fPlace};
    kVolumes.emplace_back(pkHalf);
    return kVolumes;
}
} // namespace

TEST(NiPairInputsTest, ValuesThatAreNotNumbersGiveFalseOrATime)
{
    // Five places times five sizes times five kinds give 125 volumes. The pair (1, 1) makes
    // ordinary volumes, so the odd ones also meet ordinary partners.
    const float afOdd[] = {NAN_VALUE, INF_VALUE, -INF_VALUE, 0.0f, 1.0f};
    std::vector<std::unique_ptr<NiCollisionVolume>> kAll;
    for (float fPlace : afOdd)
        for (float fSize : afOdd)
            for (auto& spVolume : VolumesWith(fPlace, fSize))
                kAll.push_back(std::move(spVolume));
    const NiVector3 akVelocity[] = {NiVector3::ZERO, NiVector3(1, -1, 0.5f), NiVector3(NAN_VALUE, 0, 0),
                                    NiVector3(0, INF_VALUE, 0)};
    const float afTime[] = {1.0f, 0.0f, NAN_VALUE, INF_VALUE};
    int iCalls = 0;
    for (const auto& spA : kAll)
    {
        for (const auto& spB : kAll)
        {
            for (const NiVector3& kVA : akVelocity)
            {
                // The volume and triangle loops both advance iCalls by multiples of four, so each
                // pair of volumes gets the same four mixes: zero with (1, -1, 0.5) at time 1, that
                // with the not-a-number velocity at 0, that with the infinite one at a
                // not-a-number time, and infinite with zero at an infinite time.
                const NiVector3& kVB = akVelocity[(iCalls + 1) % 4];
                const float fTime = afTime[iCalls % 4];
                iCalls++;
                NiVolumeTest(fTime, spA.get(), &kVA, spB.get(), &kVB);
                float fContact = 0.0f;
                NiVector3 kPoint, kNormalA, kNormalB;
                if (NiVolumeFind(fTime, spA.get(), &kVA, spB.get(), &kVB, &fContact, &kPoint, true, &kNormalA,
                                 &kNormalB))
                {
                    // The time is read only after a true answer, and an infinite time passes.
                    EXPECT_FALSE(std::isnan(fContact)) << spA->GetKind() << " " << spB->GetKind();
                }
            }
        }
        for (const NiVector3& kVertex : {NiVector3(NAN_VALUE, 0, 0), NiVector3(INF_VALUE, 1, 0), NiVector3(1, 0, 1)})
        {
            const NiVector3 akV[3] = {kVertex, NiVector3(0, 0, 0), NiVector3(0, 1, 0)};
            for (const NiVector3& kV : akVelocity)
            {
                const float fTime = afTime[iCalls++ % 4];
                // The test moves the volume against a still triangle and the find moves the
                // triangle against a still volume, so kV reaches both velocity arguments.
                NiVolumeTriTest(fTime, spA.get(), &kV, &akV[0], &akV[1], &akV[2], &NiVector3::ZERO);
                float fContact = 0.0f;
                NiVector3 kPoint, kNormalA, kNormalB;
                if (NiVolumeTriFind(fTime, spA.get(), &NiVector3::ZERO, &akV[0], &akV[1], &akV[2], &kV, &fContact,
                                    &kPoint, true, &kNormalA, &kNormalB))
                {
                    EXPECT_FALSE(std::isnan(fContact)) << spA->GetKind();
                }
            }
        }
    }
    // Each of the 125 volumes takes 125 * 4 steps against volumes and 3 * 4 against triangles,
    // 64000 in all, so the bound catches lists that come out nearly empty.
    EXPECT_GT(iCalls, 10000);
}
