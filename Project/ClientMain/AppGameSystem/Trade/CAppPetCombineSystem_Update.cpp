// CAppPetCombineSystem: an attempt from Execute to idle again (the progress frames, the request, the server's
// answers, the critical animations, the messages and the growing bars).
#include "CAppPetCombineSystem.h"

#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemServiceHost.h"
#include "CAppPetRecord.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"

namespace
{
// Text keys looked up through GetText in ShowTraitMessages; the index is the trait index, so the
// order must match m_adTarget and m_adShown.
const char* const s_apcResultTraitNames[CAppPetCombineSystem::TRAIT_COUNT] = {"PET_GRADE1", "PET_GRADE2", "PET_GRADE3"};

// Without a service host the message is dropped and the attempt carries on; the sound and action
// helpers below behave the same way.
void CombineMessage(const char* pcKey, const std::vector<std::string>& kArgs = {})
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->ShowMessage(pcKey, kArgs);
}

void CombineSound(const char* pcName)
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->PlaySound(pcName);
}

void CombineAction(std::int32_t iAction)
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->PlaySocialAction(iAction);
}
} // namespace

void CAppPetCombineSystem::LockInput(bool bLock)
{
    // Only the lock this window took is released.
    if (bLock == m_bInputLocked)
        return;
    // The flag is set before the host is asked, so it follows the last call even when there is no
    // host to pass the lock on to.
    m_bInputLocked = bLock;
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->SetInputLock(bLock);
}

// Only prepares the attempt: Update plays the frames, and StepCombine calls SendRequest once they
// are done. An empty pet slot is not refused here, because IsReady is not asked until SendRequest.
void CAppPetCombineSystem::Execute()
{
    if (m_ucBusy || m_iCombineState != eIdle)
        return;
    // The pet's state as it is now: it may have been sealed since it was placed.
    const CAppItemBase* pkPet = GetPetItem();
    if (pkPet && pkPet->GetPetRecord() && CAppPetRecord::Read(pkPet->GetPetRecord()).m_iCondition == 3)
    {
        CombineMessage("PET_COMBINEITEM_PETSEAL");
        return;
    }
    m_ucBusy = 1;
    LockInput(true);
    m_kFrame.EnableOk(false);
    m_iProgressState = eStepStart;
    m_iCombineState = eProgress;
    // Shown and target values start out equal, so a difference found by AnyTraitChanged or
    // ShowTraitMessages after the answer comes from that answer and not from a bar that had not
    // caught up.
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
        m_adShown[i] = m_adTarget[i];
}

// Every way out of an attempt goes through here. Execute needs both m_ucBusy at 0 and the state at
// eIdle, and both step states must rest at eStepDone or StepBars and StepProgress would go on
// running.
void CAppPetCombineSystem::EndAttempt()
{
    m_ucBusy = 0;
    LockInput(false);
    m_iCritical = eCriticalUnset;
    m_iCombineState = eIdle;
    m_iProgressState = eStepDone;
    m_iBarState = eStepDone;
    if (m_spCriticalLoop)
        m_spCriticalLoop->SetShow(false);
    if (m_spCriticalSuccess)
        m_spCriticalSuccess->SetShow(false);
}

void CAppPetCombineSystem::SendRequest()
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    // Readiness is tested after the frames have played, so an attempt that is not ready still runs
    // the animation once before the message appears.
    if (!IsReady())
    {
        CombineMessage("PET_COMBINE_NOT_READY");
        // Nothing goes out, so no answer would end the attempt.
        EndAttempt();
        RefreshState();
        return;
    }
    std::uint8_t aucRequest[CAppPetCombineRequest::SIZE];
    m_kRequest.Write(aucRequest);
    // A missing host and a failed send are treated alike: no answer can be expected, so waiting
    // would keep the input locked.
    if (!pkHost || !pkHost->SendPetCombine(aucRequest))
    {
        EndAttempt();
        RefreshState();
        return;
    }
    // StepCombine has no case for eWaiting, so the machine stands still until OnResult or
    // OnRequestRefused moves it on.
    m_iCombineState = eWaiting;
}

// The order sets the timing: frames restarted by StepCombine begin in the same call because
// StepProgress follows it, while bars started by eMessages first move in the next call because
// StepBars has already run.
void CAppPetCombineSystem::Update(float fAccumulateTime, float fDeltaTime)
{
    StepBars(fDeltaTime);
    StepCombine();
    StepProgress(fAccumulateTime);
}

void CAppPetCombineSystem::StepBars(float fDeltaTime)
{
    if (m_iBarState == eStepStart && m_ucBusy)
        m_iBarState = eStepRunning;
    if (m_iBarState != eStepRunning)
        return;
    bool bGrowing = false;
    // A negative frame time counts as zero, so a bar cannot run backwards. At 0.02 seconds the
    // step is 10.
    const double dStep = static_cast<double>(fDeltaTime > 0.0f ? fDeltaTime : 0.0f) * BAR_SPEED;
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
    {
        // Bars only grow here; a trait whose target is equal or lower is skipped and does not hold
        // up the end of the step.
        if (!(m_adTarget[i] > m_adShown[i]))
            continue;
        // The last step is cut to land exactly on the target: with a step of 10, a bar at 1200
        // with target 1215 goes to 1210 and then 1215.
        m_adShown[i] = m_adShown[i] + dStep < m_adTarget[i] ? m_adShown[i] + dStep : m_adTarget[i];
        if (m_aspBars[i])
            m_aspBars[i]->SetValue(m_adShown[i]);
        bGrowing |= m_adTarget[i] > m_adShown[i];
    }
    if (!bGrowing)
        m_iBarState = eStepDone;
}

// Handles one state per frame; a state set here is acted on in the next call.
void CAppPetCombineSystem::StepCombine()
{
    switch (m_iCombineState)
    {
    case eProgress:
        if (m_iProgressState == eStepDone)
            SendRequest();
        break;
    case eChanged:
        // Anything but eCriticalNone takes the detour through the critical animation; both paths
        // meet again in eMessages.
        m_iCombineState = m_iCritical == eCriticalNone ? eMessages : eCritical;
        break;
    case eCritical:
        if (m_spCriticalLoop)
        {
            m_spCriticalLoop->SetShow(true);
            m_spCriticalLoop->Play(0.0f);
        }
        CombineSound("pet_combine_Cri");
        // Restarts the same progress frames that ran before the request; eCriticalRun then waits
        // for them to finish.
        m_iProgressState = eStepStart;
        m_iCombineState = eCriticalRun;
        break;
    case eCriticalRun:
        if (m_iProgressState != eStepDone)
            break;
        if (m_spCriticalLoop)
            m_spCriticalLoop->SetShow(false);
        if (m_iCritical == eCriticalSuccess && m_spCriticalSuccess)
        {
            m_spCriticalSuccess->SetShow(true);
            m_spCriticalSuccess->SetAniTime(CRITICAL_SECONDS);
        }
        m_iCombineState = eMessages;
        break;
    case eMessages:
        // Must come before the bars start, since the messages are chosen by comparing shown with
        // target values and growing makes them equal.
        ShowTraitMessages(true);
        if (m_iCritical == eCriticalFail)
        {
            CombineAction(6);
            CombineMessage("PET_COMBINE_CRIFAIL");
        }
        else if (m_iCritical == eCriticalSuccess)
        {
            CombineAction(4);
            CombineMessage("PET_COMBINE_CRI");
        }
        else if (m_iCritical == eCriticalNone)
            CombineAction(3);
        CombineSound("pet_combine_Succ");
        m_iBarState = eStepStart;
        m_iCombineState = eGrowing;
        break;
    case eFailed:
        // m_iBarState is left alone here; while it rests at eStepDone, eGrowing finishes on the
        // next frame without any bar movement.
        CombineAction(5);
        CombineSound("pet_combine_fail");
        m_iCombineState = eGrowing;
        ShowTraitMessages(false);
        break;
    case eGrowing:
        if (m_iBarState != eStepDone)
            break;
        // Comes first because RemoveSlot is refused while busy, and the used items have to leave
        // their slots.
        EndAttempt();
        RefreshTraitBars();
        RefreshGrade();
        RefreshTraitGrades();
        RemoveSlot(COMBINE_SLOT);
        RemoveSlot(HELP_SLOT);
        break;
    default:
        break;
    }
}

void CAppPetCombineSystem::StepProgress(float fAccumulateTime)
{
    if (m_iProgressState == eStepStart)
    {
        m_iTicks = 0;
        m_fStartTime = fAccumulateTime;
        m_kFrame.ShowFrame(1, true);
        m_iProgressState = eStepRunning;
        return;
    }
    // Time is measured from the last tick, so a long frame gives one tick and is not caught up
    // with several.
    if (m_iProgressState != eStepRunning || fAccumulateTime - m_fStartTime < TICK_SECONDS)
        return;
    const std::int32_t iTick = m_iTicks;
    m_iTicks = iTick + 1;
    m_kFrame.ShowFrame(iTick % 4 + 1, false);
    const std::int32_t iShown = (iTick + 1) % 4 + 1;
    m_kFrame.ShowFrame(iShown, true);
    m_fStartTime = fAccumulateTime;
    CombineSound(TICK_SOUND);
    // Start shows frame 1 and the ticks then show 2, 3, 4, 1, 2. The fifth tick has m_iTicks at 5
    // and frame 2 showing, which ends the run after at least 1.5 seconds.
    if (m_iTicks > 4 && iShown == 2)
    {
        m_kFrame.ShowFrame(2, false);
        m_iTicks = 0;
        m_iProgressState = eStepDone;
    }
}

bool CAppPetCombineSystem::AnyTraitChanged() const
{
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
        if (m_adTarget[i] != m_adShown[i])
            return true;
    return false;
}

void CAppPetCombineSystem::ShowTraitMessages(bool bSuccess) const
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    if (!pkHost)
        return;
    bool bAny = false;
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
    {
        if (m_adTarget[i] == m_adShown[i])
            continue;
        bAny = true;
        pkHost->ShowMessage(bSuccess ? "PET_COMBINE_SUCC" : "PET_COMBINE_FAIL",
                            {pkHost->GetText(s_apcResultTraitNames[i])});
    }
    // Reached for a success as well as a failure when no trait differs.
    if (!bAny)
        pkHost->ShowMessage("PET_COMBINE_FAIL2", {});
}

// The pet's record is updated first, whatever the window is doing; only then is it decided whether
// the answer belongs to a running attempt.
bool CAppPetCombineSystem::OnResult(const CAppPetCombineResult& kResult)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkPet = pkInven ? pkInven->FindItemBySerial(kResult.m_usSerial) : nullptr;
    const std::uint8_t* pucOld = pkPet && pkPet->GetItemType() == item_tbl_pet ? pkPet->GetPetRecord() : nullptr;
    if (!pucOld)
        return false;
    // Patches a copy of the whole record, so the fields the answer does not carry keep their old
    // bytes.
    std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE];
    std::memcpy(aucRecord, pucOld, sizeof aucRecord);
    std::memcpy(aucRecord + CAppPetRecord::GRADE, &kResult.m_iGrade, 4);
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
    {
        std::memcpy(aucRecord + CAppPetRecord::TRAITS + 4 * i, &kResult.m_aiTraits[i], 4);
        std::memcpy(aucRecord + CAppPetRecord::TRAIT_GRADES + 4 * i, &kResult.m_aiTraitGrades[i], 4);
    }
    pkPet->SetPetRecord(aucRecord);
    for (std::uint16_t usBag = 0; usBag < CAppInventorySystem::BAG_SLOT_CNT; ++usBag)
        if (pkInven->GetBagItem(usBag) == pkPet)
            pkInven->RefreshBagSlot(usBag);
    const bool bWindowPet = kResult.m_usSerial == m_ausSlots[PET_SLOT];
    // A result that answers no request of this window (the window closed meanwhile, or another pet) only updates
    // the pet; nothing plays.
    if (m_iCombineState != eWaiting || !bWindowPet)
    {
        if (bWindowPet && !m_ucBusy)
        {
            SetPetInfo(CAppPetCombinePet(CAppPetRecord::Read(aucRecord)));
            RefreshGrade();
            RefreshTraitBars();
            RefreshTraitGrades();
            RefreshPredictedBars();
            RefreshState();
        }
        return true;
    }
    SetPetInfo(CAppPetCombinePet(CAppPetRecord::Read(aucRecord)));
    m_iCritical = kResult.m_iCritical;
    switch (kResult.m_iCode)
    {
    case 0:
        m_kRequest.m_usCombine = NO_SERIAL;
        m_kRequest.m_usHelp = NO_SERIAL;
        // Code 0 with all three traits unchanged plays as a failure, even if the grade is
        // different.
        m_iCombineState = AnyTraitChanged() ? eChanged : eFailed;
        break;
    case 1:
        m_iCombineState = eFailed;
        break;
    default:
        // No animation follows: the attempt ends before the slots are emptied.
        EndAttempt();
        ClearSlots();
        CombineMessage("PET_COMBINE_TYPE_CNT");
        break;
    }
    return true;
}

void CAppPetCombineSystem::OnRequestRefused(std::int32_t iCode)
{
    // Code 0 is no refusal: the attempt and the slots stay as they are.
    if (iCode == 0)
        return;
    // No result follows a refusal.
    if (m_iCombineState == eWaiting || m_iCombineState == eProgress)
        EndAttempt();
    ClearSlots();
}

// For subtype 42, true means the code was read, even if it was 0. For subtype 43, false can also
// mean that OnResult found no pet for the serial.
bool CAppPetCombineSystem::OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength)
{
    if (!pcMsg)
        return false;
    if (iSubtype == 42)
    {
        std::int32_t iCode = 0;
        if (uiLength < 4)
            return false;
        std::memcpy(&iCode, pcMsg, 4);
        OnRequestRefused(iCode);
        return true;
    }
    CAppPetCombineResult kResult;
    if (iSubtype != 43 || !kResult.Read(pcMsg, uiLength))
        return false;
    return OnResult(kResult);
}
