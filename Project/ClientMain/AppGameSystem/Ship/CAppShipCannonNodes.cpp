/*
 * Finds the named nodes of a ship model once and keeps references to them. Build stops each cannon
 * search at the first missing number, so the counts describe an unbroken run from 00. Clear resets
 * everything, including the built flag, after which Build can take another model.
 */
#include "CAppShipCannonNodes.h"

#include "NiTypeRecord.h"

#include <cstdio>

namespace
{
// The order must follow the Attach enum, because Build uses one index for both the name and the
// slot.
const char* const ATTACH_NAMES[CAppShipCannonNodes::ATTACH_COUNT] = {
    "center", "fdamage", "damage", "rdamage", "camera", "buff", "head", "front", "crear", "rrear", "lrear"};
}

NiNode* CAppShipCannonNodes::Find(NiNode* pkRoot, const char* pcName)
{
    return pkRoot ? NiCastTo<NiNode>(pkRoot->FindObjectNamed(pcName)) : nullptr;
}

NiNode* CAppShipCannonNodes::FindCannon(NiNode* pkRoot, const char* pcPrefix, int32_t iIndex)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "%s%.2d", pcPrefix, iIndex);
    if (NiNode* pkNode = Find(pkRoot, acName))
        return pkNode;
    std::snprintf(acName, sizeof(acName), "%s%.2d_fire", pcPrefix, iIndex);
    return Find(pkRoot, acName);
}

void CAppShipCannonNodes::Build(NiNode* pkRoot)
{
    if (m_bBuilt || !pkRoot)
        return;
    m_spRoot = pkRoot;
    for (int32_t i = 0; i < ATTACH_COUNT; i++)
        m_aspAttach[i] = Find(pkRoot, ATTACH_NAMES[i]);
    if (!m_aspAttach[HEAD])
        m_aspAttach[HEAD] = Find(pkRoot, "top");
    // The member is the loop counter itself: with 00 and 01 found and 02 missing, it stays at 2.
    for (m_iFrontCount = 0; m_iFrontCount < FRONT_CANNONS; m_iFrontCount++)
    {
        m_aspFront[m_iFrontCount] = FindCannon(pkRoot, "fcannon", m_iFrontCount);
        if (!m_aspFront[m_iFrontCount])
            break;
    }
    for (m_iRightCount = 0; m_iRightCount < SIDE_CANNONS; m_iRightCount++)
    {
        m_aspRight[m_iRightCount] = FindCannon(pkRoot, "rcannon", m_iRightCount);
        if (!m_aspRight[m_iRightCount])
            break;
    }
    // The left side is searched for as many cannons as the right side has.
    for (m_iLeftCount = 0; m_iLeftCount < m_iRightCount; m_iLeftCount++)
    {
        m_aspLeft[m_iLeftCount] = FindCannon(pkRoot, "lcannon", m_iLeftCount);
        if (!m_aspLeft[m_iLeftCount])
            break;
    }
    // Only the exact name counts here, so a model with just "rcannon00_fire" has a right cannon
    // but no right muzzle.
    m_spRightMuzzle = Find(pkRoot, "rcannon00");
    m_spLeftMuzzle = Find(pkRoot, "lcannon00");
    m_bBuilt = true;
}

NiNode* CAppShipCannonNodes::GetFrontCannon(int32_t iIndex)
{
    if (iIndex < 0 || iIndex >= FRONT_CANNONS)
        return nullptr;
    // Limited by the array size, not by m_iFrontCount, so a cannon behind a gap can still be
    // found.
    if (!m_aspFront[iIndex] && m_spRoot)
        m_aspFront[iIndex] = FindCannon(m_spRoot, "fcannon", iIndex);
    return m_aspFront[iIndex];
}

void CAppShipCannonNodes::Clear()
{
    *this = CAppShipCannonNodes();
}
