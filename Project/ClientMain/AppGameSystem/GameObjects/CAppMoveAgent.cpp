/*
 * Gives the defaults for agents that override nothing here: placing and syncing report success
 * without moving anything, while snapping, path search and IsMoving report failure.
 */
#include "CAppMoveAgent.h"

#include "PathFinding.h"

CAppMoveAgent::~CAppMoveAgent()
{
    if (m_pkMeshAgent)
        m_pkMeshAgent->Release();
}

bool CAppMoveAgent::PlaceAt(const NiVector3&, float)
{
    return true;
}

bool CAppMoveAgent::SyncPosition(const NiVector3&, bool)
{
    return true;
}

bool CAppMoveAgent::SnapToMesh(NiVector3&)
{
    return false;
}

IPFPath* CAppMoveAgent::FindPathTo(const NiVector3&)
{
    return nullptr;
}

bool CAppMoveAgent::IsMoving() const
{
    return false;
}
