// CAppEffectBase: the interface of every effect the effect manager holds in its lists. The manager registers an
// effect (Start), updates it once a frame until Update answers false, and then destroys it (Destroy). Main thread.
#pragma once

class NiAVObject;
class NiNode;

class CAppEffectBase
{
public:
    // The effect's root scene node; its parent is one of the manager's roots while the effect is shown.
    virtual NiNode* GetRoot() = 0;
    // The effect's name (the effect file name for named effects), null when it has none.
    virtual const char* GetName() const { return nullptr; }
    virtual void SetName(const char* /*pcName*/) {}
    virtual ~CAppEffectBase() = default;
    // Advances the effect to the frame's accumulated time; false once the effect has ended.
    virtual bool Update(float fTime, float fDeltaTime) = 0;
    // Called once when the effect is registered with the manager (after its root is attached).
    virtual void Start() = 0;
    // Deletes the effect.
    virtual void Destroy() = 0;
    // True exempts the effect from the manager's distance culling.
    virtual bool IsCullExempt() const { return false; }
    // The scene node the effect follows; null for an effect that follows none.
    virtual const NiAVObject* GetFollowedNode() const { return nullptr; }
    // Hidden with its owner: the root stays culled whatever the distance culling finds, until shown again.
    void SetHidden(bool bHidden);
    bool IsHidden() const { return m_bHidden; }

private:
    bool m_bHidden = false;
};
