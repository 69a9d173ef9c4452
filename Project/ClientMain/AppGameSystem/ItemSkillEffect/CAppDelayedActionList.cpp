/*
 * Keeps pools of reusable delayed actions and runs those whose time has come. A creator takes a
 * free object with Create, fills its fields, arms it and hands it to Push; Tick then counts it
 * down, executes it and marks it free again unless Execute armed it anew. The pools own the
 * objects, while the pending and remove lists only borrow them. Init must come before the
 * creators, since without a pool Create returns null and their request is dropped.
 */
#include "CAppDelayedActionList.h"

#include "CAppGlobalLock.h"

CAppDelayedActionList* CAppDelayedActionList::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppDelayedActionList;
    return ms_pkInstance;
}

CAppDelayedActionList::~CAppDelayedActionList()
{
    Shutdown();
}

// Takes ownership of pkFirst, which is also the pattern for the other iCount - 1 objects.
void CAppDelayedActionList::CreatePool(int32_t iKind, int32_t iCount, CAppDelayedAction* pkFirst)
{
    Pool& kPool = m_kPools[iKind];
    kPool.m_kActions.push_back(pkFirst);
    for (int32_t i = 1; i < iCount; i++)
        kPool.m_kActions.push_back(pkFirst->Create());
}

void CAppDelayedActionList::Init()
{
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    CreatePool(KIND_GUILDWAR_RESULT, 1, new CAppDelayedGuildWarResult);
    CreatePool(KIND_EFFECT_AT, 48, new CAppDelayedEffectAt);
    CreatePool(KIND_GUILDWAR_SCORE, 1, new CAppDelayedGuildWarScore);
    CreatePool(KIND_DEATH, 20, new CAppDelayedDeath);
    CreatePool(KIND_COUNTDOWN_EFFECT, 5, new CAppDelayedCountdownEffect);
    CreatePool(KIND_LOOT_DEATH, 10, new CAppDelayedLootDeath);
    m_kPending.clear();
    m_kRemove.clear();
}

// Needs a pool with at least one object, because growing clones the last one; Create tests for
// this.
CAppDelayedAction* CAppDelayedActionList::Take(Pool& kPool)
{
    std::vector<CAppDelayedAction*>& kActions = kPool.m_kActions;
    const int32_t iSize = int32_t(kActions.size());
    // Moving on by one usually finds a free object at once. With 20 objects and the cursor at 4,
    // slot 5 is tried first; if it is busy and 6 is free, 6 is returned and the cursor stays at 5.
    // From 19 the cursor steps to 20 and wraps to 0.
    kPool.m_iCursor++;
    if (kPool.m_iCursor < iSize && !kActions[size_t(kPool.m_iCursor)]->IsInUse())
        return kActions[size_t(kPool.m_iCursor)];
    if (kPool.m_iCursor >= iSize)
        kPool.m_iCursor = 0;
    // The first free object from the cursor to the end, then from the start up to the cursor.
    for (int32_t i = kPool.m_iCursor; i < iSize; i++)
        if (!kActions[size_t(i)]->IsInUse())
            return kActions[size_t(i)];
    for (int32_t i = 0; i < kPool.m_iCursor; i++)
        if (!kActions[size_t(i)]->IsInUse())
            return kActions[size_t(i)];
    // Every object is in use: grow, each new object made from the one before it.
    for (int32_t i = 0; i < POOL_GROWTH; i++)
        kActions.push_back(kActions.back()->Create());
    // iSize is still the size before growing, so it is the index of the first new object: a full
    // pool of 20 returns slot 20.
    kPool.m_iCursor = iSize;
    return kActions[size_t(iSize)];
}

CAppDelayedAction* CAppDelayedActionList::Create(int32_t iKind)
{
    CAppGlobalLockGuard kLock;
    auto kIt = m_kPools.find(iKind);
    if (kIt == m_kPools.end() || kIt->second.m_kActions.empty())
        return nullptr;
    CAppDelayedAction* pkAction = Take(kIt->second);
    // Marked here and not in Push, so a second Create cannot return the same object while the
    // first caller is still filling it. Its fields still hold the values of its last use.
    pkAction->SetInUse(true);
    return pkAction;
}

void CAppDelayedActionList::Push(CAppDelayedAction* pkAction)
{
    if (!pkAction)
        return;
    CAppGlobalLockGuard kLock;
    m_kPending.push_back(pkAction);
}

void CAppDelayedActionList::Tick(float fFrameSeconds)
{
    // By index, keeping the actions that stay pending at the front in their order: an Execute may push new
    // actions, which are counted down in the same pass.
    size_t uiKept = 0;
    for (size_t i = 0; i < m_kPending.size(); i++)
    {
        // The pointer is copied out because a Push inside Execute may reallocate m_kPending.
        CAppDelayedAction* pkAction = m_kPending[i];
        const float fDelay = pkAction->GetDelay();
        // Held at 0 when the frame is longer than the delay: 0.02 with frames of 0.016 leaves
        // 0.004, and the next frame gives 0.
        pkAction->SetDelay(fDelay > fFrameSeconds ? fDelay - fFrameSeconds : 0.0f);
        if (pkAction->GetDelay() <= 0.0f)
        {
            pkAction->Execute();
            // Tested a second time because Execute may have armed the action again; then it stays
            // pending.
            if (pkAction->GetDelay() <= 0.0f)
            {
                // Still marked as in use until the pass is over, so a Create from a later Execute
                // in this pass cannot take it.
                m_kRemove.push_back(pkAction);
                continue;
            }
        }
        // uiKept never exceeds i, so no unread entry is overwritten. If B of A, B, C ends, C moves
        // to index 1 and the list shrinks to 2.
        m_kPending[uiKept++] = pkAction;
    }
    m_kPending.resize(uiKept);
    // The ended actions return to their pools after the pass.
    for (CAppDelayedAction* pkAction : m_kRemove)
        pkAction->SetInUse(false);
    m_kRemove.clear();
}

void CAppDelayedActionList::Clear()
{
    m_kPending.clear();
    m_kRemove.clear();
}

void CAppDelayedActionList::Shutdown()
{
    // The borrowed pointers go first, before the objects they point to are deleted. Resetting
    // m_bInitialised below lets Init build the pools again.
    Clear();
    for (auto& kEntry : m_kPools)
        for (CAppDelayedAction* pkAction : kEntry.second.m_kActions)
            delete pkAction;
    m_kPools.clear();
    m_bInitialised = false;
}

size_t CAppDelayedActionList::GetPoolSize(int32_t iKind) const
{
    auto kIt = m_kPools.find(iKind);
    return kIt == m_kPools.end() ? 0 : kIt->second.m_kActions.size();
}

int32_t CAppDelayedActionList::GetPoolCursor(int32_t iKind) const
{
    auto kIt = m_kPools.find(iKind);
    return kIt == m_kPools.end() ? -1 : kIt->second.m_iCursor;
}

// ---------------------------------------------------------------- creators
void CAppDelayedActionList::PushResurrectEffect(int32_t iObjectID, float fX, float fY)
{
    // The cast relies on Init having filled this kind's pool with exactly this class; the other
    // creators depend on the same pairing.
    auto* pkAction = static_cast<CAppDelayedEffectAt*>(Create(KIND_EFFECT_AT));
    if (!pkAction)
        return;
    pkAction->m_iMode = 0;
    pkAction->m_iObjectID = iObjectID;
    pkAction->m_kFileName = "gw_resurrect.nif";
    pkAction->m_ucLoop = 0;
    pkAction->m_kPosition = NiVector3(fX, fY, GetItemSkillServices().GetGroundHeight(fX, fY));
    // A delay of 0 does not execute here but when Tick next reaches the action.
    pkAction->Arm(0.0f);
    Push(pkAction);
}

void CAppDelayedActionList::PushGuildWarScore(int32_t iFirst, int32_t iSecond)
{
    auto* pkAction = static_cast<CAppDelayedGuildWarScore*>(Create(KIND_GUILDWAR_SCORE));
    if (!pkAction)
        return;
    pkAction->m_aiScores[0] = iFirst;
    pkAction->m_aiScores[1] = iSecond;
    pkAction->Arm(1.5f);
    Push(pkAction);
}

// Unlike the Push creators this one leaves the action unpushed: the caller fills in the texts,
// values and members and then calls Push itself. The sides are emptied because a reused object
// still holds the members of the previous board.
CAppDelayedGuildWarResult* CAppDelayedActionList::CreateGuildWarResult()
{
    auto* pkAction = static_cast<CAppDelayedGuildWarResult*>(Create(KIND_GUILDWAR_RESULT));
    if (pkAction)
    {
        pkAction->m_akSides[0].clear();
        pkAction->m_akSides[1].clear();
        pkAction->Arm(3.0f);
    }
    return pkAction;
}

void CAppDelayedActionList::PushDeath(int32_t iObjectID)
{
    auto* pkAction = static_cast<CAppDelayedDeath*>(Create(KIND_DEATH));
    if (!pkAction)
        return;
    pkAction->m_iObjectID = iObjectID;
    pkAction->m_iReason = 8;
    pkAction->Arm(0.0f);
    Push(pkAction);
}

void CAppDelayedActionList::PushCountdown(const char* pcFile, float fX, float fY, float fScale, float fSeconds,
                                          float fDelay)
{
    auto* pkAction = static_cast<CAppDelayedCountdownEffect*>(Create(KIND_COUNTDOWN_EFFECT));
    if (!pkAction)
        return;
    // Starts from a fresh transform so that nothing remains from the object's last use.
    pkAction->m_kTransform = NiSpatialTransform();
    pkAction->m_kTransform.m_kTranslate = NiVector3(fX, fY, GetItemSkillServices().GetGroundHeight(fX, fY));
    pkAction->m_kTransform.m_fScale = fScale;
    pkAction->m_kFileName = pcFile;
    pkAction->m_fSeconds = fSeconds;
    // Turned off so that the effect is created even when its point is out of view at that moment.
    pkAction->m_ucViewTest = 0;
    pkAction->Arm(fDelay);
    Push(pkAction);
}

void CAppDelayedActionList::PushGuildWarPointDestroyed(float fX, float fY, float fStandbySeconds)
{
    // Both delays count from this call, so the effects overlap: the first is due at 2.5 seconds
    // and lasts 10, until about 12.5, while the second joins at 4.
    PushCountdown("gwobj_point_destroy.nif", fX, fY, 1.0f, 10.0f, 2.5f);
    PushCountdown("gwobj_point_resurrect_standby.nif", fX, fY, 10.0f, fStandbySeconds, 4.0f);
}

void CAppDelayedActionList::PushGuildWarPointOwnerChange(float fX, float fY)
{
    // The owner change runs as long as the destruction effect: 10 seconds.
    PushCountdown("gwobj_point_resurrect.nif", fX, fY, 1.0f, 10.0f, 0.0f);
}

void CAppDelayedActionList::PushLootDeath(int32_t iObjectID)
{
    auto* pkAction = static_cast<CAppDelayedLootDeath*>(Create(KIND_LOOT_DEATH));
    if (!pkAction)
        return;
    pkAction->m_iObjectID = iObjectID;
    // Waits one poll interval before the first HP test, whereas PushDeath lets the next Tick test
    // at once.
    pkAction->Arm(0.02f);
    Push(pkAction);
}
