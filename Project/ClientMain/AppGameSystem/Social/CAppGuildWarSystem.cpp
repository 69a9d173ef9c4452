/*
 * Turns the server's guild-war messages into local battle state and passes the effects on to the
 * windows, the territory data and the game world. Each message handler reads its payload at fixed
 * offsets, returns false when it is too short, and returns true once it is understood, even if
 * there is no world to show it in. Phase messages go through ReadPhase, which stores phase and
 * elapsed time, and then ApplyPhase, which sets up windows, items and wall to match. Between
 * messages, Update advances the same elapsed time and fires the timed announcements. World,
 * windows and territory data are fetched and checked for null at each use, so the state stays
 * usable without them.
 */
#include "CAppGuildWarSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AppLog.h"
#include "CAppGuildWarWorld.h"
#include "CAppGuildWire.h"
#include "CGWTerritoryData.h"

namespace
{
// Actors with this role value are the ones CountCapturedPoints tallies.
constexpr std::int32_t GW_ROLE_POINT = 37;
// Seconds left, largest first: CheckAnnouncements looks only at the front of a queue, so a smaller
// value placed ahead would hold back those behind it.
constexpr float GW_START_THRESHOLDS[] = {120.0f, 60.0f, 30.0f, 15.0f, 10.0f, 5.0f};
// In seconds, though the message shows minutes: 300 / 60 gives 5.
constexpr float GW_END_THRESHOLD = 300.0f;
constexpr float GW_RESURRECT_THRESHOLDS[] = {30.0f, 15.0f, 10.0f, 5.0f};

// A char[N] field of a message, read up to its first zero byte and never past the field.
std::string GWFieldText(const CAppGuildWire& kWire, std::uint32_t uiOffset, std::uint32_t uiSize)
{
    // A field that does not fit in the payload gives an empty text, so a caller cannot tell it
    // from an empty field.
    if (!kWire.Holds(uiOffset, 1, uiSize))
        return {};
    const char* pcField = kWire.At(uiOffset);
    // The search is bounded by the field size; a field with no zero byte, such as a 28-character
    // name in 28 bytes, is taken whole.
    const auto* pcEnd = static_cast<const char*>(std::memchr(pcField, 0, uiSize));
    return std::string(pcField, pcEnd ? static_cast<std::size_t>(pcEnd - pcField) : uiSize);
}

// Reads four bytes as an integer and copies the bits into a float, which avoids the alignment and
// aliasing trouble of a pointer cast. The read result is ignored, so callers must first prove that
// the payload reaches this offset.
float GWFloatAt(const CAppGuildWire& kWire, std::uint32_t uiOffset)
{
    std::uint32_t uiBits = 0;
    kWire.U32(uiOffset, uiBits);
    float fValue = 0.0f;
    std::memcpy(&fValue, &uiBits, sizeof(fValue));
    return fValue;
}
} // namespace

CAppGuildWarSystem* CAppGuildWarSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppGuildWarSystem;
    return ms_pkInstance;
}

CAppGuildWarSystem::CAppGuildWarSystem() = default;

CAppGuildWarSystem::~CAppGuildWarSystem()
{
    // Clear releases the point models and the wall through the world; the members' own destructors
    // would only forget the handles.
    Clear();
    m_pkForms.reset();
    for (std::deque<float>& kQueue : m_akQueues)
        kQueue.clear();
}

// The mode clock restarts only on a real change: setting mode 2 while already in mode 2 keeps the
// time running, and a value such as 4 is refused and touches nothing.
bool CAppGuildWarSystem::SetMode(int32_t iMode)
{
    if (iMode < eModeEntering || iMode > eModeNoWar)
        return false;
    if (iMode != m_iMode)
        m_fModeTime = 0.0f;
    m_iMode = iMode;
    return true;
}

void CAppGuildWarSystem::SetForms(CAppGuildWarForms* pkForms)
{
    // The old set is deleted here, so the pointer must be heap-allocated, owned by nobody else and
    // not the set already held. Null simply drops the windows.
    m_pkForms.reset(pkForms);
    if (!m_pkForms)
        return;
    m_pkForms->ShowAll(false);
    ShowReservationButton(false);
}

bool CAppGuildWarSystem::ShowForm(std::int32_t iKey, bool bShow)
{
    return m_pkForms && m_pkForms->ShowForm(iKey, bShow);
}

bool CAppGuildWarSystem::IsFormShown(std::int32_t iKey) const
{
    return m_pkForms && m_pkForms->IsFormShown(iKey);
}

void CAppGuildWarSystem::Update(float fAccumulateTime, float fDeltaTime)
{
    // Negative frame times count as zero, so the mode clock, battle clock and timers never run
    // backwards.
    const float fDelta = fDeltaTime > 0.0f ? fDeltaTime : 0.0f;
    m_fModeTime += fDelta;
    // At most one branch runs per frame; a switch step that changes the mode therefore takes
    // effect here on the next frame.
    if (m_iMode == eModeEntering)
        StepBattleSwitch(fDelta);
    else if (m_iMode == eModeLeaving)
        StepHomeSwitch(fDelta);
    else if (m_iMode == eModeInWar)
        UpdateClock(fDelta);
    if (m_pkForms)
        m_pkForms->UpdateShown(fAccumulateTime, fDelta);
    // This depends on the phase and not on the mode, so colours and counts start only once a phase
    // message has replaced phase 4.
    if (m_uiPhase != ePhaseNone)
    {
        UpdateCampColor(fDelta);
        CountCapturedPoints(fDelta);
    }
}

void CAppGuildWarSystem::UpdateClock(float fDeltaTime)
{
    m_fElapsed += fDeltaTime;
    switch (m_uiPhase)
    {
    case ePhaseWaiting:
    {
        const float fRemaining = std::max(static_cast<float>(m_iStartWait) - m_fElapsed, 0.0f);
        CheckAnnouncements(eQueueStart, fRemaining);
        // While waiting, any resurrection thresholds still queued are measured against the time to
        // the start, not against m_fResurrectCountdown, which moves only in the battle phase.
        CheckAnnouncements(eQueueResurrect, fRemaining);
        break;
    }
    case ePhaseBattle:
    {
        const float fRemaining = std::max(static_cast<float>(m_iBattleLength) - m_fElapsed, 0.0f);
        CheckAnnouncements(eQueueEnd, fRemaining);
        m_fResurrectCountdown = std::max(m_fResurrectCountdown - fDeltaTime, 0.0f);
        CheckAnnouncements(eQueueResurrect, m_fResurrectCountdown);
        break;
    }
    case ePhaseAfter:
        CheckAnnouncements(eQueueResurrect, std::max(static_cast<float>(m_iAfterLength) - m_fElapsed, 0.0f));
        break;
    default:
        break;
    }
}

// Removes every threshold the remaining time has dropped below and announces only the smallest, so
// a long frame gives one message instead of a burst. If the start queue holds 15, 10, 5 and the
// time falls from 16 to 9 in one frame, 15 and 10 are removed and "10" is shown. The comparison is
// strict: exactly 10 seconds left does not yet pass the 10.
void CAppGuildWarSystem::CheckAnnouncements(eQueue eWhich, float fRemaining)
{
    std::deque<float>& kQueue = m_akQueues[eWhich];
    bool bPassed = false;
    float fSmallest = 0.0f;
    while (!kQueue.empty() && fRemaining < kQueue.front())
    {
        fSmallest = bPassed ? std::min(fSmallest, kQueue.front()) : kQueue.front();
        bPassed = true;
        kQueue.pop_front();
    }
    if (!bPassed)
        return;
    // Indexed by eQueue, so the order must follow that enum: start, end, resurrect.
    static const char* const s_apcKeys[] = {"GUILDWAR_START_TIMER", "GW_END_TIMER", "GW_RESURRECT_TIME"};
    // The end announcement is given in whole minutes, the other two in seconds.
    const int iValue = eWhich == eQueueEnd ? static_cast<int>(fSmallest) / 60 : static_cast<int>(fSmallest);
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%d", iValue);
    m_kScratch = acText;
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
        pkWorld->ShowMessage(s_apcKeys[eWhich], {m_kScratch});
}

void CAppGuildWarSystem::ResetAnnouncements()
{
    // Emptied first: thresholds left over from a cancelled battle would hide the new ones.
    for (std::deque<float>& kQueue : m_akQueues)
        kQueue.clear();
    // The resurrection queue stays empty here; CallDie fills it when the player's own character
    // dies.
    m_akQueues[eQueueStart].assign(std::begin(GW_START_THRESHOLDS), std::end(GW_START_THRESHOLDS));
    m_akQueues[eQueueEnd].push_back(GW_END_THRESHOLD);
    SetMode(eModeNoWar);
    m_uiWarpStep = 0;
    m_fResurrectCountdown = 0.0f;
}

// Recolours about once a second. The timer is re-armed before the world is checked, so a missing
// world or avatar just means another try a second later.
void CAppGuildWarSystem::UpdateCampColor(float fDeltaTime)
{
    m_fCampColorTimer -= fDeltaTime;
    if (m_fCampColorTimer > 0.0f)
        return;
    m_fCampColorTimer = 1.0f;
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (!pkWorld || !pkWorld->HasAvatar())
        return;
    std::vector<CAppGuildWarActor> kActors;
    pkWorld->ListActors(kActors);
    for (const CAppGuildWarActor& kActor : kActors)
    {
        // Camp code 0 is tested first and gives yellow whatever the side. Otherwise side 0 is
        // blue, 1 red and 2 yellow, and an actor with another side value keeps its present colour.
        if (kActor.m_iCampCode == 0)
            pkWorld->SetNameColor(kActor.m_uiObjectID, 1.0f, 1.0f, 0.0f, 1.0f);
        else if (kActor.m_iSide == 0)
            pkWorld->SetNameColor(kActor.m_uiObjectID, 0.07f, 0.52f, 0.92f, 1.0f);
        else if (kActor.m_iSide == 1)
            pkWorld->SetNameColor(kActor.m_uiObjectID, 1.0f, 0.0f, 0.0f, 1.0f);
        else if (kActor.m_iSide == 2)
            pkWorld->SetNameColor(kActor.m_uiObjectID, 1.0f, 1.0f, 0.0f, 1.0f);
    }
}

// Recounts from the full actor list about once a second instead of tracking changes, so a missed
// ownership message corrects itself at the next count.
void CAppGuildWarSystem::CountCapturedPoints(float fDeltaTime)
{
    m_fCaptureTimer += fDeltaTime;
    if (m_fCaptureTimer < 1.0f)
        return;
    m_fCaptureTimer = 0.0f;
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (!pkWorld)
        return;
    std::vector<CAppGuildWarActor> kActors;
    pkWorld->ListActors(kActors);
    std::uint32_t auiCount[2] = {0, 0};
    // The side test also guards the index: auiCount has two entries, and a point with no owner may
    // carry another value.
    for (const CAppGuildWarActor& kActor : kActors)
        if (kActor.m_iRole == GW_ROLE_POINT && (kActor.m_iSide == 0 || kActor.m_iSide == 1))
            ++auiCount[kActor.m_iSide];
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
        for (std::uint32_t uiSide = 0; uiSide < 2; ++uiSide)
            pkData->GetSide(uiSide)->m_uiCapturedPoints = auiCount[uiSide];
    // Defence comes first here, while SetScores and SetGuilds on the same interface take offence
    // first.
    if (m_pkForms)
        m_pkForms->SetCapturedPoints(auiCount[0], auiCount[1]);
}

// Stores the scores before RefreshScore, which compares the members with what the window still
// shows.
void CAppGuildWarSystem::SetScores(std::uint32_t uiOffence, std::uint32_t uiDefence)
{
    m_uiOffenceScore = uiOffence;
    m_uiDefenceScore = uiDefence;
    RefreshScore();
}

void CAppGuildWarSystem::ShowResult(const CGWBattleResult& kResult)
{
    if (m_pkForms)
        m_pkForms->ShowResult(kResult);
}

std::int32_t CAppGuildWarSystem::GetOwnSide() const
{
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkData)
        return -1;
    // Unsigned, so one upper bound is enough; values above 1 become -1, meaning no side.
    const std::uint32_t uiSide = pkData->GetReservation().m_uiSide;
    return uiSide <= 1 ? static_cast<std::int32_t>(uiSide) : -1;
}

std::string CAppGuildWarSystem::SideName(std::uint32_t uiSide) const
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (!pkWorld || uiSide > 1)
        return {};
    return pkWorld->GetText(uiSide == 0 ? "GW_SYSTEM_DEFENCE" : "GW_SYSTEM_OFFENCE");
}

// Reads four consecutive 32-bit values: phase, elapsed seconds, offence score, defence score. The
// offset is where that block begins, since the two phase messages place it differently. Phase and
// elapsed time are stored only after all four reads succeed.
bool CAppGuildWarSystem::ReadPhase(const char* pMsg, std::uint32_t uiLength, std::uint32_t uiOffset)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiPhase = 0;
    std::uint32_t uiElapsed = 0;
    if (!kWire.U32(uiOffset, uiPhase) || !kWire.U32(uiOffset + 4, uiElapsed) ||
        !kWire.U32(uiOffset + 8, m_uiOffenceScore) || !kWire.U32(uiOffset + 12, m_uiDefenceScore))
        return false;
    m_uiPhase = uiPhase;
    m_fElapsed = static_cast<float>(uiElapsed);
    // Must follow the two assignments above, because ApplyPhase picks its branch from the phase
    // and computes the timer values from the elapsed time.
    ApplyPhase();
    return true;
}

bool CAppGuildWarSystem::OnPhaseInfo(const char* pMsg, std::uint32_t uiLength)
{
    // The block starts after the first four bytes. This message applies the phase silently,
    // whereas OnPhaseChanged also announces it.
    return ReadPhase(pMsg, uiLength, 4);
}

bool CAppGuildWarSystem::OnPhaseChanged(const char* pMsg, std::uint32_t uiLength)
{
    if (!ReadPhase(pMsg, uiLength, 0))
        return false;
    AnnouncePhase();
    return true;
}

// Brings items, windows and wall in line with the stored phase. It can run again for the same
// phase, as the wall calls check their own flag; a phase value outside the cases changes nothing.
void CAppGuildWarSystem::ApplyPhase()
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    const float fStartWait = static_cast<float>(m_iStartWait);
    switch (m_uiPhase)
    {
    case ePhaseWaiting:
        RefreshScore();
        if (pkWorld)
            pkWorld->SetWarItemsUsable(false);
        if (m_pkForms)
        {
            // The timer gets the time still left as its total: a wait of 120 with 45 elapsed
            // starts it at 75 with 0 elapsed, and an overdue start gives 0. Its window stays
            // hidden until the battle phase.
            m_pkForms->StartTimer(2, std::max(fStartWait - m_fElapsed, 0.0f), 0.0f);
            m_pkForms->ShowForm(CAppGuildWarForms::eTimer, false);
            m_pkForms->ShowForm(CAppGuildWarForms::eScore, true);
        }
        CreatePvPWall();
        break;
    case ePhaseBattle:
        RefreshScore();
        if (pkWorld)
            pkWorld->SetWarItemsUsable(true);
        if (m_pkForms)
        {
            m_pkForms->StartTimer(5, static_cast<float>(m_iBattleLength), std::max(m_fElapsed - fStartWait, 0.0f));
            m_pkForms->ShowForm(CAppGuildWarForms::eTimer, true);
            m_pkForms->ShowForm(CAppGuildWarForms::eScore, true);
        }
        // The wall closes off the start area only while waiting; the after phase removes it too,
        // in case the battle phase message was never handled.
        RemovePvPWall();
        break;
    case ePhaseAfter:
        if (m_pkForms)
        {
            m_pkForms->ShowForm(CAppGuildWarForms::eTimer, false);
            m_pkForms->ShowForm(CAppGuildWarForms::eScore, false);
            m_pkForms->ShowForm(CAppGuildWarForms::eResult, false);
        }
        RemovePvPWall();
        break;
    case ePhaseOver:
        // Only a player still on the port-war stage is sent home; elsewhere the message has no
        // effect.
        if (pkWorld && pkWorld->IsPortWarStage())
            WarpHome();
        break;
    default:
        break;
    }
}

void CAppGuildWarSystem::AnnouncePhase()
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (!pkWorld)
        return;
    if (m_uiPhase == ePhaseWaiting)
    {
        char acText[32];
        // The cast drops the fraction, so 44.8 seconds left reads as 44.
        const int iLeft = static_cast<int>(std::max(static_cast<float>(m_iStartWait) - m_fElapsed, 0.0f));
        std::snprintf(acText, sizeof(acText), "%d", iLeft);
        m_kScratch = acText;
        pkWorld->ShowMessage("GW_START_TIMER", {m_kScratch});
    }
    else if (m_uiPhase == ePhaseBattle)
    {
        pkWorld->ShowMessage("GW_BATTLE_START", {});
        pkWorld->PlayEventSound("gw_bf_start");
    }
    else if (m_uiPhase == ePhaseAfter)
        pkWorld->ShowMessage("GW_BATTLE_END", {});
}

void CAppGuildWarSystem::RefreshScore()
{
    if (!m_pkForms)
        return;
    std::uint32_t uiShownOffence = 0;
    std::uint32_t uiShownDefence = 0;
    // The window's old scores must be read before SetScores overwrites them, since they are the
    // only record of whether a score rose. Equal or lower scores are set without the sound.
    m_pkForms->GetScores(uiShownOffence, uiShownDefence);
    if (uiShownOffence < m_uiOffenceScore || uiShownDefence < m_uiDefenceScore)
        if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
            pkWorld->PlayEventSound("gw_score_increase");
    m_pkForms->SetScores(m_uiOffenceScore, m_uiDefenceScore);
}

bool CAppGuildWarSystem::OnScore(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiOffence = 0;
    std::uint32_t uiDefence = 0;
    if (!kWire.U32(0, uiOffence) || !kWire.U32(4, uiDefence))
        return false;
    // Shown once the score's animation has played; without a client (no queue, no sound) they are set at once.
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
        pkWorld->QueueScores(uiOffence, uiDefence);
    else
        SetScores(uiOffence, uiDefence);
    return true;
}

bool CAppGuildWarSystem::PrintMessage_ObtainScoreBy(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiSide = 0;
    std::uint32_t uiScore = 0;
    // Reading the score at 36 proves the payload reaches byte 40, which also covers the 28-byte
    // name at the start.
    if (!kWire.U32(28, uiSide) || !kWire.U32(36, uiScore))
        return false;
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    // The message itself was well formed, so the answer is true although nothing is shown.
    if (!pkWorld)
        return true;
    char acScore[16];
    std::snprintf(acScore, sizeof(acScore), "%u", uiScore);
    const std::string kSide = uiSide <= 1 ? SideName(uiSide) : std::string("Unknown");
    pkWorld->ShowMessage("GW_OBTAIN_SCORE", {GWFieldText(kWire, 0, 28), kSide, acScore});
    return true;
}

bool CAppGuildWarSystem::OnUserEntered(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiSide = 0;
    // The last check covers the two position floats at 40 and 44, which are read further down
    // without a check of their own.
    if (!kWire.U32(0, uiResult) || !kWire.U32(4, uiObjectID) || !kWire.U32(8, uiSide) || !kWire.Holds(40, 2, 4))
        return false;
    if (uiResult != 0)
    {
        WriteLog(("guild war: entrance refused (" + std::to_string(uiResult) + ")").c_str());
        return true;
    }
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (!pkWorld)
        return true;
    // An entrant whose side is neither 0 nor 1 gets no text, but the sound and the effect still
    // play.
    if (uiSide <= 1)
        pkWorld->ShowMessage("GW_ENTRANCE", {GWFieldText(kWire, 12, 28), SideName(uiSide)});
    pkWorld->PlayEventSound("gw_user_enter");
    pkWorld->PlayGroundEffect("gw_resurrect.nif", uiObjectID, GWFloatAt(kWire, 40), GWFloatAt(kWire, 44), 0.0f, 1.0f,
                              0.0f);
    return true;
}

// Releases the model of one point and forgets it; an unknown id is ignored. Without a world only
// the map entry goes.
void CAppGuildWarSystem::ReleasePoint(std::uint32_t uiObjectID)
{
    auto kFound = m_kPointObjects.find(uiObjectID);
    if (kFound == m_kPointObjects.end())
        return;
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
        pkWorld->ReleaseModel(kFound->second);
    m_kPointObjects.erase(kFound);
}

void CAppGuildWarSystem::ReleaseAllPoints()
{
    // ReleasePoint erases the entry it is given, so the loop takes the first one afresh each time;
    // a range-based loop would be left with an invalid iterator.
    while (!m_kPointObjects.empty())
        ReleasePoint(m_kPointObjects.begin()->first);
}

bool CAppGuildWarSystem::CallChangePointOwnerShip(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiSide = 0;
    if (!kWire.U32(0, uiObjectID) || !kWire.U32(16, uiSide) || !kWire.Holds(20, 3, 4))
        return false;
    const float fX = GWFloatAt(kWire, 20);
    const float fY = GWFloatAt(kWire, 24);
    const float fZ = GWFloatAt(kWire, 28);
    // The previous model goes first, because storing the new handle under the same id would lose
    // the old one and leave its model standing.
    ReleasePoint(uiObjectID);
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (!pkWorld)
        return true;
    const char* pcModel = uiSide == 0 ? "gwobjef02.nif" : uiSide == 1 ? "gwobjef01.nif" : "gwobjef00.nif";
    // Handle 0 means no model was made and is not stored, so ReleasePoint never passes on a 0.
    if (std::uint32_t uiHandle = pkWorld->CreateModel(pcModel, fX, fY, fZ))
        m_kPointObjects[uiObjectID] = uiHandle;
    pkWorld->PlayGroundEffect("gwobj_point_resurrect.nif", 0, fX, fY, 0.0f, 1.0f, 0.0f);
    // A point that passes to neither side changes its model without text or sound.
    if (uiSide <= 1)
    {
        const std::string kCode = GWFieldText(kWire, 4, 12);
        pkWorld->ShowMessage("GW_POINT_GET", {SideName(uiSide), pkWorld->GetCharacterName(kCode.c_str())});
        // An avatar side of -1 becomes a huge unsigned value here and cannot match side 0 or 1.
        if (pkWorld->HasAvatar() && static_cast<std::uint32_t>(pkWorld->GetAvatarSide()) == uiSide)
            pkWorld->PlayEventSound("gw_point_get");
    }
    return true;
}

// Handles three kinds of death from one message layout: 0 a character, 1 a capture point, 2 a
// guardian. The kill line with both names is shown for every kind before the split.
bool CAppGuildWarSystem::CallDie(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::int32_t iKind = 0;
    std::uint32_t uiSide = 0;
    std::int32_t iSeconds = 0;
    // The read at offset 80 succeeds only if the payload has 84 bytes, which covers the names at 4
    // and 32 and the position at 60 and 64.
    if (!kWire.U32(0, uiObjectID) || !kWire.I32(72, iKind) || !kWire.U32(76, uiSide) || !kWire.I32(80, iSeconds))
        return false;
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    const std::string kSecond = GWFieldText(kWire, 32, 28);
    if (pkWorld)
        pkWorld->ShowMessage("GW_WHO_KILL", {GWFieldText(kWire, 4, 28), kSecond});
    const float fX = GWFloatAt(kWire, 60);
    const float fY = GWFloatAt(kWire, 64);
    if (iKind == 0)
    {
        // Other characters' deaths end here; only the player's own starts the countdown below.
        if (!pkWorld || uiObjectID != pkWorld->GetAvatarObjectID())
            return true;
        char acText[32];
        std::snprintf(acText, sizeof(acText), "%d", iSeconds);
        m_kScratch = acText;
        pkWorld->ShowMessage("GW_RESURRECT_TIME", {m_kScratch});
        // Queue and countdown are set together: the battle clock compares them every frame, and
        // new thresholds against an old countdown of 0 would all pass at once.
        m_akQueues[eQueueResurrect].assign(std::begin(GW_RESURRECT_THRESHOLDS), std::end(GW_RESURRECT_THRESHOLDS));
        m_fResurrectCountdown = static_cast<float>(iSeconds);
    }
    else if (iKind == 1)
    {
        // Done before the world check, so the point is forgotten even when nothing can be shown.
        ReleasePoint(uiObjectID);
        if (!pkWorld)
            return true;
        pkWorld->PlayGroundEffect("gwobj_point_destroy.nif", 0, fX, fY, 2.5f, 1.0f, 10.0f);
        pkWorld->PlayGroundEffect("gwobj_point_resurrect_standby.nif", 0, fX, fY, 4.0f, 10.0f,
                                  static_cast<float>(iSeconds));
        if (uiSide <= 1)
            pkWorld->ShowMessage("GW_POINT_LOSE", {SideName(uiSide), kSecond});
        if (pkWorld->HasAvatar() && static_cast<std::uint32_t>(pkWorld->GetAvatarSide()) == uiSide)
            pkWorld->PlayEventSound("gw_point_lose");
    }
    else if (iKind == 2 && pkWorld && uiSide <= 1)
        pkWorld->ShowMessage("GW_GUARDIAN_KLL", {SideName(uiSide)});
    return true;
}

bool CAppGuildWarSystem::OnGuildNames(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::string kOffence;
    std::string kDefence;
    std::uint32_t uiOffenceEmblem = GW_NO_EMBLEM;
    std::uint32_t uiDefenceEmblem = GW_NO_EMBLEM;
    if (!kWire.Text(0, 20, kOffence) || !kWire.Text(40, 20, kDefence) || !kWire.U32(80, uiOffenceEmblem) ||
        !kWire.U32(84, uiDefenceEmblem))
        return false;
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
    {
        // The message puts offence first, but the side records are indexed 0 defence and 1
        // offence, hence the swap in both arrays.
        const std::string* apkNames[2] = {&kDefence, &kOffence};
        const std::uint32_t auiEmblems[2] = {uiDefenceEmblem, uiOffenceEmblem};
        for (std::uint32_t uiSide = 0; uiSide < 2; ++uiSide)
        {
            CGWSideRecord& kSide = *pkData->GetSide(uiSide);
            // Starts from a fresh record so nothing of the previous guild remains; the captured
            // points are filled in again by the next count.
            kSide = CGWSideRecord();
            kSide.m_kGuildName = *apkNames[uiSide];
            kSide.m_kGuildNameUnits = CAppGuildWire::ToUnits(*apkNames[uiSide]);
            kSide.m_uiEmblem = auiEmblems[uiSide];
        }
    }
    if (m_pkForms)
        m_pkForms->SetGuilds(kOffence, uiOffenceEmblem, kDefence, uiDefenceEmblem);
    return true;
}

bool CAppGuildWarSystem::OnBattleResult(const char* pMsg, std::uint32_t uiLength)
{
    // The second block follows the first directly: 4 + 816 = 820, which is 0x334.
    constexpr std::uint32_t BLOCK_OFFSETS[2] = {4, 0x334};
    // One side's block: a 40-byte guild name, 24 names of 28 bytes, 24 groups of four value bytes,
    // then the member count and guild points. That is 40 + 672 + 96 + 8 = 816, so the count sits
    // at 808 and the points at 812.
    constexpr std::uint32_t BLOCK_SIZE = 40 + 24 * 28 + 24 * 4 + 8;
    CAppGuildWire kWire(pMsg, uiLength);
    CGWBattleResult kResult;
    // If the whole second block is present, the first is too, so the reads in the loop need no
    // checks.
    if (!kWire.U32(0, kResult.m_uiResult) || !kWire.Holds(BLOCK_OFFSETS[1], 1, BLOCK_SIZE))
        return false;
    for (std::uint32_t uiSide = 0; uiSide < 2; ++uiSide)
    {
        const std::uint32_t uiBlock = BLOCK_OFFSETS[uiSide];
        std::uint32_t uiCount = 0;
        kWire.Text(uiBlock, 20, kResult.m_akGuild[uiSide]);
        kWire.U32(uiBlock + 808, uiCount);
        kWire.U32(uiBlock + 812, kResult.m_auiGuildPoints[uiSide]);
        // The block has room for 24 members; a larger count would read past the names into other
        // fields.
        uiCount = std::min<std::uint32_t>(uiCount, 24);
        for (std::uint32_t i = 0; i < uiCount; ++i)
        {
            CGWResultMember kMember;
            kMember.m_kName = GWFieldText(kWire, uiBlock + 40 + 28 * i, 28);
            // Names and values lie in separate arrays. For member 2 the name is at block + 96 and
            // its four values start at block + 720.
            const std::uint32_t uiValues = uiBlock + 40 + 24 * 28 + 4 * i;
            kWire.U8(uiValues, kMember.m_ucLandLevel);
            kWire.U8(uiValues + 1, kMember.m_ucSeaLevel);
            kWire.U8(uiValues + 2, kMember.m_ucClass);
            kWire.U8(uiValues + 3, kMember.m_ucPoints);
            kResult.m_akMembers[uiSide].push_back(kMember);
        }
    }
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
    {
        // Unlike the scores in OnScore, the result has no direct path to the windows here: without
        // a world it is not shown.
        pkWorld->QueueResult(kResult);
        pkWorld->ShowMessage("GW_BATTLE_END", {m_kScratch});
        pkWorld->PlayEventSound("gw_battle_end");
    }
    return true;
}

bool CAppGuildWarSystem::OnRespawn(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    if (!kWire.U32(0, uiObjectID) || !kWire.Holds(4, 3, 4))
        return false;
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
    {
        pkWorld->MoveObject(uiObjectID, GWFloatAt(kWire, 4), GWFloatAt(kWire, 8), GWFloatAt(kWire, 12));
        pkWorld->HideRebirthMenu();
    }
    return true;
}

bool CAppGuildWarSystem::OnResurrect(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    if (!kWire.U32(0, uiObjectID) || !kWire.Holds(4, 2, 4))
        return false;
    const float fX = GWFloatAt(kWire, 4);
    const float fY = GWFloatAt(kWire, 8);
    // Both are cleared together; with the countdown at 0, any threshold left in the queue would be
    // announced on the next battle frame.
    m_akQueues[eQueueResurrect].clear();
    m_fResurrectCountdown = 0.0f;
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
    {
        pkWorld->PlayGroundEffect("gw_resurrect.nif", uiObjectID, fX, fY, 0.0f, 1.0f, 0.0f);
        // The message carries only x and y, so the height is taken from the ground at that spot.
        pkWorld->MoveObject(uiObjectID, fX, fY, pkWorld->GetGroundHeight(fX, fY));
    }
    return true;
}

void CAppGuildWarSystem::CreatePvPWall()
{
    if (m_bWall)
        return;
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkWorld || !pkData)
        return;
    const CGWReservation& kReservation = pkData->GetReservation();
    if (!pkWorld->CreateWall(kReservation.m_afWall[0], kReservation.m_afWall[1], WALL_RADIUS))
    {
        // The battle goes on without the wall and its fence.
        WriteLog("guild war: the wall model pvprtwall.nif is missing; no wall or fence");
        // The flag stays false, so the next waiting-phase message tries to build the wall again.
        return;
    }
    m_bWall = true;
}

void CAppGuildWarSystem::RemovePvPWall()
{
    if (!m_bWall)
        return;
    m_bWall = false;
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
        pkWorld->RemoveWall();
}

void CAppGuildWarSystem::EnterWarField()
{
    m_bInWarField = true;
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (pkWorld)
        pkWorld->EnterBattleField();
    // Back to no phase until the server reports one, which keeps a phase from an earlier battle
    // from driving the clock.
    m_uiPhase = ePhaseNone;
    SetMode(eModeInWar);
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
        pkData->GetReservation().m_uiState = 2;
    ShowReservationButton(false);
    if (pkWorld)
        pkWorld->SendNotifyEntered();
    m_aucFlags[0] = m_aucFlags[1] = 0;
}

void CAppGuildWarSystem::LeaveWarField()
{
    // The world is told only if the field was really entered, so a second call is harmless.
    if (m_bInWarField)
        if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
            pkWorld->LeaveBattleField();
    m_bInWarField = false;
    m_uiPhase = ePhaseNone;
}

// Leaves the announcement queues, the resurrection countdown and the field flag alone:
// ResetAnnouncements empties the queues, and Reset deals with the other two.
void CAppGuildWarSystem::Clear()
{
    ReleaseAllPoints();
    m_uiPhase = ePhaseNone;
    SetMode(eModeNoWar);
    RemovePvPWall();
    m_uiWarpStep = 0;
    m_uiOffenceScore = m_uiDefenceScore = 0;
    m_iStartWait = m_iBattleLength = m_iAfterLength = 0;
    m_fElapsed = 0.0f;
    m_aucFlags[0] = m_aucFlags[1] = 0;
    m_kScratch.clear();
}

void CAppGuildWarSystem::Reset()
{
    Clear();
    m_fResurrectCountdown = 0.0f;
    // Only drops the flag; LeaveWarField is the call that also tells the world.
    m_bInWarField = false;
}

void CAppGuildWarSystem::ShowReservationButton(bool bShow)
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (!pkWorld)
        return;
    // Negative means there is no button to change, 0 a hidden one. The sound therefore plays only
    // when a hidden button appears, not when a visible one is shown again.
    const std::int32_t iButton = pkWorld->GetReservationButton();
    if (iButton < 0)
        return;
    if (iButton == 0 && bShow)
        pkWorld->PlaySoundFile("ac_wear00.mp3");
    pkWorld->SetReservationButton(bShow);
}
