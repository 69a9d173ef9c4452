// CAppFreeCamera: a camera of the map's scene (or the free copy of the target camera) that a developer moves with
// W/S/A/D/R/F, turns with the right mouse button dragged and with the numeric keypad (8/5 pitch, 4/6 yaw), and
// whose speeds Z/X and keypad 7/9 change through the camera manager's items.
//
// It rebuilds the engine camera's place as camera node -> yaw node -> pitch node -> engine camera: the camera node
// takes the engine camera's old local transform, so the view stays where it was. Movement is a fixed step per
// update; keypad turning is scaled by the frame time and happens only while the program has the keyboard focus.
// Owned by CAppCameraManager; main thread only.
#pragma once

#include "CAppCameraBase.h"

#include <cstdint>

class CAppFreeCamera : public CAppCameraBase
{
    NiDeclareTypeRecord(CAppFreeCamera, CAppCameraBase)

public:
    explicit CAppFreeCamera(NiCamera* pkCamera);
    ~CAppFreeCamera() override;

    void Update(float fAccumTime, float fDeltaTime) override;
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;

    void SetMoveSpeed(float fSpeed) { m_fMoveSpeed = fSpeed; }
    float GetMoveSpeed() const { return m_fMoveSpeed; }
    void SetRotateSpeed(float fSpeed) { m_fRotateSpeed = fSpeed; }
    float GetRotateSpeed() const { return m_fRotateSpeed; }
    NiNode* GetPitchNode() const { return m_spPitchNode; }
    NiNode* GetYawNode() const { return m_spYawNode; }

private:
    NiRefPtr<NiNode> m_spPitchNode;
    NiRefPtr<NiNode> m_spYawNode;
    bool m_bDragging = false;
    int16_t m_sLastX = 0;
    int16_t m_sLastY = 0;
    bool m_bForward = false;
    bool m_bBack = false;
    bool m_bLeft = false;
    bool m_bRight = false;
    bool m_bUp = false;
    bool m_bDown = false;
    float m_fMoveSpeed = 100.0f;
    float m_fRotateSpeed = 90.0f; // degrees per second
};
