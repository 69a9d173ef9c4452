// CAppEffectObject: the plain shown effect. A new root node holds the model clone as its only child, so the
// effect is placed, turned and scaled through the root without touching the clone's own transform. It plays one
// animation length from its first update and then ends, unless it loops. The object owns its root (and with it
// the clone); the effect manager destroys the object. Main thread.
#pragma once

#include "CAppEffectBase.h"
#include "NiRefPtr.h"

class NiAVObject;
class NiNode;
class NiSpatialTransform;

class CAppEffectObject : public CAppEffectBase
{
public:
    // The animation length is the model's "AnimLength" datum, else the largest end key time of its controllers.
    // A null model leaves the object without a root. The root is updated by the first SetTransform, or by Start
    // when nothing placed it, so a new effect is updated once before it is shown.
    explicit CAppEffectObject(NiAVObject* pkModel);
    ~CAppEffectObject() override;

    NiNode* GetRoot() override { return m_spRoot; }
    const char* GetName() const override;
    void SetName(const char* pcName) override;
    bool Update(float fTime, float fDeltaTime) override;
    // Starts every controller under the root at the current frame time and takes the property and effect states
    // of the root's new parent.
    void Start() override;
    void Destroy() override;

    // Places the root: the translation always, the rotation with bCopyRotation (remembered for later updates),
    // the absolute scale with bCopyScale; then updates the root at the current frame time.
    void SetTransform(const NiSpatialTransform& kSource, bool bCopyRotation, bool bCopyScale);

    float GetAnimLength() const { return m_fAnimLength; }
    float GetStartTime() const { return m_fStartTime; }
    bool GetLoop() const { return m_bLoop; }
    void SetLoop(bool bLoop) { m_bLoop = bLoop; }
    bool GetCopyRotation() const { return m_bCopyRotation; }

protected:
    // The ended effect's controllers are stopped.
    void StopControllers();

    NiRefPtr<NiNode> m_spRoot;
    float m_fAnimLength = 0.0f;
    float m_fStartTime = 0.0f;
    bool m_bLoop = false;
    bool m_bCopyRotation = false;
    bool m_bPlaced = false; // the root was updated since it was made
};
