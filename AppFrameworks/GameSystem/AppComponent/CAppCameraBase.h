// CAppCameraBase: what every game camera shares: the engine camera it shows through, the node whose local
// transform the camera class drives, the transform the free camera saved, and the input switch the camera manager
// sets. The per-frame update, the window messages, the wheel and the zoom steps are virtual; the base does nothing
// with them (a plain camera over an engine camera keeps whatever transform its owner gives it).
//
// Owned by CAppCameraManager, which deletes its cameras when its list is rebuilt. Main thread only (frames and
// window messages run under the global lock). Nothing is reported: missing nodes make the operations do nothing.
#pragma once

#include "NiMatrix3x3.h"
#include "NiRefPtr.h"
#include "NiTypeRecord.h"
#include "NiVector3.h"
#include "windef.h"

class NiCamera;
class NiNode;

class CAppCameraBase
{
    NiDeclareRootTypeRecord(CAppCameraBase)

public:
    // A camera over the engine camera (held by reference; null allowed) without a node of its own.
    explicit CAppCameraBase(NiCamera* pkCamera = nullptr);
    virtual ~CAppCameraBase();
    CAppCameraBase(const CAppCameraBase&) = delete;
    CAppCameraBase& operator=(const CAppCameraBase&) = delete;

    virtual void Update(float fAccumTime, float fDeltaTime);
    // True when the message was used.
    virtual bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual void ZoomIn();
    virtual void ZoomOut();
    virtual bool IsTargetCamera() const;

    NiCamera* GetNiCamera() const;
    NiNode* GetCameraNode() const;
    // The camera node's local translation (zero without a node).
    void GetCameraPosition(NiVector3& kPosition) const;
    // The engine camera's name, else the camera node's, else "NONAME_CAMERA".
    const char* GetName() const;

    void SetInputDisabled(bool bDisabled) { m_bInputDisabled = bDisabled; }
    bool IsInputDisabled() const { return m_bInputDisabled; }

protected:
    NiRefPtr<NiCamera> m_spCamera;
    NiRefPtr<NiNode> m_spCameraNode;
    NiMatrix3x3 m_kSavedRotate = NiMatrix3x3::IDENTITY;
    NiVector3 m_kSavedTranslate = NiVector3::ZERO;
    bool m_bInputDisabled = false;
};
