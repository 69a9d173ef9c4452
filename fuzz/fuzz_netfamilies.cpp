// Fuzzes the handlers of the world's message families through the network manager's handler table, then uses
// what they stored: the main-actor HUD's map, placement and avatar, the login flow's state, the chat lines and
// the objects the position family's commands built, the records the act family's commands were given.
//
// Input: byte 0 chooses the family (17 download, 5 position, 6 act, 9 chat, any other value: a family without
// handlers;
// bit 7 sets the download's and the chat's suspension flags), byte 1 the subtype; the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActorPool.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppChattingSystem.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppGlobalLock.h"
#include "CAppLoginSystem.h"
#include "CAppMainActorHud.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"

namespace
{
// Counts the boxes instead of showing them.
class CountingBoxes : public CAppNetMessageBox
{
public:
    std::int32_t Show(const char* pcTitle, const char* pcText, std::int32_t, bool, const char*, bool) override
    {
        m_stBytes += std::strlen(pcTitle) + std::strlen(pcText);
        return 1;
    }
    void Close(std::int32_t) override {}
    void ShowSystem(const char* pcCaption, const char* pcText) override
    {
        m_stBytes += std::strlen(pcCaption) + std::strlen(pcText);
    }
    std::size_t m_stBytes = 0;
};

std::size_t g_stActBytes = 0;

// Stands in for the act family's result commands: reads every byte of the record it was given when it runs.
class CmdFuzzActRecord : public CAppCommandBase
{
    AppDeclareCommand(CmdFuzzActRecord, CAppCommandBase)

        public : bool SetRecord(const void* pvData, std::uint32_t uiSize) override
    {
        m_kRecord.assign(static_cast<const std::uint8_t*>(pvData), static_cast<const std::uint8_t*>(pvData) + uiSize);
        return true;
    }
    std::int32_t Execute() override
    {
        for (std::uint8_t ucByte : m_kRecord)
            g_stActBytes += ucByte;
        return 0;
    }

private:
    std::vector<std::uint8_t> m_kRecord;
};

struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppNetMessageBox::Set(&m_kBoxes);
        m_pkNetwork = CAppNetworkManager::Create();
        CAppCommandManager* pkCommands = CAppCommandManager::Create();
        for (const char* pcName :
             {CAppActMsgProtocolManager::CASTING_RESULT, CAppActMsgProtocolManager::CASTING_CANCEL,
              CAppActMsgProtocolManager::ACT_SUCCESS, CAppActMsgProtocolManager::ITEM_SUCCESS,
              CAppActMsgProtocolManager::ACT_MISS, CAppActMsgProtocolManager::CASTING_TIME,
              CAppActMsgProtocolManager::DIE, CAppActMsgProtocolManager::PUSH_AFTER_DAMAGE,
              CAppActMsgProtocolManager::DASH_ATTACK})
            pkCommands->Register(pcName, new CmdFuzzActRecord);
    }
    ~Harness()
    {
        CAppMainActorHud::Reset();
        CAppChattingSystem::DestroyInstance();
        {
            CAppGlobalLockGuard kLock;
            CAppObjectCommandQueue::DestroyInstance();
        }
        CAppActorManager::DestroyInstance();
        CAppActorPool::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppLoginSystem::DestroyInstance();
        CAppNetworkManager::Destroy();
        CAppCommandManager::DestroyInstance();
        CAppNetMessageBox::Set(nullptr);
    }
    CountingBoxes m_kBoxes;
    CAppNetworkManager* m_pkNetwork = nullptr;
};

volatile std::size_t g_stSink = 0;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    static Harness s_kHarness;
    if (stSize < 2)
        return 0;
    const std::uint8_t ucFamily = pucData[0] & 0x7F;
    const std::int32_t iFamily = ucFamily == 17 || ucFamily == 5 || ucFamily == 6 || ucFamily == 9 ? ucFamily : 7;
    CAppDownMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    CAppChatMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    const bool bTaken = s_kHarness.m_pkNetwork->DispatchMessage(
        0, 0, iFamily, pucData[1], reinterpret_cast<const char*>(pucData + 2), static_cast<std::uint32_t>(stSize - 2));

    // Use everything the handler may have stored.
    std::size_t stSum = bTaken ? 1 : 0;
    stSum += std::strlen(CAppMainActorHud::GetMapName()) + CAppMainActorHud::GetAvatarID();
    const NiVector3& kSaved = CAppMainActorHud::GetSavedPosition();
    stSum +=
        static_cast<std::size_t>(kSaved.x != kSaved.x) + static_cast<std::size_t>(CAppMainActorHud::GetSavedHeading());
    if (CAppObjectBase* pkAvatar = GetAvatar())
    {
        if (NiNode* pkNode = pkAvatar->GetNode())
            stSum += static_cast<std::size_t>(pkNode->GetTranslate().z != 0.0f);
        stSum += CAppObjectRegistry::GetInstance()->GetObject(pkAvatar->GetObjectID()) == pkAvatar ? 1 : 0;
    }
    stSum += static_cast<std::size_t>(CAppLoginSystem::GetInstance()->GetState());
    // Run the object commands the position family posted, then use the objects they built.
    {
        CAppGlobalLockGuard kLock;
        while (CAppObjectCommandQueue::GetInstance()->RunOneLow())
        {
        }
    }
    CAppObjectRegistry::GetInstance()->ForEach(
        [&](CAppObjectBase* pkObject)
        {
            if (NiNode* pkNode = pkObject->GetNode())
                stSum += static_cast<std::size_t>(pkNode->GetTranslate().x != 0.0f);
            return false;
        });
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
    {
        for (const CAppChatLineInfo& kLine : pkChat->GetLines())
            stSum += std::strlen(kLine.m_acName) + std::strlen(kLine.m_acText) + kLine.m_uiSenderID;
        CAppChattingSystem::DestroyInstance();
    }
    // The next input starts without an avatar.
    CAppMainActorHud::Reset();
    CAppLoginSystem::GetInstance()->SetState(0);
    g_stSink = g_stSink + stSum + s_kHarness.m_kBoxes.m_stBytes + g_stActBytes;
    return 0;
}
