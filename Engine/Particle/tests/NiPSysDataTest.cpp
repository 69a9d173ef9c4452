#include "NiPSysData.h"
#include "NiColorA.h"
#include "ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
// The user codes of the live particles (each particle's identity in these tests).
std::multiset<std::uint16_t> LiveCodes(const NiPSysData* pkData)
{
    std::multiset<std::uint16_t> kCodes;
    for (std::uint16_t i = 0; i < pkData->GetActiveVertexCount(); i++)
        kCodes.insert(pkData->GetParticleInfo()[i].m_usUserCode);
    return kCodes;
}

// Claims a slot and marks it with the code.
std::uint16_t ClaimWithCode(NiPSysData* pkData, std::uint16_t usCode)
{
    const std::uint16_t usSlot = pkData->ClaimParticleSlot();
    if (usSlot != NiPSysData::NO_SLOT)
    {
        pkData->GetParticleInfo()[usSlot].m_usUserCode = usCode;
        pkData->GetVertices()[usSlot] = NiVector3(float(usCode), 0.0f, 0.0f);
    }
    return usSlot;
}
} // namespace

TEST(NiPSysDataTest, ClaimKillAndCommitKeepEveryParticleExactlyOnce)
{
    NiRefPtr<NiPSysData> spData = new NiPSysData(10, NiPSysData::KEEP_ALL);
    AddLiveParticles(spData, 5); // codes 0 .. 4
    ASSERT_EQ(spData->GetActiveVertexCount(), 5);

    // Three claims land past the live particles and stay invisible.
    EXPECT_EQ(ClaimWithCode(spData, 100), 5);
    EXPECT_EQ(ClaimWithCode(spData, 101), 6);
    EXPECT_EQ(ClaimWithCode(spData, 102), 7);
    EXPECT_EQ(spData->GetActiveVertexCount(), 5);
    EXPECT_EQ(spData->GetNumAddedParticles(), 3);
    EXPECT_EQ(spData->GetAddedParticlesBase(), 5);

    // A live particle dies before the commit: the last live one moves into its slot, leaving a gap at 4.
    spData->KillParticle(1);
    EXPECT_EQ(spData->GetActiveVertexCount(), 4);
    EXPECT_EQ(spData->GetParticleInfo()[1].m_usUserCode, 4);

    spData->CommitPendingParticles();
    EXPECT_EQ(spData->GetActiveVertexCount(), 7);
    EXPECT_EQ(LiveCodes(spData), (std::multiset<std::uint16_t>{0, 2, 3, 4, 100, 101, 102}));
    // Positions travelled with their records.
    for (std::uint16_t i = 0; i < 7; i++)
        EXPECT_EQ(spData->GetVertices()[i].x, float(spData->GetParticleInfo()[i].m_usUserCode)) << i;
    EXPECT_EQ(spData->GetNumAddedParticles(), 0);
    EXPECT_EQ(spData->GetAddedParticlesBase(), 7);
}

TEST(NiPSysDataTest, KillsAfterAFailedClaimRestoreTheLoweredCount)
{
    NiRefPtr<NiPSysData> spData = new NiPSysData(4, NiPSysData::KEEP_ALL);
    AddLiveParticles(spData, 4);
    // Full: the claim fails and nothing is pending, but the base now sits at 4.
    EXPECT_EQ(spData->ClaimParticleSlot(), NiPSysData::NO_SLOT);
    EXPECT_EQ(spData->GetNumAddedParticles(), 0);
    spData->KillParticle(0);
    spData->KillParticle(0);
    spData->CommitPendingParticles();
    // The killed particles stay dead.
    EXPECT_EQ(spData->GetActiveVertexCount(), 2);
    EXPECT_EQ(LiveCodes(spData), (std::multiset<std::uint16_t>{1, 2}));
}

TEST(NiPSysDataTest, ClaimsStopAtTheSlotCount)
{
    NiRefPtr<NiPSysData> spData = new NiPSysData(3, NiPSysData::KEEP_ALL);
    AddLiveParticles(spData, 1);
    EXPECT_EQ(spData->ClaimParticleSlot(), 1);
    EXPECT_EQ(spData->ClaimParticleSlot(), 2);
    EXPECT_EQ(spData->ClaimParticleSlot(), NiPSysData::NO_SLOT);
    EXPECT_EQ(spData->GetNumAddedParticles(), 2);
    spData->CommitPendingParticles();
    EXPECT_EQ(spData->GetActiveVertexCount(), 3);
    // Killing the last live particle only lowers the count; an index past the live ones is ignored.
    spData->KillParticle(2);
    spData->KillParticle(7);
    EXPECT_EQ(spData->GetActiveVertexCount(), 2);
}

TEST(NiPSysDataTest, CloneCopiesEveryArrayAndEqualsTheSource)
{
    NiRefPtr<NiPSysData> spData = new NiPSysData(6, NiPSysData::KEEP_ALL);
    AddLiveParticles(spData, 3, NiVector3(1, 2, 3));
    spData->GetRotationSpeeds()[1] = 2.5f;
    spData->GetColors()[2] = NiColorA(0.5f, 0.25f, 0.125f, 1.0f);
    ClaimWithCode(spData, 9);

    NiRefPtr<NiObject> spClone = spData->Clone();
    auto* pkClone = NiCastTo<NiPSysData>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(spData->EqualsObject(pkClone));
    EXPECT_NE(pkClone->GetParticleInfo(), spData->GetParticleInfo());
    EXPECT_EQ(pkClone->GetNumAddedParticles(), 1);
    EXPECT_EQ(pkClone->GetRotationSpeeds()[1], 2.5f);
    // Every record field counts for equality, the user code too.
    pkClone->GetParticleInfo()[4].m_usUserCode = 77;
    EXPECT_FALSE(spData->EqualsObject(pkClone));
}
