/*
 * Drives the exchange with the world server around character selection, and the way back to it
 * from the world. The request methods pack fixed-layout records and send them; the static handlers
 * read a leading result code and pass the outcome to the login system, the game services or a
 * message box. The character list is checked as a whole before it replaces the old one. Returning
 * to the lobby is a chain: ReserveLobby is answered, the handler sends StartLobby, and the answer
 * to that moves the stage from idle to exit with a stage change waiting there.
 */
#include "CAppLobbyMsgProtocolManager.h"

#include <cstring>
#include <string>

#include "AppLog.inl"
#include "AppTextUtil.h"
#include "CAppExitState.h"
#include "CAppLobbyCharacter.h"
#include "CAppLoginSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetGameServices.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CmdChangeStage.h"
#include "NiRefString.h"
#include "windows.h"

namespace
{
constexpr std::int32_t LOBBY_STAGE_STATE = 8; // the login stage's log-out loading state

// The handlers are static and have no object of their own, so a handler that must send looks the
// registered manager up here. The result is null while there is no network manager.
CAppLobbyMsgProtocolManager* Lobby()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppLobbyMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppLobbyMsgProtocolManager::FAMILY))
                     : nullptr;
}

} // namespace

// An answer carries the id of its request plus one: list request 11 is answered by 12, character
// creation 13 by 14. Id 3 has no request here and is accepted without effect.
const CAppMsgHandlerEntry CAppLobbyMsgProtocolManager::ms_akHandlers[] = {
    {2, &RecvEnterWorldResult},       {12, &RecvRegisterdChar},
    {18, &RecvSelectCharacterResult}, {14, &RecvCreateCharacterResult},
    {16, &RecvDeleteCharacterResult}, {20, &RecvWorldLoadedResult},
    {22, &RecvReserveLobbyResult},    {24, &RecvLobbyStart},
    {26, &RecvCancelLobbyResult},     {3, &RecvIgnored},
};

CAppLobbyMsgProtocolManager::CAppLobbyMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

void CAppLobbyMsgProtocolManager::WriteName(std::uint8_t* pucField, const char* pcName)
{
    // Clearing the whole field first supplies both the terminator and the padding, and it makes a
    // null name an all-zero field.
    std::memset(pucField, 0, NAME_FIELD_SIZE);
    if (!pcName)
        return;
    const WCHAR* pwcName = ConvertToWide(pcName, true);
    // With 27 units the index stops at 25, so at most 26 units fill bytes 0 to 51 and bytes 52 and
    // 53 stay zero as the terminator.
    for (std::uint32_t i = 0; i + 1 < NAME_UNITS && pwcName[i] != 0; ++i)
    {
        // The low byte goes first whatever the byte order of the machine: U+AC00 is stored as 00
        // AC.
        pucField[2 * i] = static_cast<std::uint8_t>(pwcName[i]);
        pucField[2 * i + 1] = static_cast<std::uint8_t>(pwcName[i] >> 8);
    }
}

bool CAppLobbyMsgProtocolManager::EnterWorldServer(std::uint32_t uiLoginKey, std::uint32_t uiEntryKey)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiLoginKey);
    kRecord.U32(4, uiEntryKey);
    return SendMsg(1, kRecord.Data(), kRecord.Size());
}

bool CAppLobbyMsgProtocolManager::RequestCharacterList()
{
    // The request has no fields; the one-byte record is sent with nothing written to it.
    CAppMsgWriter<1> kRecord;
    return SendMsg(11, kRecord.Data(), kRecord.Size());
}

bool CAppLobbyMsgProtocolManager::CreateCharacter(const char* pcName, std::uint8_t ucSlot,
                                                  const CAppCharacterCreation& kCreation)
{
    // Layout of the 72 bytes: slot at 0, name at 1 to 54, look at 56 to 59, sex at 64 and class at
    // 68. Byte 55 and bytes 60 to 63 are gaps that this method does not write.
    CAppMsgWriter<72> kRecord;
    std::uint8_t aucName[NAME_FIELD_SIZE];
    WriteName(aucName, pcName);
    kRecord.U8(0, ucSlot);
    kRecord.Put(1, aucName, NAME_FIELD_SIZE);
    // The four look bytes are listed one by one, so the wire order does not depend on the member
    // order of CAppCharacterCreation.
    const std::uint8_t aucLook[4] = {kCreation.m_ucEyeColor, kCreation.m_ucHair, kCreation.m_ucHairColor,
                                     kCreation.m_ucFace};
    kRecord.Put(56, aucLook, 4);
    kRecord.U32(64, kCreation.m_uiSex);
    kRecord.U32(68, kCreation.m_uiClassValue);
    return SendMsg(13, kRecord.Data(), kRecord.Size());
}

bool CAppLobbyMsgProtocolManager::DeleteCharacter(std::uint32_t uiCharacterID, const char* pcName)
{
    // 58 bytes: the id at 0 to 3, then the 54-byte name field.
    CAppMsgWriter<4 + NAME_FIELD_SIZE> kRecord;
    std::uint8_t aucName[NAME_FIELD_SIZE];
    WriteName(aucName, pcName);
    kRecord.U32(0, uiCharacterID);
    kRecord.Put(4, aucName, NAME_FIELD_SIZE);
    return SendMsg(15, kRecord.Data(), kRecord.Size());
}

bool CAppLobbyMsgProtocolManager::SelectCharacter(std::uint32_t uiCharacterID, const char* pcName)
{
    // The record is laid out as in DeleteCharacter; only the message id tells the two requests
    // apart, 17 here and 15 there.
    CAppMsgWriter<4 + NAME_FIELD_SIZE> kRecord;
    std::uint8_t aucName[NAME_FIELD_SIZE];
    WriteName(aucName, pcName);
    kRecord.U32(0, uiCharacterID);
    kRecord.Put(4, aucName, NAME_FIELD_SIZE);
    return SendMsg(17, kRecord.Data(), kRecord.Size());
}

bool CAppLobbyMsgProtocolManager::NotifyWorldLoaded()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(19, kRecord.Data(), kRecord.Size());
}

// First step of the return to the lobby. RecvReserveLobbyResult sends the second step itself when
// the answer is 0, so a caller need not call StartLobby afterwards.
bool CAppLobbyMsgProtocolManager::ReserveLobby()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(21, kRecord.Data(), kRecord.Size());
}

bool CAppLobbyMsgProtocolManager::StartLobby()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(23, kRecord.Data(), kRecord.Size());
}

bool CAppLobbyMsgProtocolManager::CancelLobby()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(25, kRecord.Data(), kRecord.Size());
}

bool CAppLobbyMsgProtocolManager::RecvEnterWorldResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    if (uiResult == 0)
    {
        pkLogin->OnLobbyEntered();
    }
    else if (uiResult == 19)
    {
        // Result 19 puts the login flow back to state 0 before its box appears, while the other
        // failures only close the open box and show a general one.
        pkLogin->SetState(0);
        ShowNetBox("FAILURE", "NO_FINISH_WORK_SAME_ACCOUNT_EXIT");
    }
    else
    {
        pkLogin->CloseMessageBox();
        ShowNetBox("FAILURE", "SERVER_FAIL_RECV");
    }
    return true;
}

bool CAppLobbyMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

bool CAppLobbyMsgProtocolManager::RecvRegisterdChar(const char* pMsg, std::uint32_t uiLength)
{
    // The work runs in a lambda, whose return statements leave only the lambda. The outcome
    // therefore travels through this captured flag, which stays false on each early return.
    bool bResult = false;
    AppGuardedCall("CAppLobbyMsgProtocolManager::RecvRegisterdChar()",
                   "Project/ClientMain/Network/AppLobbyMsgProtocolManager", __LINE__,
                   [&]
                   {
                       WriteLogLiteral("_registered_char_result_G_to_U");
                       CAppMsgReader kReader(pMsg, uiLength);
                       std::uint32_t uiResult = 0;
                       if (!kReader.U32(uiResult))
                       {
                           CAppLoginSystem::GetInstance()->RefuseList();
                           return;
                       }
                       // A refusal from the server ends with the closed-connection box and leaves
                       // the existing list alone, unlike a message that is cut short, which goes
                       // to RefuseList.
                       if (uiResult != 0)
                       {
                           WriteLogLiteral("로비입장에 실패");
                           ShowClosedFromServerBox();
                           return;
                       }
                       std::uint32_t uiLastUsedID = 0;
                       std::uint8_t ucCount = 0;
                       // Every record must be there before the list is touched; a short list is refused with a
                       // box that returns to the login screen.
                       const char* pcRecords = nullptr;
                       // The count is one byte, so the largest span asked for is 255 * 339 = 86445
                       // bytes and the product cannot overflow. The pointer stays null if the last
                       // used id, the count or part of the records is missing.
                       if (kReader.U32(uiLastUsedID) && kReader.U8(ucCount))
                           pcRecords = kReader.Span(static_cast<std::uint32_t>(ucCount) * CHARACTER_RECORD_SIZE);
                       if (!pcRecords)
                       {
                           CAppLoginSystem::GetInstance()->RefuseList();
                           return;
                       }

                       CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
                       // The old characters must go before the loop adds the new ones, or both
                       // lists would be mixed.
                       pkLogin->Reset();
                       WriteLogLiteral("_GetLoginSystem()->Reset()");
                       for (std::uint32_t i = 0; i < ucCount; ++i)
                       {
                           CAppLobbyCharacter kRecord;
                           // Records lie back to back without a separator, so record 2 starts 678
                           // bytes into the span.
                           kRecord.Read(pcRecords + i * CHARACTER_RECORD_SIZE);
                           pkLogin->AddCharacter(kRecord);
                           WriteLogLiteral("_GetLoginSystem()->Reset() ++ ");
                           // The last used character becomes the current one only if its record
                           // names a real slot; 255 means it has none. Without a match no
                           // selection is made here.
                           if (kRecord.m_ucSlot != NO_SLOT && kRecord.m_uiID == uiLastUsedID)
                           {
                               pkLogin->SetCurSelecetCharacter(kRecord.m_ucSlot);
                               WriteLogLiteral("_GetLoginSystem()->SetCurSelecetCharacter() ++ ");
                           }
                       }
                       // Called after the loop so that the login system sees the complete list and
                       // the selection.
                       pkLogin->RecvRegisterdChar();
                       WriteLogLiteral("_GetLoginSystem()->RecvRegisterdChar() ");
                       bResult = true;
                   });
    return bResult;
}

bool CAppLobbyMsgProtocolManager::RecvCreateCharacterResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    if (uiResult == 0)
    {
        // A successful answer carries the record of the new character in the same 339-byte format
        // as the list. If it is incomplete, nothing is added and the game services are not told.
        const char* pcRecord = kReader.Span(CHARACTER_RECORD_SIZE);
        if (!pcRecord)
            return false;
        CAppLobbyCharacter kRecord;
        kRecord.Read(pcRecord);
        CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
        pkLogin->AddCharacter(kRecord);
        // The new character becomes the current selection.
        pkLogin->SetCurSelecetCharacter(kRecord.m_ucSlot);
    }
    // Runs for success and failure alike. On success the character has already been added and
    // selected by the time the services hear of it.
    CAppNetGameServices::Get()->OnCreateCharacterResult(uiResult);
    return true;
}

bool CAppLobbyMsgProtocolManager::RecvDeleteCharacterResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    if (uiResult == 0)
    {
        std::uint32_t uiID = 0;
        if (!kReader.U32(uiID))
            return false;
        // The id comes from the answer, so the character removed is the one the server names and
        // no pending request has to be remembered.
        CAppLoginSystem::GetInstance()->RemoveCharacter(uiID);
    }
    else if (uiResult == 18)
    {
        // Result 18 has a message of its own; other nonzero results leave the list as it is and
        // show nothing.
        ShowNetBox(" ", "GUIDMASTERPC_DELET_MSG1");
    }
    return true;
}

bool CAppLobbyMsgProtocolManager::RecvSelectCharacterResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    if (uiResult == 0)
    {
        OutputDebugStringA(Utf8ToSystemText("케릭터 선택 성공\n").c_str());
        pkLogin->OnCharacterSelected();
        return true;
    }
    OutputDebugStringA(Utf8ToSystemText("케릭터 선택 실패\n").c_str());
    // The box left open during the request is closed first, so that it does not stay beside the
    // failure box.
    pkLogin->CloseMessageBox();
    CAppStringTable* pkTable = CAppStringTable::Get();
    // The title is kept in its own string because the table is called again for the formatted text
    // before both are shown.
    const std::string kTitle(pkTable->GetString(" "));
    CAppNetMessageBox::Get()->Show(kTitle.c_str(), pkTable->FormatString("FAILED_SELECTCHAR", uiResult), 0, false,
                                   "CID_EXITCLIENT", false);
    return true;
}

bool CAppLobbyMsgProtocolManager::RecvWorldLoadedResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    if (uiResult != 0)
    {
        ShowClosedFromServerBox();
        return false;
    }
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // The argument is true only when a stage manager exists and its entry mode is 0; a missing
    // manager counts as false.
    CAppNetGameServices::Get()->OnWorldLoaded(pkStages && pkStages->GetEntryMode() == 0);
    return true;
}

bool CAppLobbyMsgProtocolManager::RecvReserveLobbyResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    if (uiResult == 0)
    {
        // Second step of the return: a granted reservation is followed at once by the start
        // request. Any other result ends the chain here.
        if (CAppLobbyMsgProtocolManager* pkLobby = Lobby())
            pkLobby->StartLobby();
    }
    return true;
}

bool CAppLobbyMsgProtocolManager::RecvLobbyStart(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    // A refused start is a valid answer, so it counts as handled and the character stays in the
    // world.
    if (uiResult != 0)
        return true;

    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Each pointer is checked before the next is fetched, so a missing manager, stage or state
    // ends in the same refusal below.
    CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    CAppStageStateBase* pkCurState = pkStage ? pkStage->GetCurrentState() : nullptr;
    // The stage may be sent to its exit state only from idle. In another state a change of state
    // could already be under way, and this one would interfere with it.
    if (!pkCurState || pkCurState->GetStateID() != CAppStageBase::eIdle)
    {
        CAppNetMessageBox::Get()->ShowSystem(
            "ERROR", "CAppLobbyMsgProtocolManager::RecvLobbyStart() => pkCurState->GetStateID() != "
                     "CAppStageBase::eIdle");
        return false;
    }
    // The target state is set before the change is requested, so the change has a valid
    // destination.
    pkCurState->SetNextStateID(CAppStageBase::eExit);
    pkCurState->SetUpdateState(eChangeState);
    if (!CAppNetGameServices::Get()->IsCurrentMapKnown())
        return false;
    // The cast gives null when the state found is not a CAppExitState, and then there is nowhere
    // to leave the stage command.
    CAppExitState* pkExit = NiCastTo<CAppExitState>(pkStage->FindState(CAppStageBase::eExit));
    if (!pkExit)
        return false;
    // Created only once the exit state is known, so the earlier returns leave no command behind.
    CmdChangeStage* pkCommand = new CmdChangeStage;
    pkCommand->SetTarget(eStageLogin, LOBBY_STAGE_STATE, NiRefString("map_barrack"));
    // The command is not run here. It waits in the exit state, which the change requested above
    // leads to.
    pkExit->SetPendingCommand(pkCommand);
    // The character leaves the world: the main actor is released (its buffs stay until the login stage clears
    // them), and the HUD's target display is cleared.
    CAppMainActorHud::ReleaseMainActor();
    CAppNetGameServices::Get()->ClearHudTarget();
    return true;
}

// The answer is accepted without reading its result.
bool CAppLobbyMsgProtocolManager::RecvCancelLobbyResult(const char*, std::uint32_t)
{
    return true;
}
