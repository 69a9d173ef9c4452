// The fixture of the duel and party battle command tests: a loopback login server whose received messages the
// tests read byte for byte, a local player's avatar, registered players and NPCs, and the game messages shown.
#pragma once

#include <memory>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppBattleMsgBoxSystem.h"
#include "CAppEffectManager.h"
#include "CAppFontManager.h"
#include "CAppMailNotifySystem.h"
#include "CAppNPCActor.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppUserActor.h"
#include "CmdLobby.h"
#include "LoginExchangeFixture.h"
#include "NiNode.h"
#include "RecordingSocialServices.h"

// SetUp brings up the connection and an avatar, Run executes a command as a test's action, and the
// inherited Expect reads what the server received. Objects made by Player and Npc are owned by
// m_kObjects, while the registry is given plain pointers to them, so both have to be kept in step.
class BattleCommandFixture : public LoginExchangeFixture
{
protected:
    static constexpr DWORD SERVER = 0;
    static constexpr std::uint32_t AVATAR_ID = 700;

    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        // A failed assertion ends SetUp and skips the test body, but TearDown still runs, so it
        // must cope with a fixture that was only partly set up.
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
        CAppChatGameServices::Set(&m_kMessages);
        m_pkAvatar = Player(AVATAR_ID, 70, "Me");
        SetAvatar(m_pkAvatar);
        SetAvatarObjectID(AVATAR_ID);
    }
    void TearDown() override
    {
        // The target is let go while the objects still exist; they are unregistered and freed
        // further down.
        if (CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer())
            pkTargets->ClearTarget();
        CAppTargetInfoSystem::DestroyInstance();
        SetAvatar(nullptr);
        SetAvatarObjectID(0);
        // Unregistering comes before the clear, because clearing frees the objects the registry's
        // pointers refer to.
        for (const std::unique_ptr<CAppObjectBase>& spObject : m_kObjects)
            CAppObjectRegistry::GetInstance()->Unregister(spObject->GetObjectID());
        m_kObjects.clear();
        CAppTimeLimitObjectManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        CAppEffectManager::DestroyInstance();
        CAppPartySystem::DestroyInstance();
        CAppBattleMsgBoxSystem::DestroyInstance();
        CAppMailNotifySystem::DestroyInstance();
        CAppChatGameServices::Set(nullptr);
        LoginExchangeFixture::TearDown();
    }

    // A registered player character.
    CAppUserActor* Player(std::uint32_t uiID, std::uint32_t uiSecondID, const char* pcName)
    {
        auto spPlayer = std::make_unique<CAppUserActor>(uiID);
        spPlayer->SetNode(new NiNode);
        spPlayer->SetSecondID(uiSecondID);
        spPlayer->SetName(pcName);
        // Taken before the move, which leaves spPlayer empty.
        CAppUserActor* pkPlayer = spPlayer.get();
        Keep(std::move(spPlayer));
        return pkPlayer;
    }
    CAppNPCActor* Npc(std::uint32_t uiID)
    {
        auto spNpc = std::make_unique<CAppNPCActor>(uiID, 1);
        spNpc->SetNode(new NiNode);
        CAppNPCActor* pkNpc = spNpc.get();
        Keep(std::move(spNpc));
        return pkNpc;
    }
    void Keep(std::unique_ptr<CAppObjectBase> spObject)
    {
        CAppObjectRegistry::GetInstance()->Register(spObject->GetObjectID(), spObject.get());
        m_kObjects.push_back(std::move(spObject));
    }
    // Removes the object from the registry only. It stays alive in m_kObjects until TearDown, so a
    // test can make an ID unknown and still use its pointer.
    void Forget(std::uint32_t uiID) { CAppObjectRegistry::GetInstance()->Unregister(uiID); }
    static void Target(const CAppObjectBase& kObject)
    {
        CAppTargetInfoSystem::GetInstance()->ApplyTarget(kObject.GetObjectID(), 1);
    }

    template <class T> static bool Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        // The command is executed even when it refuses its argument; the return value reports only
        // whether the argument was accepted.
        const bool bAccepted = kCommand.SetArgument(pcArgument);
        kCommand.Execute();
        return bAccepted;
    }
    // Nothing else went out: the next message the server reads is the probe's.
    void ExpectNothingBefore()
    {
        // Sends a message with a known form as a probe. Had the tested command sent anything, the
        // server would read that first and the expectation would fail.
        Run<CmdCancelLobby>();
        Expect(SERVER, 3, 25, {0});
    }
    // The messages shown since the last call.
    nettest::CallLog TakeMessages()
    {
        nettest::CallLog kShown;
        // The swap hands the entries over and leaves m_kLog empty but in place, so recording goes
        // on.
        kShown.swap(m_kLog);
        return kShown;
    }

    // Must stay declared before m_kMessages, which is built from it.
    nettest::CallLog m_kLog;
    nettest::RecordingGameMessages m_kMessages{m_kLog};
    CAppUserActor* m_pkAvatar = nullptr;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};
