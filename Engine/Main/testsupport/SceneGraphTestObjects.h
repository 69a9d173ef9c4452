// Helpers shared by the scene-graph tests (scene objects, nodes, effects and lights):
//   SceneTestController  a time controller that counts its updates, may claim to change transforms, and may move
//                        an object (translation x := time)
//   SceneTestLeaf        a streamable leaf scene object with a model-space bound; keeps the property and effect
//                        states pushed to it and counts its world transform updates
//   SceneTestCuller      a culler that records every object handed to it
//   Scene body writers   the NiObjectNET / NiAVObject / NiNode parts of hand-written scene file bodies
#pragma once

#include "NiAVObject.h"
#include "NiActiveProperties.h"
#include "NiCloningProcess.h"
#include "NiEffectState.h"
#include "NiFrustumCuller.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiTimeController.h"

#include <cstdint>
#include <vector>

class SceneTestController : public NiTimeController
{
    NiDeclareTypeRecord(SceneTestController, NiTimeController)

public:
    explicit SceneTestController(bool bChangesTransforms = false, NiAVObject* pkMoved = nullptr)
        : m_bChangesTransforms(bChangesTransforms), m_pkMoved(pkMoved)
    {
    }

    void Update(float fTime) override
    {
        m_iUpdates++;
        m_fLastTime = fTime;
        if (m_pkMoved)
            m_pkMoved->SetTranslate(NiVector3(fTime, 0.0f, 0.0f));
    }
    bool ChangesTransforms() const override { return m_bChangesTransforms; }

    bool m_bChangesTransforms;
    NiAVObject* m_pkMoved;
    int m_iUpdates = 0;
    float m_fLastTime = 0.0f;
};

class SceneTestLeaf : public NiAVObject
{
    NiDeclareTypeRecord(SceneTestLeaf, NiAVObject)

public:
    static NiObject* Create() { return new SceneTestLeaf; }

    explicit SceneTestLeaf(float fModelRadius = 0.0f) : m_kModelBound(NiVector3::ZERO, fModelRadius) {}

    void RecomputeWorldBound() override { m_kWorldBound.Update(m_kModelBound, m_kWorld); }
    void UpdateWorldTransform() override
    {
        NiAVObject::UpdateWorldTransform();
        m_iWorldUpdates++;
    }
    void PushPropertiesDown(NiActiveProperties* pkState) override { m_spProperties = MergeProperties(pkState, true); }
    void PushEffectsDown(NiEffectState* pkState) override { m_spEffects = pkState; }
    void TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode) override
    {
        m_kByRotate = kRotate;
        m_kByTranslate = kTranslate;
        m_bByAtNode = bAtThisNode;
    }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override
    {
        auto* pkClone = new SceneTestLeaf(m_kModelBound.m_fRadius);
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    NiBoundSphere m_kModelBound;
    NiRefPtr<NiActiveProperties> m_spProperties;
    NiRefPtr<NiEffectState> m_spEffects;
    int m_iWorldUpdates = 0;
    NiMatrix3x3 m_kByRotate = NiMatrix3x3::ZERO;
    NiVector3 m_kByTranslate = NiVector3::ZERO;
    bool m_bByAtNode = false;
};

class SceneTestCuller : public NiFrustumCuller
{
public:
    void ProcessObject(NiAVObject* pkObject) override
    {
        m_kVisited.push_back(pkObject);
        NiFrustumCuller::ProcessObject(pkObject);
    }

    std::vector<NiAVObject*> m_kVisited;
};

// The NiObjectNET part of a body: name (no name from 20.1.0.1 on, where names are string-table indices), no
// extra data, no controller.
inline void WriteNamedPart(SceneBytes& kBody, std::uint32_t uiVersion, const char* pcName)
{
    WriteObjectPart(kBody, uiVersion);
    if (uiVersion >= 0x14010001)
        kBody.U32(NiObjectStream::NULL_LINK_ID);
    else
        kBody.Text(pcName);
    if (uiVersion >= 0x0500000B)
        kBody.U32(0);
    else
        kBody.U32(NiObjectStream::NULL_LINK_ID);
    kBody.U32(NiObjectStream::NULL_LINK_ID);
}

// The NiAVObject part of a body of a file from 5.0.0.19 on: identity transform with a translation.
inline void WriteSceneObjectPart(SceneBytes& kBody, std::uint32_t uiVersion, const char* pcName, std::uint16_t usFlags,
                                 const std::vector<std::uint32_t>& kProperties = {}, float fX = 0.0f)
{
    WriteNamedPart(kBody, uiVersion, pcName);
    kBody.U16(usFlags);
    kBody.F32(fX);
    kBody.F32(0.0f);
    kBody.F32(0.0f);
    for (int i = 0; i < 9; i++)
        kBody.F32(i % 4 == 0 ? 1.0f : 0.0f);
    kBody.F32(1.0f);
    kBody.U32(static_cast<std::uint32_t>(kProperties.size()));
    for (std::uint32_t uiLink : kProperties)
        kBody.U32(uiLink);
    kBody.U32(NiObjectStream::NULL_LINK_ID);
}

// The NiNode part after the scene-object part: child links, then effect links.
inline void WriteNodeLists(SceneBytes& kBody, const std::vector<std::uint32_t>& kChildren,
                           const std::vector<std::uint32_t>& kEffects = {})
{
    kBody.U32(static_cast<std::uint32_t>(kChildren.size()));
    for (std::uint32_t uiLink : kChildren)
        kBody.U32(uiLink);
    kBody.U32(static_cast<std::uint32_t>(kEffects.size()));
    for (std::uint32_t uiLink : kEffects)
        kBody.U32(uiLink);
}
