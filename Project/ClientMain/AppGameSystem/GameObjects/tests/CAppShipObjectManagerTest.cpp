// The ship groups: adding by kind, look-ups by id, name and registry with the local ship's flag, removal by class
// with the radar told, the culling distance, the nearest lootable ship over the groups, and SafeACos.
#include "CAppShipObjectManager.h"
#include "CAppAvatarShip.h"
#include "CAppMonsterShip.h"
#include "CAppNPCShip.h"
#include "CAppUserShip.h"
#include "GameObjectsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

// Destroys the manager singleton after each test, before the base fixture cleans up, so that no
// test finds the ships or the culling distance of the one before.
class ShipObjectManagerTest : public GameObjectsFixture
{
protected:
    void TearDown() override
    {
        CAppShipObjectManager::DestroyInstance();
        GameObjectsFixture::TearDown();
    }
    // Creates a ship with position and name already set and returns a bare pointer, which the
    // tests then hand to the manager through the Add call for its kind.
    template <class T> static T* Placed(AppObjectID uiID, const char* pcName, const NiVector3& kAt)
    {
        T* pkShip = nullptr;
        // The ship classes differ in their constructors: some take a second number, others the id
        // alone. The choice must be made at compile time, because the branch that does not fit
        // would not compile for that class.
        if constexpr (std::is_constructible_v<T, AppObjectID, int32_t>)
            pkShip = new T(uiID, 0);
        else
            pkShip = new T(uiID);
        pkShip->SetupAt(kAt);
        pkShip->SetName(pcName);
        return pkShip;
    }
};

TEST_F(ShipObjectManagerTest, LookUpsByIdNameAndTheLocalFlag)
{
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstance();
    auto* pkAvatar = Placed<CAppAvatarShip>(1, "me", NiVector3(0, 0, 0));
    auto* pkOther = Placed<CAppUserShip>(2, "other", NiVector3(0, 0, 0));
    auto* pkMonster = Placed<CAppMonsterShip>(3, "pirate", NiVector3(0, 0, 0));
    ASSERT_TRUE(pkShips->AddUserShip(pkAvatar));
    ASSERT_TRUE(pkShips->AddUserShip(pkOther));
    ASSERT_TRUE(pkShips->AddMonsterShip(pkMonster));
    EXPECT_FALSE(pkShips->AddNpcShip(nullptr));
    // The test puts the ships in the registry itself, in addition to the groups. The casts give
    // the list a single element type, without which the loop would not compile.
    for (CAppObjectBase* pkShip : {static_cast<CAppObjectBase*>(pkAvatar), static_cast<CAppObjectBase*>(pkOther),
                                   static_cast<CAppObjectBase*>(pkMonster)})
        Registry().Register(pkShip->GetObjectID(), pkShip);

    // Id 1 is the local player's ship, which is returned only if the flag asks for it. Other
    // ships, such as id 2, are found without it.
    EXPECT_EQ(pkShips->GetShip(1, false), nullptr);
    EXPECT_EQ(pkShips->GetShip(1, true), pkAvatar);
    EXPECT_EQ(pkShips->GetShip(2, false), pkOther);
    EXPECT_EQ(pkShips->GetShip(99, true), nullptr);
    // Id 3 is a monster, so the search among user ships misses it while the search over the groups
    // finds it. The same holds for the name "pirate" below.
    EXPECT_EQ(pkShips->FindUserShip(3), nullptr);
    EXPECT_EQ(pkShips->FindShip(3), pkMonster);
    EXPECT_EQ(pkShips->FindUserShipByName("other"), pkOther);
    EXPECT_EQ(pkShips->FindUserShipByName("pirate"), nullptr);
    EXPECT_EQ(pkShips->FindUserShipByName(nullptr), nullptr);
    EXPECT_EQ(pkShips->FindNpcShipByTableName("pirate"), nullptr);
}

TEST_F(ShipObjectManagerTest, RemovalByClassCullingAndTheNearestLootable)
{
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstance();
    // The options' distance reaches every group.
    EXPECT_FLOAT_EQ(pkShips->GetCullingDistance(), m_kServices.GetActorCullingDistance());
    // One call on the manager has to reach each of the three groups, which keep a view distance of
    // their own.
    pkShips->SetCullingDistance(300.0f);
    for (auto eKind :
         {CAppShipObjectManager::USER_SHIP, CAppShipObjectManager::MONSTER_SHIP, CAppShipObjectManager::NPC_SHIP})
        EXPECT_FLOAT_EQ(pkShips->GetGroup(eKind)->GetViewDistance(), 300.0f);

    // The monster and the NPC are both 100 away from the origin, which creates the tie. The user
    // ship at 900 lies outside the reach of 500.
    auto* pkMonster = Placed<CAppMonsterShip>(3, "pirate", NiVector3(100, 0, 0));
    auto* pkNpc = Placed<CAppNPCShip>(4, "trader", NiVector3(0, 100, 0));
    auto* pkFar = Placed<CAppUserShip>(5, "far", NiVector3(0, 0, 900));
    ASSERT_TRUE(pkShips->AddMonsterShip(pkMonster));
    ASSERT_TRUE(pkShips->AddNpcShip(pkNpc));
    ASSERT_TRUE(pkShips->AddUserShip(pkFar));
    EXPECT_EQ(pkShips->FindNpcShip(4), pkNpc);
    // Equal distances: the later group (NPC ships) wins; out of reach nothing.
    EXPECT_EQ(pkShips->FindNearestLootable(NiVector3(0, 0, 0), 500.0f), pkNpc);
    EXPECT_EQ(pkShips->FindNearestLootable(NiVector3(0, 0, 0), 50.0f), nullptr);
    // Whether a ship can be looted is answered by the services, so the same search that found the
    // NPC now finds nothing.
    m_kServices.m_bLootable = false;
    EXPECT_EQ(pkShips->FindNearestLootable(NiVector3(0, 0, 0), 500.0f), nullptr);

    // Removal goes by class and tells the radar; a ship of no ship class is refused.
    CAppObjectBase kPlain(6, 0);
    EXPECT_FALSE(pkShips->RemoveShip(&kPlain));
    EXPECT_FALSE(pkShips->RemoveShip(nullptr));
    EXPECT_TRUE(pkShips->RemoveShip(pkMonster));
    EXPECT_EQ(pkShips->FindShip(3), nullptr);
    // back() on an empty vector is undefined, so the test stops here if the radar was not told.
    ASSERT_FALSE(m_kServices.m_kRadarRemoved.empty());
    EXPECT_EQ(m_kServices.m_kRadarRemoved.back(), 3u);
    pkShips->RemoveAll();
    EXPECT_EQ(pkShips->FindShip(4), nullptr);
    EXPECT_EQ(pkShips->FindShip(5), nullptr);
}

TEST(SafeACos, ClampsItsArgument)
{
    const struct
    {
        // Arguments beyond the range are pulled to its ends: 1.5 counts as 1 and gives 0, -2
        // counts as -1 and gives pi. NaN, which compares false with everything, is expected to end
        // at pi as well, so the result is a number in each case.
        float fX, fExpected;
    } akCases[] = {{1.5f, 0.0f},        {1.0f, 0.0f},       {-2.0f, 3.1415927f},
                   {-1.0f, 3.1415927f}, {0.0f, 1.5707964f}, {NAN, 3.1415927f}};
    for (const auto& kCase : akCases)
        EXPECT_FLOAT_EQ(SafeACos(kCase.fX), kCase.fExpected) << kCase.fX;
}
