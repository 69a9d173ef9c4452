// Fuzzes the login and lobby handlers through the network manager's handler table, then uses what they stored:
// the world list, the world server, the character slots and their names, the lobby's stage change.
//
// Input: byte 0 chooses the family (even: 2, login; odd: 3, lobby), byte 1 the subtype; the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "CAppExitState.h"
#include "CAppLoginSystem.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppServerEntry.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CmdChangeStage.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
// Counts the boxes instead of showing them.
class CountingBoxes : public CAppNetMessageBox
{
public:
    // Running strlen over both texts reads them up to their terminators, so a text a handler left
    // unterminated is noticed here. The running count is the return value: the first box gets 1,
    // the second 2.
    std::int32_t Show(const char* pcTitle, const char* pcText, std::int32_t, bool, const char*, bool) override
    {
        m_stBytes += std::strlen(pcTitle) + std::strlen(pcText);
        return ++m_iCount;
    }
    void Close(std::int32_t) override {}
    void ShowSystem(const char* pcCaption, const char* pcText) override
    {
        m_stBytes += std::strlen(pcCaption) + std::strlen(pcText);
    }
    std::int32_t m_iCount = 0;
    std::size_t m_stBytes = 0;
};

struct Harness
{
    Harness()
    {
        // The library is registered before the engine starts, and both come before any other
        // object is made. The box counter is set before the network manager exists, and its
        // address stays valid because the harness is a function-local static.
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppNetMessageBox::Set(&m_kBoxes);
        m_pkNetwork = CAppNetworkManager::Create();
        CAppStageManager* pkStages = CAppStageManager::GetInstance();
        CAppStageBase* pkStage = new CAppStageBase;
        for (std::int32_t iID : {std::int32_t(CAppStageBase::eLoading), std::int32_t(CAppStageBase::eIdle)})
        {
            CAppStageStateBase* pkState = new CAppStageStateBase;
            pkState->SetStateID(iID);
            pkStage->AddState(pkState);
        }
        // The exit state has its own class because the end of each run casts the state found under
        // this id to CAppExitState without a check.
        CAppExitState* pkExit = new CAppExitState;
        pkExit->SetStateID(CAppStageBase::eExit);
        pkStage->AddState(pkExit);
        pkStages->SetStage(pkStage);
    }
    CountingBoxes m_kBoxes;
    CAppNetworkManager* m_pkNetwork = nullptr;
};

volatile std::size_t g_stSink = 0;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    // Built on the first input and kept for the later ones, so the stage, the network manager and
    // the box totals carry over between inputs.
    static Harness s_kHarness;
    if (stSize < 2)
        return 0;
    // Bit 1 picks the stage state apart from the family in bit 0: a first byte of 2 gives login in
    // the idle state, 1 gives lobby in the loading state.
    CAppStageManager::GetInstance()->ChangeState(pucData[0] & 2 ? CAppStageBase::eIdle : CAppStageBase::eLoading);

    const std::int32_t iFamily = (pucData[0] & 1) ? 3 : 2;
    // The two leading bytes are not part of the payload, so a two-byte input dispatches with
    // length 0.
    const bool bTaken = s_kHarness.m_pkNetwork->DispatchMessage(
        0, 0, iFamily, pucData[1], reinterpret_cast<const char*>(pucData + 2), static_cast<std::uint32_t>(stSize - 2));

    // Use everything the handler may have stored.
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    std::size_t stSum = bTaken ? 1 : 0;
    for (std::uint32_t i = 0; i < pkLogin->GetServerListSize(); ++i)
    {
        const CAppServerEntry* pkEntry = pkLogin->GetServerEntry(i);
        stSum += std::strlen(pkEntry->m_acName) + pkEntry->m_usWorldCount + pkEntry->m_ucOpen + pkEntry->m_uiLoad;
    }
    for (std::uint8_t ucSlot = 0; ucSlot < CAppLoginSystem::SLOT_COUNT; ++ucSlot)
    {
        stSum += pkLogin->GetCharacterName(ucSlot).size() + pkLogin->GetCharacterID(ucSlot);
        // A slot may have no record, hence the null test.
        if (const CAppLobbyCharacter* pkRecord = pkLogin->FindCharacterBySlot(ucSlot))
            stSum += std::strlen(pkRecord->m_acMapCode) + pkRecord->m_akEquip[17].m_usItemCode +
                     static_cast<std::size_t>(pkRecord->m_iAlignment & 0xFF);
    }
    stSum += pkLogin->GetWorldServerAddress() + pkLogin->GetWorldServerPort() + pkLogin->GetEntryKey();
    // Every group's worlds listed and one entered: the group counts of the answer are used.
    for (std::uint16_t i = 0; i < pkLogin->GetGroupCount(); ++i)
    {
        pkLogin->SetCurGroupIndex(i);
        pkLogin->EnterGroup();
        // The subtype byte serves again as the world index, so values from 0 to 255 are tried
        // whatever the group holds.
        pkLogin->SetCurWorldIndex(pucData[1]);
        pkLogin->SelectWorld();
    }
    // The remainder keeps the selection within 0 to 5; a subtype of 13 selects 1.
    pkLogin->SetCurSelecetCharacter(pucData[1] % 6);
    pkLogin->PlaceBarrackCharacters();
    pkLogin->UpdateBarrack(0.0f, 0.1f);
    pkLogin->SelectCharacter();
    if (CAppStageBase* pkStage = CAppStageManager::GetInstance()->GetCurrentStage())
    {
        auto* pkExit = static_cast<CAppExitState*>(pkStage->FindState(CAppStageBase::eExit));
        if (CmdChangeStage* pkCommand = NiCastTo<CmdChangeStage>(pkExit->GetPendingCommand()))
            stSum += std::strlen(pkCommand->GetArgument()) + pkCommand->GetStateID();
        // Cleared so that the next input does not read a command left by this one.
        pkExit->SetPendingCommand(nullptr);
    }
    // Without bit 2 the characters stay for the next input, so handlers also run over earlier
    // data.
    if (pucData[0] & 4)
        pkLogin->ClearCharacters();
    // The volatile sink keeps the compiler from dropping the reads summed above.
    g_stSink = g_stSink + stSum + s_kHarness.m_kBoxes.m_stBytes;
    return 0;
}
