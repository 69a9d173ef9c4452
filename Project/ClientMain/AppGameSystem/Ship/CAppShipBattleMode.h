// CAppShipBattleMode: the interface the user ship control drives in a battle mode (the general cannon mode and
// the special-weapon modes): the four attack keys, clicks on the sea, the per-frame update, showing and hiding
// its displays and the progress of its cooldown. The base does nothing; the control owns the mode objects.
// Main thread only.
#pragma once

class NiVector3;

class CAppShipBattleMode
{
public:
    virtual ~CAppShipBattleMode() = default;
    virtual void Update(float /*fTime*/, float /*fDeltaTime*/) {}
    virtual void Show(bool /*bShow*/) {}
    virtual void OnClick(const NiVector3& /*kPosition*/) {}
    virtual void FrontAttack() {}
    virtual void LeftAttack() {}
    virtual void RightAttack() {}
    virtual void BackAttack() {}
    // 0.0 (just fired) to 1.0 (ready).
    virtual float GetCoolTimeProgress() const { return 1.0f; }
};
