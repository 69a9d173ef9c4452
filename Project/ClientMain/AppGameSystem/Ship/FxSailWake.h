// FxSailWake: the foam or spray a ship trails at sea, base of the wake kinds (the spray, kind 1, is the effects'
// CAppSailSprayEffect; FxSailFoam and FxSailSpray2 are kinds no stage selects). A wake keeps the node it follows
// (the ship's model), the scale and the record count it was made with; the ship updates it every frame while it
// is attached, detaches it with Destroy and deletes it. The shared data a wake kind needs (built once for every ship of
// that kind) exists between the ocean stage's CreateSharedData and ReleaseSharedData calls of its class (both may be
// called again; a second create keeps the data). Main thread only.
#pragma once

#include <cstdint>

#include "NiNode.h"
#include "NiRefPtr.h"

class FxSailWake
{
public:
    FxSailWake(NiNode* pkAttachNode, float fScale, int32_t iCount)
        : m_spAttachNode(pkAttachNode), m_fScale(fScale), m_iCount(iCount)
    {
    }
    virtual ~FxSailWake() = default;
    FxSailWake(const FxSailWake&) = delete;
    FxSailWake& operator=(const FxSailWake&) = delete;

    // 0 foam, 1 spray, 2 the second spray (the ocean stage's wake kinds).
    virtual int32_t GetKind() const = 0;
    NiNode* GetAttachNode() const { return m_spAttachNode; }
    float GetScale() const { return m_fScale; }
    int32_t GetCount() const { return m_iCount; }

    // The ship's calls: Update every frame while IsAttached (the result is not used), Start to attach, Destroy
    // to detach for good. The kinds without geometry are never attached.
    virtual bool IsAttached() const { return false; }
    virtual bool Update(float /*fTime*/, float /*fDeltaTime*/) { return false; }
    virtual void Start() {}
    virtual void Destroy() {}

private:
    NiRefPtr<NiNode> m_spAttachNode;
    float m_fScale;
    int32_t m_iCount;
};

// The wake of one kind with that kind's shared data.
template <int32_t KIND_VALUE> class FxSailWakeOfKind : public FxSailWake
{
public:
    static constexpr int32_t KIND = KIND_VALUE;

    using FxSailWake::FxSailWake;
    int32_t GetKind() const override { return KIND; }

    static void CreateSharedData() { ms_bSharedData = true; }
    static void ReleaseSharedData() { ms_bSharedData = false; }
    static bool HasSharedData() { return ms_bSharedData; }

private:
    static inline bool ms_bSharedData = false;
};
