// Another player's full information applied to its actor: the appearance value, the filled equipment slots put on
// through the equipment appearance with their part states, the head display's state image, the transformed body
// that only recolours the name, and the bodies that are too short, exact or longer than the 200 bytes it copies.
#include "CmdPlayerAllInfo.h"
#include "CAppActorHeadInfo.h"
#include "CAppNPCActor.h"
#include "CAppNameColorTable.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "EquipCommandTarget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Builds player information messages byte by byte, applies them to a registered actor and checks
// both the actor and the equipment calls that follow. AllInfo makes a message with no equipment,
// PutSlot fills single slots, and Apply passes the bytes to a command and executes it.
// RecordingEquip stands in as the equipment target and writes each call as a line of text, which
// Take hands over and clears. The actor must be in the object registry under the id at the start
// of the message, since the command finds it by that id.
class RecordingEquip : public EquipCommandTarget
{
public:
    bool EquipItem(std::uint32_t uiActorID, std::int32_t iItemKind, std::int32_t iItemCode, std::int32_t iModelA,
                   std::int32_t iModelB, std::int32_t iSlot, std::int16_t sExtra) override
    {
        m_kCalls.push_back("equip " + std::to_string(uiActorID) + " kind " + std::to_string(iItemKind) + " item " +
                           std::to_string(iItemCode) + " body " + std::to_string(iModelA) + "/" +
                           std::to_string(iModelB) + " slot " + std::to_string(iSlot) + " extra " +
                           std::to_string(sExtra));
        return true;
    }
    // No expected list contains this line, so a ship part call during a message would make the
    // comparison fail.
    bool ChangeShipPart(std::uint32_t, std::int32_t, std::int32_t) override
    {
        m_kCalls.push_back("ship part");
        return true;
    }
    void SetLook(std::uint32_t uiActorID, std::int16_t sAppearance) override
    {
        m_kCalls.push_back("look " + std::to_string(uiActorID) + " " + std::to_string(sAppearance));
    }
    Lines m_kCalls;
};

constexpr std::uint32_t PLAYER_ID = 41;

// Low byte first, so 0x0305 is stored as 05 03 whatever the byte order of the machine running the
// test.
void PutU16(Bytes& kData, std::size_t uiAt, std::uint16_t usValue)
{
    kData[uiAt] = std::uint8_t(usValue);
    kData[uiAt + 1] = std::uint8_t(usValue >> 8);
}

void PutU32(Bytes& kData, std::size_t uiAt, std::uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
        kData[uiAt + i] = std::uint8_t(uiValue >> (8 * i));
}

// A message of the size for the object, with the appearance value 0x0305 and every equipment slot empty.
Bytes AllInfo(std::uint32_t uiObjectID, std::size_t uiSize = CmdRecvPlayerAllInfoResult::DATA_SIZE)
{
    Bytes kData(uiSize, 0);
    PutU32(kData, 0, uiObjectID);
    PutU16(kData, 16, 0x0305);
    // Each of the 18 slots takes 10 bytes from offset 18 on, so the last starts at 188 and ends
    // before 198, inside the 200 bytes copied. The zero fill alone would not do, because 255 in
    // the kind byte is what marks a slot as empty.
    for (std::size_t i = 0; i < 18; ++i)
        kData[18 + 10 * i] = 255;
    return kData;
}

void PutSlot(Bytes& kData, std::size_t uiSlot, std::uint8_t ucKind, std::uint16_t usItem, std::uint16_t usSecond,
             std::uint8_t ucState)
{
    // Slot 17, for example, lies at 18 + 170 = 188. The caller must keep the slot below 18 and the
    // buffer long enough, as nothing is checked here.
    const std::size_t uiAt = 18 + 10 * uiSlot;
    kData[uiAt] = ucKind;
    PutU16(kData, uiAt + 1, usItem);
    PutU16(kData, uiAt + 3, usSecond);
    std::memset(&kData[uiAt + 5], 0xAB, 4); // not read
    kData[uiAt + 9] = ucState;
}

class CmdPlayerAllInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EquipCommandTarget::Set(&m_kEquip);
        // This 6 and the sex 1 below come back as "body 6/1" in the recorded equip calls.
        m_kPlayer.GetClassInfo().m_auiWords[3] = 6; // the root class
        m_kPlayer.SetSex(1);
        m_kPlayer.CreateHeadInfo();
        CAppObjectRegistry::GetInstance()->Register(PLAYER_ID, &m_kPlayer);
    }
    void TearDown() override
    {
        // The registry holds a plain pointer to m_kPlayer, so it is destroyed while that member
        // still exists.
        CAppObjectRegistry::DestroyInstance();
        EquipCommandTarget::Set(nullptr);
    }
    // Fills a command with the bytes and runs it; false when it refused them.
    bool Apply(const Bytes& kData)
    {
        CmdRecvPlayerAllInfoResult kCommand;
        const bool bTaken = kCommand.SetData(kData.data(), std::uint32_t(kData.size()));
        // The command is executed even after a refusal, so a test also sees that refused bytes
        // change nothing.
        kCommand.Execute();
        return bTaken;
    }
    Lines Take()
    {
        Lines kCalls;
        // The swap leaves the recorder empty, so each Take returns only the calls made since the
        // one before.
        kCalls.swap(m_kEquip.m_kCalls);
        return kCalls;
    }

    RecordingEquip m_kEquip;
    CAppUserActor m_kPlayer{PLAYER_ID};
};

TEST_F(CmdPlayerAllInfoTest, EmptySlotsAttachNothingYetTheLookAndStateImageFollow)
{
    m_kPlayer.SetStateFlags(OBJ_STATE_HEAD_MARK);
    ASSERT_TRUE(Apply(AllInfo(PLAYER_ID)));
    // 773 is 0x0305 in decimal; no equip line follows because every slot holds 255.
    EXPECT_EQ(Take(), Lines{"look 41 773"});
    EXPECT_EQ(m_kPlayer.GetAppearanceValue(), 0x0305);
    EXPECT_TRUE(m_kPlayer.GetHeadInfo()->IsMarkShown());

    // The same message with the flag cleared must hide the mark again, which shows that the image
    // follows the actor's state and not the message.
    m_kPlayer.SetStateFlags(0);
    ASSERT_TRUE(Apply(AllInfo(PLAYER_ID)));
    EXPECT_FALSE(m_kPlayer.GetHeadInfo()->IsMarkShown());
}

TEST_F(CmdPlayerAllInfoTest, FilledSlotsArePutOnWithTheirPartStates)
{
    Bytes kData = AllInfo(PLAYER_ID);
    PutSlot(kData, 0, 2, 0x0123, 0x0007, 9);
    PutSlot(kData, 17, 36, 0xFFFF, 0xFFFE, 4); // index 0xFFFF stands for 0
    ASSERT_TRUE(Apply(kData));
    // The look comes first, then the slots in rising order. 0x0123 is 291, and the second value is
    // read as signed 16 bits, so 0xFFFE arrives as -2.
    EXPECT_EQ(Take(), (Lines{"look 41 773", "equip 41 kind 2 item 291 body 6/1 slot 0 extra 7",
                             "equip 41 kind 36 item 0 body 6/1 slot 17 extra -2"}));
    EXPECT_EQ(m_kPlayer.GetPartState(0), 9);
    EXPECT_EQ(m_kPlayer.GetPartState(17), 4);
    EXPECT_EQ(m_kPlayer.GetPartState(5), 0);
}

TEST_F(CmdPlayerAllInfoTest, OnlyAnAnswerWithWordFourZeroReachesAPlayerActor)
{
    Bytes kRefused = AllInfo(PLAYER_ID);
    PutU32(kRefused, 4, 1);
    CAppNPCActor kNpc(52, 1);
    CAppObjectRegistry::GetInstance()->Register(52, &kNpc);
    // With the flag set, a message applied by mistake would show the mark, so the check after the
    // loop can notice it.
    m_kPlayer.SetStateFlags(OBJ_STATE_HEAD_MARK);
    // Three ways to miss: a nonzero word at offset 4, an object that is no player, and an id
    // nobody registered. SetData still accepts all three; it is Execute that does nothing.
    for (const Bytes& kData : {kRefused, AllInfo(52), AllInfo(99)})
    {
        EXPECT_TRUE(Apply(kData));
        EXPECT_EQ(Take(), Lines{});
    }
    EXPECT_EQ(m_kPlayer.GetAppearanceValue(), 0);
    EXPECT_FALSE(m_kPlayer.GetHeadInfo()->IsMarkShown());
    // The NPC is local to this test and would leave a dangling pointer in the registry.
    CAppObjectRegistry::GetInstance()->Unregister(52);
}

TEST_F(CmdPlayerAllInfoTest, ATransformedBodyOnlyTakesTheTransformedNameColour)
{
    const NiColorA kRed(1.0f, 0.0f, 0.0f, 1.0f);
    m_kPlayer.GetHeadInfo()->SetNameColor(kRed);
    m_kPlayer.SetVisualValue(3);
    Bytes kData = AllInfo(PLAYER_ID);
    // A filled slot is put in so that skipping the equipment can be seen; with empty slots the
    // test would prove little.
    PutSlot(kData, 4, 1, 10, 0, 2);
    ASSERT_TRUE(Apply(kData));
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(m_kPlayer.GetHeadInfo()->GetNameColor(), CAppNameColorTable::GetInstance().GetColor(7));
    EXPECT_EQ(m_kPlayer.GetAppearanceValue(), 0);
    EXPECT_EQ(m_kPlayer.GetPartState(4), 0);
}

TEST_F(CmdPlayerAllInfoTest, BodiesShorterThanTheCopyAreRefused)
{
    struct Case
    {
        std::size_t m_uiSize;
        bool m_bTaken;
    };
    // 199 and 200 sit on either side of the limit. AllInfo needs room for its slots, so the
    // shorter bodies are plain zeros.
    for (const Case& kCase :
         {Case{0, false}, Case{16, false}, Case{199, false}, Case{200, true}, Case{208, true}, Case{4096, true}})
    {
        Bytes kData = kCase.m_uiSize >= 200 ? AllInfo(PLAYER_ID, kCase.m_uiSize) : Bytes(kCase.m_uiSize, 0);
        if (kCase.m_uiSize >= 200)
            PutSlot(kData, 1, 3, 5, 0, 1);
        // Whatever follows the copy is not read.
        for (std::size_t i = 200; i < kData.size(); ++i)
            kData[i] = 0x5A;
        EXPECT_EQ(Apply(kData), kCase.m_bTaken) << kCase.m_uiSize;
        // An accepted body gives two lines, the look and the one filled slot; a refused one gives
        // none.
        EXPECT_EQ(Take().size(), kCase.m_bTaken ? 2u : 0u) << kCase.m_uiSize;
    }
    CmdRecvPlayerAllInfoResult kNull;
    // A null pointer is refused although the size given is large enough.
    EXPECT_FALSE(kNull.SetData(nullptr, 500));
    EXPECT_FALSE(kNull.HasData());
    EXPECT_EQ(kNull.Execute(), 0);
    EXPECT_EQ(Take(), Lines{});
}
} // namespace
