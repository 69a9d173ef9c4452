/*
 * Supplies the neutral behaviour that camera classes override: updates and zooms do nothing, and
 * message handlers report the message as unused. The accessors tolerate a missing engine camera or
 * node.
 */
#include "CAppCameraBase.h"

#include "NiCamera.h"
#include "NiNode.h"

CAppCameraBase::CAppCameraBase(NiCamera* pkCamera) : m_spCamera(pkCamera) {}

CAppCameraBase::~CAppCameraBase()
{
    m_spCameraNode = nullptr;
    m_spCamera = nullptr;
}

void CAppCameraBase::Update(float, float) {}

bool CAppCameraBase::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool CAppCameraBase::OnMouseWheel(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

void CAppCameraBase::ZoomIn() {}

void CAppCameraBase::ZoomOut() {}

bool CAppCameraBase::IsTargetCamera() const
{
    return false;
}

NiCamera* CAppCameraBase::GetNiCamera() const
{
    return m_spCamera;
}

NiNode* CAppCameraBase::GetCameraNode() const
{
    return m_spCameraNode;
}

void CAppCameraBase::GetCameraPosition(NiVector3& kPosition) const
{
    // This is relative to the node's parent, so it equals the world position only when no ancestor
    // transforms the node.
    kPosition = m_spCameraNode ? m_spCameraNode->GetTranslate() : NiVector3::ZERO;
}

const char* CAppCameraBase::GetName() const
{
    const char* pcName = m_spCamera ? m_spCamera->GetName().GetString() : nullptr;
    // An empty name counts as missing, so the search moves on to the node's name and then to the
    // fixed text; the result is never null.
    if (pcName && pcName[0])
        return pcName;
    pcName = m_spCameraNode ? m_spCameraNode->GetName().GetString() : nullptr;
    if (pcName && pcName[0])
        return pcName;
    return "NONAME_CAMERA";
}
