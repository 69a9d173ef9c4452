/*
 * Flies a camera by keyboard and mouse through a chain of nodes. The outer node holds position and
 * starting orientation, the yaw node below it turns about Z, the pitch node below that turns about
 * Y, and the camera hangs at the end. WndProc records held movement keys and applies mouse turns
 * at once, while Update moves the outer node by those flags and polls the numpad for turns.
 */
#include "CAppFreeCamera.h"

#include "CAppCameraManager.h"
#include "NiCamera.h"
#include "NiNode.h"

#include <windows.h>

namespace
{
constexpr float PI = 3.14159265358979f;

NiVector3 Normalised(NiVector3 kVector)
{
    kVector.Unitize();
    return kVector;
}

// The turn is multiplied onto the present rotation, so calls add up: two turns of 5 degrees leave
// the node at 10.
void TurnY(NiNode* pkNode, float fAngle)
{
    NiMatrix3x3 kTurn;
    kTurn.MakeYRotation(fAngle);
    pkNode->SetRotate(pkNode->GetRotate() * kTurn);
}

void TurnZ(NiNode* pkNode, float fAngle)
{
    NiMatrix3x3 kTurn;
    kTurn.MakeZRotation(fAngle);
    pkNode->SetRotate(pkNode->GetRotate() * kTurn);
}
} // namespace

CAppFreeCamera::CAppFreeCamera(NiCamera* pkCamera) : CAppCameraBase(pkCamera)
{
    // The camera's pose is saved for the outer node and replaced by a fixed quarter turn at the
    // origin. With an offset left on it, the camera would swing around the pivot instead of
    // turning on the spot.
    if (m_spCamera)
    {
        m_kSavedRotate = m_spCamera->GetRotate();
        m_kSavedTranslate = m_spCamera->GetTranslate();
        NiMatrix3x3 kLook;
        kLook.MakeXRotation(-PI * 0.5f);
        m_spCamera->SetRotate(kLook);
        m_spCamera->SetTranslate(NiVector3::ZERO);
    }
    m_spPitchNode = new NiNode;
    m_spYawNode = new NiNode;
    if (m_spCamera)
    {
        m_spPitchNode->AddChildNode(m_spCamera);
        m_spCamera->Update(0.0f, true);
    }
    m_spYawNode->AddChildNode(m_spPitchNode);
    m_spPitchNode->Update(0.0f, true);
    m_spCameraNode = new NiNode;
    m_spCameraNode->SetRotate(m_kSavedRotate);
    m_spCameraNode->SetTranslate(m_kSavedTranslate);
    m_spCameraNode->AddChildNode(m_spYawNode);
    m_spCameraNode->Update(0.0f, true);
}

CAppFreeCamera::~CAppFreeCamera()
{
    m_spYawNode = nullptr;
    m_spPitchNode = nullptr;
}

void CAppFreeCamera::Update(float, float fDeltaTime)
{
    NiVector3 kPosition = m_spCameraNode->GetTranslate();
    const float fSpeed = m_fMoveSpeed;
    if (m_spCamera)
    {
        const NiMatrix3x3& kWorld = m_spCamera->GetWorldRotate();
        const NiVector3 kLook = Normalised(kWorld.GetColumn(0));
        const NiVector3 kRight = Normalised(kWorld.GetColumn(2));
        // With opposite keys held, the one tested first wins. Only x and y change, so the height
        // stays; looking 60 degrees down halves the ground step, as the look vector is not
        // levelled and rescaled.
        if (m_bForward)
        {
            kPosition.x += kLook.x * fSpeed;
            kPosition.y += kLook.y * fSpeed;
        }
        else if (m_bBack)
        {
            kPosition.x -= kLook.x * fSpeed;
            kPosition.y -= kLook.y * fSpeed;
        }
        if (m_bLeft)
            kPosition = kPosition - kRight * fSpeed;
        else if (m_bRight)
            kPosition = kPosition + kRight * fSpeed;
    }
    if (m_bUp)
        kPosition.z += fSpeed * 0.7f;
    else if (m_bDown)
        kPosition.z -= fSpeed * 0.7f;

    // GetAsyncKeyState reads the keyboard whichever program is in front, so without the focus test
    // the camera would turn while the user types elsewhere.
    if (GetFocus())
    {
        // The rotate speed is in degrees per second: 90 over 0.5 s gives 45 degrees, or PI / 4.
        const float fAngle = fDeltaTime * m_fRotateSpeed * PI / 180.0f;
        if (GetAsyncKeyState(VK_NUMPAD8) & 0x8000)
            TurnY(m_spPitchNode, fAngle);
        else if (GetAsyncKeyState(VK_NUMPAD5) & 0x8000)
            TurnY(m_spPitchNode, -fAngle);
        if (GetAsyncKeyState(VK_NUMPAD6) & 0x8000)
            TurnZ(m_spYawNode, fAngle);
        else if (GetAsyncKeyState(VK_NUMPAD4) & 0x8000)
            TurnZ(m_spYawNode, -fAngle);
    }
    // The new position reaches the camera's world transform only through the Update that follows.
    m_spCameraNode->SetTranslate(kPosition);
    m_spCameraNode->Update(0.0f, true);
}

bool CAppFreeCamera::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppCameraManager* pkManager = CAppCameraManager::GetInstancePointer();
    switch (uiMsg)
    {
    case WM_KEYDOWN:
    case WM_KEYUP:
    {
        const bool bDown = uiMsg == WM_KEYDOWN;
        switch (wParam)
        {
        case 'W':
            m_bForward = bDown;
            return true;
        case 'S':
            m_bBack = bDown;
            return true;
        case 'A':
            m_bLeft = bDown;
            return true;
        case 'D':
            m_bRight = bDown;
            return true;
        case 'R':
            m_bUp = bDown;
            return true;
        case 'F':
            m_bDown = bDown;
            return true;
        default:
            break;
        }
        // Speed keys act on the press alone, and the keyboard's auto-repeat keeps stepping while
        // one is held.
        if (!bDown || !pkManager)
            return false;
        if (wParam == 'Z')
        {
            pkManager->SetMoveSpeed(pkManager->GetMoveSpeed() + 1.0f);
            return true;
        }
        // The limit is tested before the step: 5.5 still asks for 4.5, while at 5.0 the key goes
        // unhandled.
        if (wParam == 'X' && pkManager->GetMoveSpeed() > 5.0f)
        {
            pkManager->SetMoveSpeed(pkManager->GetMoveSpeed() - 1.0f);
            return true;
        }
        if (wParam == VK_NUMPAD7)
        {
            pkManager->SetRotateSpeed(pkManager->GetRotateSpeed() + 1.0f);
            return true;
        }
        if (wParam == VK_NUMPAD9 && pkManager->GetRotateSpeed() > 5.0f)
        {
            pkManager->SetRotateSpeed(pkManager->GetRotateSpeed() - 1.0f);
            return true;
        }
        return false;
    }
    case WM_MOUSEMOVE:
    {
        if (!m_bDragging)
            return false;
        // The signed cast matters during capture, when the pointer can be left of or above the
        // window: 65531 has to read as -5.
        const auto sX = static_cast<int16_t>(LOWORD(lParam));
        const auto sY = static_cast<int16_t>(HIWORD(lParam));
        const auto sDx = static_cast<int16_t>(sX - m_sLastX);
        const auto sDy = static_cast<int16_t>(sY - m_sLastY);
        // 2000 pixels make a half turn, so a drag of 100 pixels turns by 9 degrees.
        TurnY(m_spPitchNode, -float(sDy) / 2000.0f * PI);
        TurnZ(m_spYawNode, float(sDx) / 2000.0f * PI);
        m_sLastX = sX;
        m_sLastY = sY;
        m_spCameraNode->Update(0.0f, true);
        return true;
    }
    case WM_RBUTTONDOWN:
        // Capture keeps the moves and the button release coming after the pointer leaves the
        // window; without it a release outside would leave m_bDragging set.
        SetCapture(hWnd);
        // Starting from the press position keeps the first move from jumping by the distance to an
        // old one.
        m_sLastX = static_cast<int16_t>(LOWORD(lParam));
        m_sLastY = static_cast<int16_t>(HIWORD(lParam));
        m_bDragging = true;
        return false;
    case WM_RBUTTONUP:
        ReleaseCapture();
        m_bDragging = false;
        return false;
    default:
        return false;
    }
}
