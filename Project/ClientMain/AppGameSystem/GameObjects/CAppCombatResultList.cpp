/*
 * Keeps attack results as owned pointers in a vector from the moment they arrive until they are
 * applied, handed over or dropped. AddResult fills a new record from an entry, TakeAt and PopFront
 * pass ownership to the caller, and the remaining methods delete. TakeAt leaves a null cell
 * behind, so code that walks the list must cope with null records.
 */
#include "CAppCombatResultList.h"

#include "CAppAttackResult.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectServices.h"

CAppAttackResult* CAppCombatResultList::AddResult(const Entry& kEntry)
{
    auto* pkResult = new CAppAttackResult(m_iOwnerID, kEntry.m_iTargetID);
    pkResult->SetPart(1);
    pkResult->SetDamage(kEntry.m_iDamage);
    pkResult->SetResult(kEntry.m_iResult);
    pkResult->SetActType(kEntry.m_iActType);
    pkResult->SetActionIndex(kEntry.m_usActionIndex);
    pkResult->SetSecondAmount(kEntry.m_iSecondAmount);
    pkResult->SetActSerial(kEntry.m_uiActSerial);
    pkResult->SetCritical(kEntry.m_ucCritical);
    pkResult->SetMessageActType(kEntry.m_iMessageActType);
    pkResult->SetMessageActionIndex(kEntry.m_usMessageActionIndex);
    pkResult->SetDisplayFlag(kEntry.m_iDisplayFlag);
    m_kResults.push_back(pkResult);
    return pkResult;
}

void CAppCombatResultList::RemoveAt(std::size_t uiIndex)
{
    if (uiIndex >= m_kResults.size())
        return;
    delete m_kResults[uiIndex];
    m_kResults.erase(m_kResults.begin() + std::ptrdiff_t(uiIndex));
}

CAppAttackResult* CAppCombatResultList::TakeAt(std::size_t uiIndex)
{
    if (uiIndex >= m_kResults.size())
        return nullptr;
    CAppAttackResult* pkResult = m_kResults[uiIndex];
    // The cell stays in the vector as null, so the indices of later records do not shift; with
    // three records, TakeAt(1) leaves the size at 3.
    m_kResults[uiIndex] = nullptr;
    return pkResult;
}

CAppAttackResult* CAppCombatResultList::PopFront()
{
    if (m_kResults.empty())
        return nullptr;
    CAppAttackResult* pkFirst = m_kResults.front();
    m_kResults.erase(m_kResults.begin());
    return pkFirst;
}

void CAppCombatResultList::Clear()
{
    // Applying may reach this list again (a reaction clearing results), so each record leaves it first.
    while (!m_kResults.empty())
    {
        // May be null after TakeAt; such a cell is just skipped.
        CAppAttackResult* pkResult = PopFront();
        if (pkResult)
            CAppObjectCombatServices::Get().ApplyAttackResult(*pkResult);
        delete pkResult;
    }
}

void CAppCombatResultList::DeleteAll()
{
    for (CAppAttackResult* pkResult : m_kResults)
        delete pkResult;
    m_kResults.clear();
}
