// CAppShadowTechnique: one way of drawing character shadows (1 blob discs, 2 the shadow map), switched by the
// shadow manager. Owned by the shadow manager; main thread.
#pragma once

#include <cstdint>

class CAppShadowTechnique
{
public:
    virtual ~CAppShadowTechnique();

    // The scene goes: the technique forgets it.
    virtual void DetachScene() = 0;
    // Once per frame in town and port.
    virtual void Update() = 0;
    // Switches the scene's receiving geometry to the technique's materials (on) or back (off).
    virtual void SetReceivers(bool bOn) = 0;
    virtual int32_t GetKind() const = 0;
};
