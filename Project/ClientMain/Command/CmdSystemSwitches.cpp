/*
 * Runs the system commands in two steps: SetArgument turns the text into members, and Execute
 * later looks up the manager or command target it needs and acts on it. Commands without an
 * override of SetArgument work from the current scene, stage, registry or talk state alone. A
 * manager that does not exist turns the command into a no-op, and Execute returns 0 either way, so
 * the result tells a caller nothing. Both requests to the server go through one shared lookup of
 * the position protocol.
 */
#include "CmdSystemSwitches.h"

#include "AppLog.h"
#include "AppMathUtil.h"
#include "CAppBoundObject.h"
#include "CAppCallbackActor.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTokenizer.h"
#include "CrashReport.h"
#include "MapCommandTarget.h"
#include "NiNode.h"
#include "QuestCommandTarget.h"
#include "ShellCommandTarget.h"

#include <cstdio>
#include <stdexcept>

namespace
{
// Null without a network manager; a null from GetProtocolManager passes through the cast
// unchanged, so callers test just this result. The static_cast checks nothing at run time and
// relies on FAMILY belonging to this manager class.
CAppPosMsgProtocolManager* SwitchPositionProtocol()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppPosMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppPosMsgProtocolManager::FAMILY))
                     : nullptr;
}

// Written by the handler in CmdTestCrash::Execute and read by GetLastFaultCode; it keeps its value
// until the next test crash.
std::uint32_t s_uiLastTestFault = 0;
} // namespace

bool CmdTextureSetting::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // Parsed into a local so that m_iValue changes only on success: after "2", a text such as
    // "abc" still returns true and leaves 2 in place.
    std::int32_t iValue = 0;
    if (NiRefString(pcArgument).ToInt(iValue))
        m_iValue = iValue;
    return true;
}

std::int32_t CmdChangeTexturePath::Execute()
{
    if (ShellCommandTarget* pkShell = ShellCommandTarget::Get())
        pkShell->SetTextureQuality(m_iValue);
    return 0;
}

std::int32_t CmdChangeTextureMipmap::Execute()
{
    if (ShellCommandTarget* pkShell = ShellCommandTarget::Get())
        pkShell->SetTextureMipmap(m_iValue);
    return 0;
}

bool CmdToggleNodeByName::SetArgument(const char* pcArgument)
{
    CAppTokenizer kTokens(pcArgument ? pcArgument : "");
    // Only the text before the first comma counts: "Tree01,x" stores "Tree01". A refused argument
    // leaves the earlier name in place.
    const NiRefString kName = kTokens.NextToken(",");
    if (kName.IsEmpty())
        return false;
    m_kName = kName;
    return true;
}

std::int32_t CmdToggleNodeByName::Execute()
{
    const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    NiNode* pkRoot = pkScene ? pkScene->GetSceneRoot() : nullptr;
    if (!pkRoot || m_kName.IsEmpty())
        return 0;
    // The cast yields null for an object of that name that is not an NiNode, such as a geometry
    // leaf, and the command then changes nothing.
    NiNode* pkNode = NiCastTo<NiNode>(pkRoot->FindObjectNamed(m_kName.GetText()));
    if (!pkNode)
        return 0;
    pkNode->SetAppCulled(!pkNode->GetAppCulled());
    pkNode->Update(0.0f, true);
    return 0;
}

std::int32_t CmdToggleBound::Execute()
{
    constexpr float TEST_BOX_SIZE = 5.0f;
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkRegistry)
        return 0;
    pkRegistry->ForEach(
        [](CAppObjectBase* pkObject)
        {
            // Each object's own flag is inverted, so a mix of shown and hidden bounds stays a mix,
            // only swapped.
            if (CAppBoundObject* pkBound = pkObject ? pkObject->GetBoundObject() : nullptr)
                pkBound->SetVisible(!pkBound->IsVisible());
            if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
            {
                AttachTestBox(pkActor->GetAttachNode(4), TEST_BOX_SIZE);
                AttachTestBox(pkActor->GetAttachNode(0), TEST_BOX_SIZE);
            }
            // False keeps the walk going to the next object.
            return false;
        });
    return 0;
}

std::int32_t CmdToggleDrawUI::Execute()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Any non-zero flag becomes 0, and 0 becomes 1.
    if (CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr)
        pkStage->SetUIRender(pkStage->GetUIRender() ? 0 : 1);
    return 0;
}

bool CmdUsePortal::SetArgument(const char* pcArgument)
{
    CAppTokenizer kTokens(pcArgument ? pcArgument : "");
    // All three fields are parsed before one is stored, so "7,300" changes no member.
    std::int32_t aiValues[3] = {};
    for (std::int32_t& iValue : aiValues)
    {
        const NiRefString kField = kTokens.NextToken(",");
        if (kField.IsEmpty() || !kField.ToInt(iValue))
            return false;
    }
    m_iFirst = aiValues[0];
    // The narrowing keeps the low bits only: a second field of 70000 is stored as 4464, and a
    // third field of 257 as 1.
    m_usSecond = static_cast<std::uint16_t>(aiValues[1]);
    m_ucThird = static_cast<std::uint8_t>(aiValues[2]);
    return true;
}

std::int32_t CmdUsePortal::Execute()
{
    if (CAppPosMsgProtocolManager* pkPosition = SwitchPositionProtocol())
        pkPosition->SendUsePortal(m_iFirst, m_usSecond, m_ucThird);
    return 0;
}

std::int32_t CmdSendSavePoint::Execute()
{
    QuestCommandTarget* pkQuest = QuestCommandTarget::Get();
    CmdTalkNPC kNpc;
    // The talking NPC supplies both ids, so without one nothing is sent. A missing map target does
    // not stop the request, which then goes out with an empty area text.
    if (!pkQuest || !pkQuest->GetTalkNPC(kNpc))
        return 0;
    MapCommandTarget* pkMap = MapCommandTarget::Get();
    if (CAppPosMsgProtocolManager* pkPosition = SwitchPositionProtocol())
        pkPosition->SendSavePoint(kNpc.m_iSecondID, kNpc.m_iObjectID, pkMap ? pkMap->GetAreaText() : "");
    return 0;
}

std::int32_t CmdSendUseSavePoint::Execute()
{
    return 0;
}

std::int32_t CmdTestCrash::Execute()
{
    // On Windows with MSVC a C++ throw is raised as a structured exception, which is why the
    // handler gets exception pointers and a code instead of the runtime_error object.
    CrashGuarded([] { throw std::runtime_error("developer crash test"); },
                 [](PEXCEPTION_POINTERS pkPointers) -> LONG
                 {
                     s_uiLastTestFault =
                         pkPointers && pkPointers->ExceptionRecord ? pkPointers->ExceptionRecord->ExceptionCode : 0;
                     char acLine[96];
                     std::snprintf(acLine, sizeof(acLine), "crash test: exception 0x%08X caught by the crash guard",
                                   static_cast<unsigned>(s_uiLastTestFault));
                     WriteLog(acLine);
                     // Marks the exception as handled, so the search for handlers ends here, the
                     // stack unwinds to the guard and Execute returns normally.
                     return EXCEPTION_EXECUTE_HANDLER;
                 });
    return 0;
}

std::uint32_t CmdTestCrash::GetLastFaultCode()
{
    return s_uiLastTestFault;
}
