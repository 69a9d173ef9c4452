// CAppAttachedEffectList: the visual effects attached to an actor (the stun marker, buff effects, the skill
// controller's effects). The effects belong to the effect manager, reached through CAppObjectEffectServices: taking an
// effect out of the list hands it back. Held by value in each actor. Main thread, or a loader thread under the
// global lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CAppEffectBase;
class NiAVObject;

class CAppAttachedEffectList
{
public:
    CAppAttachedEffectList() = default;
    virtual ~CAppAttachedEffectList() { RemoveAll(); }
    CAppAttachedEffectList(const CAppAttachedEffectList&) = delete;
    CAppAttachedEffectList& operator=(const CAppAttachedEffectList&) = delete;

    // The manager's effect on the node, appended; null (nothing appended) when the manager gives none.
    CAppEffectBase* AddEffect(const char* pcName, NiAVObject* pkParent, uint32_t uiOwnerID, int32_t iFlag,
                              float fScale);
    // Taken out and handed back; an effect the list does not hold is left alone.
    void RemoveEffect(CAppEffectBase* pkEffect);
    // The first effect of that name taken out and handed back.
    void RemoveByName(const char* pcName);
    void RemoveAll();
    void SetHidden(bool bHidden);
    // Every effect updates; finished ones are handed back and the list compacted.
    virtual void Update(float fTime, float fDelta);

    std::size_t GetCount() const { return m_kEffects.size(); }
    bool IsEmpty() const { return m_kEffects.empty(); }
    CAppEffectBase* GetAt(std::size_t uiIndex) const
    {
        return uiIndex < m_kEffects.size() ? m_kEffects[uiIndex] : nullptr;
    }

private:
    std::vector<CAppEffectBase*> m_kEffects;
};
