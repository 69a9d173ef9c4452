// The Newton contact-time finders: statuses, times against a bisection in double, and the contacts of each pair.
#include "NiContactTimeFinder.h"
#include "CollisionPairFixtures.h"
#include "NiCollisionLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
constexpr float NO_TIME = 3.4028235e38f;

// Distance from a point to the box's solid, in double.
double PointBoxDistance(const NiOrientedBox& kBox, const Vec3d& kCenter, const Vec3d& kPoint)
{
    double fSquared = 0.0;
    for (int i = 0; i < 3; i++)
    {
        const double fCoord = (kPoint - kCenter).Dot(Vec3d(kBox.m_akAxis[i]));
        const double fOut = std::fabs(fCoord) - kBox.m_afExtent[i];
        if (fOut > 0.0)
            fSquared += fOut * fOut;
    }
    return std::sqrt(fSquared);
}
} // namespace

TEST(NiContactTimeFinderTest, Statuses)
{
    const NiBoxVolume kBox = MakeBox(NiVector3::ZERO, ONE);
    struct Case
    {
        const char* pcName;
        NiVector3 kSphereCenter;
        NiVector3 kBoxVelocity, kSphereVelocity;
        std::int32_t eStatus;
        float fTime;
    };
    const Case akCases[] = {
        {"overlapping", {1.5f, 0, 0}, {0, 0, 0}, {5, 0, 0}, NiContactTimeFinder::OVERLAPPING, 0.0f},
        {"touching", {2, 0, 0}, {0, 0, 0}, {5, 0, 0}, NiContactTimeFinder::CONTACT, 0.0f},
        {"equal velocities apart", {4, 0, 0}, {-1, 2, 0}, {-1, 2, 0}, NiContactTimeFinder::NO_CONTACT, NO_TIME},
        {"moving apart", {4, 0, 0}, {0, 0, 0}, {1, 0, 0}, NiContactTimeFinder::NO_CONTACT, NO_TIME},
        {"passing by", {4, 3, 0}, {0, 0, 0}, {-1, 0, 0}, NiContactTimeFinder::NO_CONTACT, NO_TIME},
        {"meeting after the interval", {4, 0, 0}, {0, 0, 0}, {-1, 0, 0}, NiContactTimeFinder::NO_CONTACT, NO_TIME},
        {"meeting within", {4, 0, 0}, {1, 0, 0}, {-3, 0, 0}, NiContactTimeFinder::CONTACT, 0.5f},
    };
    for (const Case& kCase : akCases)
    {
        const NiSphereVolume kSphere(kCase.kSphereCenter, 1.0f);
        NiBoxSphereContactFinder kFinder(kBox, kSphere, 1.0f);
        EXPECT_EQ(kFinder.GetStatus(), NiContactTimeFinder::NOT_RUN);
        kFinder.FindContact(kCase.kBoxVelocity, kCase.kSphereVelocity);
        EXPECT_EQ(kFinder.GetStatus(), kCase.eStatus) << kCase.pcName;
        EXPECT_NEAR(kFinder.GetContactTime(), kCase.fTime, 1e-4f) << kCase.pcName;
        if (kCase.eStatus == NiContactTimeFinder::NO_CONTACT)
        {
            EXPECT_EQ(kFinder.GetContactPoint().x, NO_TIME) << "a search without contact leaves the point";
        }
    }
}

// Random spheres thrown at random boxes: the finder's time is the first root of the gap, found by sampling and
// bisection in double, to within the finder's tolerance on the gap.
TEST(NiContactTimeFinderTest, TimesMatchBisectionOfTheGap)
{
    std::mt19937 kRandom(7);
    std::uniform_real_distribution<float> kUnit(0.2f, 1.5f);
    int iContacts = 0;
    for (int n = 0; n < 2000; n++)
    {
        const NiBoxVolume kBox =
            MakeBox(NiVector3::ZERO, NiVector3(kUnit(kRandom), kUnit(kRandom), kUnit(kRandom)), RandomAxes(kRandom));
        const float fRadius = kUnit(kRandom);
        const NiSphereVolume kSphere(RandomVector(kRandom, -6, 6), fRadius);
        const NiVector3 kVBox = RandomVector(kRandom, -2, 2);
        const NiVector3 kVSphere = kSphere.m_kCenter * -1.0f + RandomVector(kRandom, -2, 2);
        NiBoxSphereContactFinder kFinder(kBox, kSphere, 1.0f);
        kFinder.FindContact(kVBox, kVSphere);

        const auto Gap = [&](double fT)
        {
            return PointBoxDistance(kBox.GetBox(), Vec3d(kBox.GetCenter()) + Vec3d(kVBox) * fT,
                                    Vec3d(kSphere.m_kCenter) + Vec3d(kVSphere) * fT) -
                   fRadius;
        };
        if (Gap(0.0) <= 0.0)
            continue;
        double fTrue = -1.0;
        for (int s = 1; s <= 2000 && fTrue < 0.0; s++)
        {
            double fHigh = s / 2000.0;
            if (Gap(fHigh) > 0.0)
                continue;
            double fLow = (s - 1) / 2000.0;
            for (int b = 0; b < 60; b++)
            {
                const double fMid = 0.5 * (fLow + fHigh);
                (Gap(fMid) > 0.0 ? fLow : fHigh) = fMid;
            }
            fTrue = fHigh;
        }
        if (fTrue < 0.0)
        {
            // Never touching within the interval (a graze within the tolerance may still count as contact).
            if (kFinder.GetStatus() != NiContactTimeFinder::NO_CONTACT)
            {
                EXPECT_LE(Gap(kFinder.GetContactTime()), fRadius * 1e-4) << "pair " << n;
            }
            continue;
        }
        iContacts++;
        ASSERT_EQ(kFinder.GetStatus(), NiContactTimeFinder::CONTACT) << "pair " << n;
        // F <= 1e-4 allows a gap of about r * 5e-5 left at the reported time.
        const double fSpeed = (Vec3d(kVSphere) - Vec3d(kVBox)).Dot(Vec3d(kVSphere) - Vec3d(kVBox));
        EXPECT_NEAR(kFinder.GetContactTime(), fTrue, 1e-4 + fRadius * 6e-5 / std::sqrt(fSpeed) * 4) << "pair " << n;
        EXPECT_LE(kFinder.GetContactTime(), fTrue + 1e-5) << "pair " << n;
    }
    EXPECT_GT(iContacts, 200);
}

TEST(NiContactTimeFinderTest, BoxSphereContacts)
{
    const NiBoxVolume kBox = MakeBox(NiVector3::ZERO, ONE);
    const NiSphereVolume kInside({0.5f, 0.0f, 0.0f}, 1.0f);
    const NiVector3 kSlow(1, 0, 0), kFast(0, 3, 0);
    float fTime = 0.0f;
    NiVector3 kPoint, kNormalBox, kNormalSphere;

    // Overlapping with equal speeds: the middle of the centres.
    ASSERT_TRUE(
        NiVolumeFind(1.0f, &kBox, &kSlow, &kInside, &kSlow, &fTime, &kPoint, true, &kNormalBox, &kNormalSphere));
    EXPECT_EQ(fTime, 0.0f);
    EXPECT_TRUE(VectorNear(kPoint, NiVector3(0.25f, 0, 0), 1e-6f));
    EXPECT_TRUE(VectorNear(kNormalBox, NiVector3::UNIT_X, 1e-6f));
    EXPECT_TRUE(VectorNear(kNormalSphere, -NiVector3::UNIT_X, 1e-6f));

    // The sphere the faster: the point on the box nearest its centre (the centre itself, inside).
    ASSERT_TRUE(
        NiVolumeFind(1.0f, &kBox, &kSlow, &kInside, &kFast, &fTime, &kPoint, false, &kNormalBox, &kNormalSphere));
    EXPECT_TRUE(VectorNear(kPoint, kInside.m_kCenter, 1e-6f));

    // Falling onto the top face: the point on the face under the centre, normal +z for the box.
    const NiSphereVolume kAbove({0.3f, 0.2f, 5.0f}, 1.0f);
    const NiVector3 kDown(0, 0, -6);
    ASSERT_TRUE(NiVolumeFind(1.0f, &kAbove, &kDown, &kBox, &NiVector3::ZERO, &fTime, &kPoint, true, &kNormalSphere,
                             &kNormalBox));
    EXPECT_NEAR(fTime, 0.5f, 1e-4f);
    EXPECT_TRUE(VectorNear(kPoint, NiVector3(0.3f, 0.2f, 1.0f), 1e-6f));
    EXPECT_TRUE(VectorNear(kNormalBox, NiVector3::UNIT_Z, 1e-6f));
    EXPECT_TRUE(VectorNear(kNormalSphere, -NiVector3::UNIT_Z, 1e-6f));

    // Never meeting: false, and the no-contact time is written.
    fTime = 0.0f;
    EXPECT_FALSE(NiVolumeFind(1.0f, &kBox, &NiVector3::ZERO, &kAbove, &NiVector3::UNIT_Z, &fTime, &kPoint, true,
                              &kNormalBox, &kNormalSphere));
    EXPECT_EQ(fTime, NO_TIME);
}

TEST(NiContactTimeFinderTest, CapsuleContacts)
{
    // Crossing segments: coincident closest points, normal (0, 0, 1), point where they cross.
    const NiCapsuleVolume kAlongX = MakeCapsule({-2, 0, 0}, {2, 0, 0}, 0.5f);
    const NiCapsuleVolume kAlongY = MakeCapsule({1, -2, 0}, {1, 2, 0}, 0.5f);
    NiCapsuleCapsuleContactFinder kCross(kAlongX, kAlongY, 1.0f);
    kCross.FindContact(NiVector3::ZERO, NiVector3::ZERO);
    EXPECT_EQ(kCross.GetStatus(), NiContactTimeFinder::OVERLAPPING);
    EXPECT_EQ(kCross.GetContactNormal(), NiVector3::UNIT_Z);
    EXPECT_TRUE(VectorNear(kCross.GetContactPoint(), NiVector3(1, 0, 0), 1e-6f));

    // A capsule coming down onto another: the point on A's surface under B, normal from A towards B.
    const NiCapsuleVolume kHigh = MakeCapsule({1, -2, 3}, {1, 2, 3}, 0.5f);
    float fTime;
    NiVector3 kPoint, kNormalA, kNormalB;
    const NiVector3 kDown(0, 0, -4);
    ASSERT_TRUE(
        NiVolumeFind(1.0f, &kAlongX, &NiVector3::ZERO, &kHigh, &kDown, &fTime, &kPoint, true, &kNormalA, &kNormalB));
    EXPECT_NEAR(fTime, 0.5f, 1e-3f);
    EXPECT_TRUE(VectorNear(kPoint, NiVector3(1, 0, 0.5f), 1e-3f));
    EXPECT_TRUE(VectorNear(kNormalA, NiVector3::UNIT_Z, 1e-5f));
    EXPECT_TRUE(VectorNear(kNormalB, -NiVector3::UNIT_Z, 1e-5f));
    EXPECT_TRUE(NiVolumeTest(1.0f, &kAlongX, &NiVector3::ZERO, &kHigh, &kDown));
    EXPECT_FALSE(NiVolumeTest(0.4f, &kAlongX, &NiVector3::ZERO, &kHigh, &kDown));

    // Capsule and sphere, from either side of the dispatcher.
    const NiSphereVolume kBall({0, 0, 4}, 1.0f);
    ASSERT_TRUE(
        NiVolumeFind(1.0f, &kBall, &kDown, &kAlongX, &NiVector3::ZERO, &fTime, &kPoint, true, &kNormalB, &kNormalA));
    EXPECT_NEAR(fTime, 0.625f, 1e-3f);
    EXPECT_TRUE(VectorNear(kPoint, NiVector3(0, 0, 0.5f), 1e-3f));
    EXPECT_TRUE(VectorNear(kNormalA, NiVector3::UNIT_Z, 1e-5f));
    EXPECT_TRUE(VectorNear(kNormalB, -NiVector3::UNIT_Z, 1e-5f));
    EXPECT_FALSE(NiVolumeTest(0.6f, &kBall, &kDown, &kAlongX, &NiVector3::ZERO));
    EXPECT_TRUE(NiVolumeTest(0.63f, &kBall, &kDown, &kAlongX, &NiVector3::ZERO));
}

TEST(NiContactTimeFinderTest, BoxCapsuleContacts)
{
    const NiBoxVolume kBox = MakeBox(NiVector3::ZERO, ONE);
    // The capsule's centre on a face: true at once, whatever the motion.
    const NiCapsuleVolume kOnFace = MakeCapsule({1, -3, 0}, {1, 3, 0}, 0.1f);
    EXPECT_TRUE(NiVolumeTest(0.0f, &kOnFace, &NiVector3::UNIT_X, &kBox, &NiVector3::ZERO));

    // Falling flat onto the top face across an edge: the face normal, not the edge's.
    const NiCapsuleVolume kFlat = MakeCapsule({0.5f, -3, 4}, {0.5f, 3, 4}, 0.5f);
    const NiVector3 kDown(0, 0, -5);
    float fTime;
    NiVector3 kPoint, kNormalBox, kNormalCapsule;
    ASSERT_TRUE(NiVolumeFind(1.0f, &kFlat, &kDown, &kBox, &NiVector3::ZERO, &fTime, &kPoint, true, &kNormalCapsule,
                             &kNormalBox));
    EXPECT_NEAR(fTime, 0.5f, 1e-3f);
    EXPECT_NEAR(kPoint.z, 1.0f, 1e-5f);
    EXPECT_NEAR(kPoint.x, 0.5f, 1e-5f);
    EXPECT_EQ(kNormalBox, NiVector3::UNIT_Z);
    EXPECT_EQ(kNormalCapsule, -NiVector3::UNIT_Z);
    EXPECT_TRUE(NiVolumeTest(1.0f, &kBox, &NiVector3::ZERO, &kFlat, &kDown));
    EXPECT_FALSE(NiVolumeTest(0.4f, &kBox, &NiVector3::ZERO, &kFlat, &kDown));
}
