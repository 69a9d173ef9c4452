// CAppHitShake: the short shake of a body when a hit lands, by a definition of the damage table (reached through
// CAppObjectResourceServices): type 0 turns listed bones by angles growing over the duration, type 1 moves the shaken
// node sideways by a fading wave (it fades out one second after the start whatever the duration). Owned by
// callback actors that have a definition; the nodes belong to the model. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NiRefPtr.h"
#include "NiVector3.h"

class NiAVObject;
class NiNode;

// A shake of the damage table: bones with three angles in degrees (type 0), or the whole node (type 1).
struct CAppHitShakeDefinition
{
    struct Bone
    {
        std::string m_kName;
        float m_afDegrees[3] = {};
    };
    std::vector<Bone> m_kBones;
    float m_fDuration = 0.2f;
    int32_t m_iType = 1;
};

class CAppHitShake
{
public:
    enum : int32_t
    {
        BONES = 0,
        POSITION = 1
    };

    // Takes the definition of the key (the default one without it) and finds its bones in the model; false
    // without a node.
    bool Setup(NiNode* pkNode, NiNode* pkModelRoot, const char* pcKey);
    // From the hit reaction: the shake starts now (type 1 saves the node's world position).
    void Start(float fTime);
    void Update(float fTime, float fDelta);

    bool IsActive() const { return m_fStartTime != 0.0f; }
    const CAppHitShakeDefinition& GetDefinition() const { return m_kDefinition; }
    std::size_t GetBoneCount() const { return m_kBones.size(); }

private:
    std::vector<NiRefPtr<NiAVObject>> m_kBones;
    std::vector<float> m_kScratch;
    NiVector3 m_kSaved{0.0f, 0.0f, 0.0f};
    NiNode* m_pkNode = nullptr;
    NiNode* m_pkModelRoot = nullptr;
    float m_fStartTime = 0.0f;
    float m_fElapsed = 0.0f;
    int32_t m_iType = POSITION;
    CAppHitShakeDefinition m_kDefinition;
    uint32_t m_uiRandom = 1;
};
