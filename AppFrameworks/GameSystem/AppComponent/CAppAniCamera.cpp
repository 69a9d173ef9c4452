/*
 * Finds the nearest animated node above an engine camera and plays it on a private clock, ignoring
 * the accumulated time passed to Update.
 */
#include "CAppAniCamera.h"

#include "NiCamera.h"
#include "NiNode.h"

CAppAniCamera::CAppAniCamera(NiCamera* pkCamera) : CAppCameraBase(pkCamera)
{
    // The search starts at the parent; if no ancestor has controllers, the node stays null and
    // Update only advances the clock.
    for (NiNode* pkWalk = pkCamera ? pkCamera->GetParent() : nullptr; pkWalk; pkWalk = pkWalk->GetParent())
    {
        if (pkWalk->GetControllers())
        {
            m_spCameraNode = pkWalk;
            break;
        }
    }
}

CAppAniCamera::~CAppAniCamera() = default;

void CAppAniCamera::Update(float, float fDeltaTime)
{
    m_fTime += fDeltaTime;
    if (m_spCameraNode)
        m_spCameraNode->Update(m_fTime, true);
}

void CAppAniCamera::Restart()
{
    if (m_spCameraNode)
        m_spCameraNode->Update(0.0f, true);
    m_fTime = 0.0f;
}
