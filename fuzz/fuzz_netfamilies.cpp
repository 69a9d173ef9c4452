// Fuzzes the handlers of the world's message families through the network manager's handler table, then uses
// what they stored: the main-actor HUD's map, placement and avatar, the login flow's state, the chat lines, the
// objects the position family's commands built and the fleet, dock and removed parts of the ship family.
//
// Input: byte 0 chooses the family (17 download, 5 position, 9 chat, 14 ship, any other value: a family without
// handlers; bit 7 sets the download's, the chat's and the ship's suspension flags), byte 1 the subtype; the rest is
// the payload. Ship inputs run in the world type of the subtype's low two bits (land, port, sea, dock), with the
// dock's slot 0 current, so the dock and port branches run too.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppChattingSystem.h"
#include "CAppDockWindows.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppGlobalLock.h"
#include "CAppLoginSystem.h"
#include "CAppMainActorHud.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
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

struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppNetMessageBox::Set(&m_kBoxes);
        m_pkNetwork = CAppNetworkManager::Create();
    }
    ~Harness()
    {
        CAppMainActorHud::Reset();
        CAppChattingSystem::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        CAppDockSystem::DestroyInstance();
        CAppDockShipInfo::DestroyInstance();
        CAppPortShipDisplay::DestroyInstance();
        CAppStageManager::DestroyInstance();
        {
            CAppGlobalLockGuard kLock;
            CAppObjectCommandQueue::DestroyInstance();
        }
        CAppActorManager::DestroyInstance();
        CAppActorPool::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppLoginSystem::DestroyInstance();
        CAppNetworkManager::Destroy();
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
    const std::int32_t iFamily = ucFamily == 17 || ucFamily == 5 || ucFamily == 9 || ucFamily == 14 ? ucFamily : 7;
    CAppDownMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    CAppChatMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    CAppShipMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    if (iFamily == 14)
    {
        static const std::int32_t s_aiWorlds[4] = {eWorldLand, eWorldPort, eWorldSea, eWorldDock};
        CAppStageManager::GetInstance()->SetWorldType(s_aiWorlds[pucData[1] & 3]);
        CAppDockSystem::GetInstance()->SetCurrentSlot(0);
        // A ship with parts in slot 0, so the parts messages find the removed-parts map filled.
        CAppShipData* pkShip = CAppShipStatusWindow::GetInstance()->GetOrCreateShip(0);
        pkShip->SetPartItem(0, 1);
        pkShip->SetPartKey(0, 500);
        CAppShipStatusWindow::GetInstance()->SelectShip(0);
        if (CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get())
            pkShips->SendShipTuning(CAppShipMsgProtocolManager::TuningRecord());
    }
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
    // The fleet the ship family filled.
    if (CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer())
    {
        for (std::int32_t i = 0; i < CAppShipStatusWindow::SLOT_COUNT; ++i)
            if (const CAppShipData* pkShip = pkFleet->GetShip(i))
                stSum += std::strlen(pkShip->GetName()) + pkShip->GetPartItem(0) +
                         static_cast<std::size_t>(pkShip->GetCurDurability()) + pkShip->GetCrewID();
        stSum += pkFleet->GetFittedSerials().size() + static_cast<std::size_t>(pkFleet->GetCrewCondition());
        CAppShipStatusWindow::DestroyInstance();
    }
    if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer())
        stSum += static_cast<std::size_t>(pkInfo->GetShownSlot() + pkInfo->GetRefreshes());
    // The next input starts without an avatar.
    CAppMainActorHud::Reset();
    CAppLoginSystem::GetInstance()->SetState(0);
    g_stSink = g_stSink + stSum + s_kHarness.m_kBoxes.m_stBytes;
    return 0;
}
