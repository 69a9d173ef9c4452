// CAppObjectTargetServices: what the world objects, the input and the stages ask of the target panel: the
// selected target, its clearing and release, a selection by id, and whether a point lies on the panel. Every
// operation is pure: the client answers them with its target link (CAppClientObjectTargetLinks), installed at
// start-up with the other object links; its start-up check names the topic when it is missing. While nothing is
// installed (the libraries' own tests, a tool) CAppObjectTargetServicesAbsent answers: nothing targeted. Main
// thread.
#pragma once

#include <cstdint>

class CAppObjectBase;

class CAppObjectTargetServices
{
public:
    virtual ~CAppObjectTargetServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectTargetServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectTargetServices* pkServices);
    static bool IsInstalled();

    // The selected target's id (0xFFFFFFFF none) and object (null none).
    virtual uint32_t GetTargetId() = 0;
    virtual CAppObjectBase* GetTargetObject() = 0;
    virtual void ClearTarget() = 0;
    virtual void ReleaseTarget() = 0;
    // The target system selects the object by id (it must exist and not be scenery).
    virtual void SelectTargetById(uint32_t uiObjectID) = 0;
    // Whether the point lies on the selected target's panel.
    virtual bool TargetPanelHitTest(int16_t sX, int16_t sY) = 0;
    // The object becomes the target unless it already is.
    virtual void SetCurrentTarget(uint32_t uiObjectID) = 0;
};

// The stand-in while nothing is installed: nothing targeted (0xFFFFFFFF, null), nothing to clear or select, no
// panel. Tests derive their target answers from it.
class CAppObjectTargetServicesAbsent : public CAppObjectTargetServices
{
public:
    uint32_t GetTargetId() override { return 0xFFFFFFFFu; }
    CAppObjectBase* GetTargetObject() override { return nullptr; }
    void ClearTarget() override {}
    void ReleaseTarget() override {}
    void SelectTargetById(uint32_t) override {}
    bool TargetPanelHitTest(int16_t, int16_t) override { return false; }
    void SetCurrentTarget(uint32_t) override {}
};
