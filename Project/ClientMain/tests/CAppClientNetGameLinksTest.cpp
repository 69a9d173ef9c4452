// The network handlers' answers about the local player's pending act request and target, through the client's
// links: an own act result, act error or link answer ends the action request gate's pending request at once (the
// next skill goes out without waiting for the gate's one-second time-out); another player's leaves it; the lobby
// entry's HUD target clear hides the target panel and forgets its object.
#include <gtest/gtest.h>

#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActionRequestGate.h"
#include "CAppAvatarActor.h"
#include "CAppClientItemNetLinks.h"
#include "CAppClientNetGameLinks.h"
#include "CAppDataRegistry.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppMonsterActor.h"
#include "CAppNetGameServices.h"
#include "CAppObjectRegistry.h"
#include "CAppScalarData.h"
#include "CAppTargetInfoSystem.h"
#include "NetPayloadBuilder.h"
#include "NiNode.h"

#include <functional>
#include <string>

namespace netgamelinks
{
// SetUp makes OWN_ID the local player's object id, so a record that starts with OTHER_ID counts as
// another player's. The two values must differ, or the cases that expect the request to stay
// pending lose their meaning.
constexpr std::uint32_t OWN_ID = 4101;
constexpr std::uint32_t OTHER_ID = 4102;

// A record of the given size whose first word is the actor's id.
nettest::Bytes ActRecord(std::uint32_t uiActor, std::uint32_t uiSize)
{
    // The id takes the first 4 bytes and the filler the rest: a size of 31 gives 4 + 27. The size
    // is unsigned, so anything below 4 would wrap to a huge fill.
    return nettest::PayloadBuilder().U32(uiActor).Fill(uiSize - 4).Get();
}

bool AnswerWith(bool (*pfnHandler)(const char*, std::uint32_t), const nettest::Bytes& kPayload)
{
    return pfnHandler(reinterpret_cast<const char*>(kPayload.data()), static_cast<std::uint32_t>(kPayload.size()));
}

class ClientNetGameLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppNetGameServices::Set(&m_kLinks);
        CAppClientItemNetLinks::Install();
        SetAvatarObjectID(OWN_ID);
    }
    void TearDown() override
    {
        // The avatar a test sets is a local of its body and is gone by now, so no pointer to it
        // may stay behind.
        SetAvatar(nullptr);
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        CAppClientItemNetLinks::Uninstall();
        // The services point at m_kLinks, which dies with the fixture after this method, so they
        // are cleared first.
        CAppNetGameServices::Set(nullptr);
        CAppTargetInfoSystem::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppActionRequestGate::DestroyInstance();
        DestroyDataRegistries();
    }

    CAppClientNetGameLinks m_kLinks;
};

TEST_F(ClientNetGameLinksTest, AnOwnActAnswerEndsThePendingActRequest)
{
    CAppAvatarActor kAvatar(OWN_ID);
    CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance();
    const struct
    {
        const char* pcCase;
        std::function<void()> fnAnswer;
        // True when the answer must clear the pending flag; the loop expects the flag to equal the
        // opposite.
        bool bEnds;
    } akCases[] = {
        {"own casting result", [] { AnswerWith(&CAppActMsgProtocolManager::RecvCastingResult, ActRecord(OWN_ID, 31)); },
         true},
        {"own casting cancel", [] { AnswerWith(&CAppActMsgProtocolManager::RecvCastingCancel, ActRecord(OWN_ID, 12)); },
         true},
        {"another's casting cancel",
         [] { AnswerWith(&CAppActMsgProtocolManager::RecvCastingCancel, ActRecord(OTHER_ID, 12)); }, false},
        {"own link appearance",
         [] { AnswerWith(&CAppLinkMsgProtocolManager::RecvLinkAppearance, ActRecord(OWN_ID, 8)); }, true},
        {"another's link appearance",
         [] { AnswerWith(&CAppLinkMsgProtocolManager::RecvLinkAppearance, ActRecord(OTHER_ID, 8)); }, false},
        {"act error with the avatar",
         [&]
         {
             // The avatar is set for this one call and cleared again. The check between is an
             // EXPECT, since a failing ASSERT would leave the lambda before the clearing line.
             SetAvatar(&kAvatar);
             EXPECT_TRUE(AnswerWith(&CAppActMsgProtocolManager::RecvActError, ActRecord(OWN_ID, 8)));
             SetAvatar(nullptr);
         },
         true},
    };
    for (const auto& kCase : akCases)
    {
        // Set anew for each case, because an earlier answer may have ended the request. The ASSERT
        // below keeps a case from passing on a flag that was never set.
        pkGate->SetActPending(true);
        ASSERT_TRUE(pkGate->IsActPending());
        kCase.fnAnswer();
        EXPECT_EQ(pkGate->IsActPending(), !kCase.bEnds) << kCase.pcCase;
    }
}

TEST_F(ClientNetGameLinksTest, TheHudTargetClearHidesThePanelAndForgetsItsObject)
{
    CAppMonsterActor kMonster(OTHER_ID);
    kMonster.SetNode(new NiNode);
    kMonster.SetName("monster");
    kMonster.SetMaxHP(100);
    // The registry is given the address of a local object, hence the Unregister at the end of the
    // test.
    CAppObjectRegistry::GetInstance()->Register(OTHER_ID, &kMonster);
    CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstance();
    pkTarget->ApplyTarget(OTHER_ID, 3);
    ASSERT_EQ(pkTarget->GetTargetId(), static_cast<std::int32_t>(OTHER_ID));
    auto* pkTargeting = static_cast<CAppBoolData*>(CAppDataRegistry::GetInstance()->Find("DID_TARGETING"));
    ASSERT_NE(pkTargeting, nullptr);
    // Must be true before the clear, or the later check for false would prove nothing.
    ASSERT_TRUE(pkTargeting->GetValue());

    m_kLinks.ClearHudTarget();
    EXPECT_EQ(pkTarget->GetTargetId(), -1);
    EXPECT_EQ(pkTarget->GetTargetObject(), nullptr);
    EXPECT_FALSE(pkTargeting->GetValue());
    auto* pkName = static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find("DID_TARGETNAME"));
    ASSERT_NE(pkName, nullptr);
    // The cleared panel holds this placeholder, not an empty text or the name set above.
    EXPECT_EQ(std::string(pkName->GetText()), "NoTarget");
    // Taken out while kMonster still exists, as the registry itself lasts until TearDown.
    CAppObjectRegistry::GetInstance()->Unregister(OTHER_ID);
}
} // namespace netgamelinks
