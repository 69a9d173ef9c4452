// The weapon-set, appearance and link commands of the inventory window: the weapon-set cycle, the appearance
// commands' calls, and their requests byte for byte at a loopback peer.
#include "CmdEquipment.h"
#include "AppGameAccessors.h"
#include "InventoryCommandTarget.h"
#include "InventoryCommandTargetDouble.h"
#include "LoginExchangeFixture.h"
#include "ShellCommandTargetDouble.h"

#include <set>
#include <string>
#include <vector>

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
// Equipment slots that hold an item, the current set, and the sets asked for.
class WeaponSets : public InventoryCommandTargetDouble
{
public:
    std::int32_t GetWeaponMode() override { return m_iCurrent; }
    bool IsEquipSlotFilled(std::int32_t iSlot) override { return m_kFilled.count(iSlot) != 0; }
    void SetWeaponMode(std::int32_t iSet) override { m_kAsked.push_back(iSet); }
    double GetMoney() override { return 0.0; }

    std::int32_t m_iCurrent = 0;
    std::set<std::int32_t> m_kFilled;
    std::vector<std::int32_t> m_kAsked;
};

class CmdEquipmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InventoryCommandTarget::Set(&m_kSets);
        ShellCommandTarget::Set(&m_kShell);
    }
    void TearDown() override
    {
        ShellCommandTarget::Set(nullptr);
        InventoryCommandTarget::Set(nullptr);
    }
    WeaponSets m_kSets;
    ShellCommandTargetDouble m_kShell;
};

TEST_F(CmdEquipmentTest, TheWeaponSetToggleCyclesToTheNextSetWithAWeapon)
{
    struct Case
    {
        const char* m_pcArgument;
        std::int32_t m_iCurrent;
        std::set<std::int32_t> m_kFilled;
        std::vector<std::int32_t> m_kAsked;
    };
    const Case akCases[] = {
        {"NULL", 0, {4, 8}, {2}},                            // weapons only in sets 0 and 2: 0 skips the empty set 1
        {"NULL", 2, {4, 8}, {0}},                            // and 2 wraps to 0
        {"NULL", 0, {7}, {1}},                               // the second slot of a set counts
        {"NULL", 1, {}, {1}},                                // no weapon at all: the set stays
        {"NULL", 1, {6}, {1}},                               // only the current set has one: it stays
        {"1", 2, {}, {0}},                                   // "1" to "3" name sets 0 to 2, filled or not
        {"3", 0, {}, {2}},          {"4", 0, {4, 6, 8}, {}}, // anything else does nothing
        {"", 0, {4, 6, 8}, {}},     {"null", 0, {4, 6, 8}, {}},
        {"NULL", 5, {4, 6, 8}, {}}, // a current set the inventory cannot have
    };
    for (const Case& kCase : akCases)
    {
        m_kSets.m_iCurrent = kCase.m_iCurrent;
        m_kSets.m_kFilled = kCase.m_kFilled;
        m_kSets.m_kAsked.clear();
        CmdToggleWeaponMode kToggle;
        ASSERT_TRUE(kToggle.SetArgument(kCase.m_pcArgument));
        EXPECT_STREQ(kCase.m_pcArgument, kToggle.GetArgument());
        kToggle.Execute();
        EXPECT_EQ(kCase.m_kAsked, m_kSets.m_kAsked) << kCase.m_pcArgument << " from " << kCase.m_iCurrent;
    }
    EXPECT_FALSE(CmdToggleWeaponMode().SetArgument(nullptr));
    // Without the inventory nothing is asked.
    InventoryCommandTarget::Set(nullptr);
    CmdToggleWeaponMode kToggle;
    kToggle.SetArgument("1");
    EXPECT_EQ(0, kToggle.Execute());
}

TEST_F(CmdEquipmentTest, EquipItemIsAppliedOnceAndRemoveItemResetsThePart)
{
    const std::int16_t sValue = 9;
    CmdEquipItem kEquip;
    kEquip.SetInfo(5, 3, 7, nullptr, 2, &sValue);
    // A refused attachment records nothing and may be tried again.
    m_kShell.m_bAttaches = false;
    kEquip.Execute();
    EXPECT_FALSE(kEquip.IsDone());
    m_kShell.m_bAttaches = true;
    kEquip.Execute();
    EXPECT_TRUE(kEquip.IsDone());
    kEquip.Execute();
    EXPECT_EQ((std::vector<std::string>{"attach 5,3,7,2,9", "attach 5,3,7,2,9", "store 5,3,7,2,9"}), m_kShell.m_kCalls);
    // SetInfo makes a filled command ready again; a part slot outside 0-17 does nothing.
    m_kShell.m_kCalls.clear();
    kEquip.SetInfo(5, 3, 7, nullptr, 18, nullptr);
    EXPECT_FALSE(kEquip.IsDone());
    kEquip.Execute();
    CmdRemoveItem kRemove;
    kRemove.SetInfo(5, 11);
    kRemove.Execute();
    kRemove.SetInfo(5, -1);
    kRemove.Execute();
    EXPECT_EQ((std::vector<std::string>{"remove 5,11"}), m_kShell.m_kCalls);

    // The storage change only takes its four numbers.
    CmdItemStorageChange kChange;
    EXPECT_FALSE(kChange.SetArgument("1,2,3"));
    EXPECT_EQ(-1, kChange.m_aiValues[0]);
    EXPECT_TRUE(kChange.SetArgument("1,2,3,4"));
    EXPECT_EQ(4, kChange.m_aiValues[3]);
    EXPECT_EQ(0, kChange.Execute());
}

class CmdEquipmentRequestsTest : public LoginExchangeFixture
{
protected:
    static constexpr DWORD SERVER = 0;
    static constexpr std::uint32_t AVATAR_ID = 0x01020304;

    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
        ShellCommandTarget::Set(&m_kShell);
        m_uiPreviousAvatar = GetAvatarObjectID();
        SetAvatarObjectID(AVATAR_ID);
    }
    void TearDown() override
    {
        SetAvatarObjectID(m_uiPreviousAvatar);
        ShellCommandTarget::Set(nullptr);
        LoginExchangeFixture::TearDown();
    }

    ShellCommandTargetDouble m_kShell;
    std::uint32_t m_uiPreviousAvatar = 0;
};

TEST_F(CmdEquipmentRequestsTest, HatCloakAndCrewLinkRequestsAreExact)
{
    struct Case
    {
        const char* m_pcName;
        std::int32_t (*m_pfnRun)();
        std::uint8_t m_ucFamily, m_ucSubtype;
        Bytes m_kPayload;
    };
    m_kShell.m_kShownParts = {{0, true}, {11, false}};
    const Case akCases[] = {
        {"hat shown: hide it", [] { return CmdToggle_Hat_View().Execute(); }, 16, 20,
         Bytes{0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"cloak hidden: show it", [] { return CmdToggle_Cloak_View().Execute(); }, 16, 20,
         Bytes{0x04, 0x03, 0x02, 0x01, 0x0B, 0x00, 0x00, 0x00, 0x01}},
        {"crew link released", [] { return CmdUnLinkCrewItem().Execute(); }, 16, 5,
         Bytes{0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        kCase.m_pfnRun();
        Expect(SERVER, kCase.m_ucFamily, kCase.m_ucSubtype, kCase.m_kPayload);
    }
    EXPECT_EQ(1, CmdToggle_Hat_View().Execute());

    // Without the avatar's appearance the toggles send nothing; the crew release is the marker that nothing came
    // before it.
    m_kShell.m_kShownParts.clear();
    EXPECT_EQ(0, CmdToggle_Hat_View().Execute());
    EXPECT_EQ(0, CmdToggle_Cloak_View().Execute());
    CmdUnLinkCrewItem().Execute();
    Expect(SERVER, 16, 20, Bytes{0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
    Expect(SERVER, 16, 5, Bytes{0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF});
}
} // namespace
