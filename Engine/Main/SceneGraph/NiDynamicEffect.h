// NiDynamicEffect: the base of the scene objects that change how other geometry is drawn (lights and texture
// effects).
//
// An effect sits in the scene graph like any object (its world transform gives position and direction) and
// reaches geometry through the nodes it is attached to. It lists those nodes (affected nodes, kept in step with
// each node's effect list) and the nodes below which it must not act (unaffected nodes). Neither list holds
// references. Destroying an effect detaches it from every node first, so no node keeps a dangling effect; a node
// destroyed first removes itself from the affected lists of its effects, and leaves the unaffected lists, which
// watch their nodes (NiLinkWatch).
//
// Each effect takes a process-wide index (atomic counter; the first effect gets 2) that orders effects inside an
// effect state, and a revision that grows whenever its world data change. Main thread apart from construction.
#pragma once

#include "NiAVObject.h"
#include "NiLinkWatch.h"
#include "NiTPointerList.h"

#include <atomic>
#include <cstdint>

class NiNode;

class NiDynamicEffect : public NiAVObject, private NiLinkWatcher
{
    NiDeclareTypeRecord(NiDynamicEffect, NiAVObject)

public:
    // Effect kinds; kinds up to MAX_LIGHT_TYPE are lights.
    enum EffectType : std::uint8_t
    {
        AMBIENT_LIGHT = 0,
        POINT_LIGHT = 2,
        DIR_LIGHT = 3,
        SPOT_LIGHT = 4,
        TEXTURE_EFFECT = 5,
        MAX_LIGHT_TYPE = 4,
        EFFECT_TYPE_UNSET = 255
    };

    using NodeList = NiTPointerList<NiNode*>;

    ~NiDynamicEffect() override;

    bool GetSwitch() const { return m_bOn; }
    // A change is a change of what materials read of the effect: remembered material checks are invalidated.
    void SetSwitch(bool bOn);
    std::uint8_t GetEffectType() const { return m_ucEffectType; }
    std::uint32_t GetIndex() const { return m_uiIndex; }
    // Reserved for the renderer; the engine only clears and clones it.
    std::uint32_t GetRendererWord() const { return m_uiRendererWord; }
    void SetRendererWord(std::uint32_t uiWord) { m_uiRendererWord = uiWord; }
    std::uint32_t GetRevisionID() const { return m_uiRevisionID; }
    void IncRevisionID() { m_uiRevisionID++; }

    // The texture type an effect state files a texture effect under (0 projected light, 1 projected shadow,
    // 2 environment map, 3 fog map); -1 for effects that are no texture effect.
    virtual int GetTextureTypeForState() const;

    // --- Affected and unaffected nodes ---
    // Lists the node (at the head) and attaches this effect to it; nothing when already listed.
    void AttachAffectedNode(NiNode* pkNode);
    void DetachAffectedNode(NiNode* pkNode);
    void DetachAllAffectedNodes();
    const NodeList& GetAffectedNodeList() const { return m_kAffectedNodeList; }
    // Excludes the subtree below the node (at the head of the list; nothing when already listed).
    void AttachUnaffectedNode(NiNode* pkNode);
    void DetachUnaffectedNode(NiNode* pkNode);
    void DetachAllUnaffectedNodes();
    bool IsUnaffectedNode(const NiNode* pkNode) const;
    const NodeList& GetUnaffectedNodeList() const { return m_kUnaffectedNodeList; }

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    explicit NiDynamicEffect(std::uint8_t ucEffectType);

    // The NiDynamicEffect part of a clone: the NiAVObject part, switch, renderer word and revision (the clone
    // keeps its own kind and index; no node list is copied).
    void CopyMembers(NiDynamicEffect* pkClone, NiCloningProcess& kCloning);

private:
    void ForgetLinkedObject(const NiAVObject* pkObject) override;

    bool m_bOn;
    std::uint8_t m_ucEffectType;
    std::uint32_t m_uiIndex;
    std::uint32_t m_uiRendererWord;
    std::uint32_t m_uiRevisionID;
    NodeList m_kAffectedNodeList;
    NodeList m_kUnaffectedNodeList;

    static std::atomic<std::uint32_t> ms_uiNextIndex;
};
