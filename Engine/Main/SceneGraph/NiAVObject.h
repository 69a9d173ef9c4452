// NiAVObject: the base of everything that sits in the scene graph (nodes, geometry, cameras, lights, portals).
//
// An object has a parent (the node that holds it, not referenced), a local transform relative to the parent and
// a world transform recomputed by the update passes, a world bounding sphere, a list of render-state properties
// (referenced), an optional collision object (referenced) and a 16-bit flag word. It defines the passes that run
// over the tree every frame: the full, selective and rigid downward updates, the push-down of render-state
// properties and dynamic effects, culling and the purge of renderer data. Leaf behaviour is implemented here;
// NiNode carries every pass on to its children.
//
// The scene graph is built, updated and culled on one thread (the main thread). Failures are results: searches
// answer null; malformed scene files fail the stream's load.
#pragma once

#include "NiBoundSphere.h"
#include "NiMatrix3x3.h"
#include "NiObjectNET.h"
#include "NiRefPtr.h"
#include "NiSpatialTransform.h"
#include "NiTPointerList.h"
#include "NiVector3.h"

#include <cstdint>

class NiActiveProperties;
class NiCollisionObject;
class NiEffectState;
class NiFrustumCuller;
class NiNode;
class NiProperty;
class NiRenderer;

class NiAVObject : public NiObjectNET
{
    NiDeclareTypeRecord(NiAVObject, NiObjectNET)

public:
    // Flag bits. Bits 5 and 8-15 carry nothing here; they are kept, copied and streamed as they stand.
    enum : std::uint16_t
    {
        APP_CULLED_MASK = 0x0001,
        SELECTIVE_UPDATE_MASK = 0x0002,
        SELECTIVE_XFORMS_MASK = 0x0004,
        SELECTIVE_PROP_CONTROLLER_MASK = 0x0008,
        SELECTIVE_RIGID_MASK = 0x0010,
        SORT_OBJECT_MASK = 0x0040,
        FORCE_SELECTIVE_XFORMS_MASK = 0x0080,
        DEFAULT_FLAGS = SELECTIVE_RIGID_MASK
    };

    using PropertyList = NiTPointerList<NiRefPtr<NiProperty>>;

    NiAVObject();
    ~NiAVObject() override;

    NiAVObject(const NiAVObject&) = delete;
    NiAVObject& operator=(const NiAVObject&) = delete;

    // --- Place in the tree ---
    NiNode* GetParent() const { return m_pkParent; }
    // Detaches the object from its present parent (that parent's RemoveChildNode), then stores the new one.
    // Used by NiNode only.
    void SetParent(NiNode* pkParent);

    // --- Local and world transforms, world bound ---
    const NiVector3& GetTranslate() const { return m_kLocal.m_kTranslate; }
    void SetTranslate(const NiVector3& kTranslate) { m_kLocal.m_kTranslate = kTranslate; }
    const NiMatrix3x3& GetRotate() const { return m_kLocal.m_kRotate; }
    void SetRotate(const NiMatrix3x3& kRotate) { m_kLocal.m_kRotate = kRotate; }
    float GetScale() const { return m_kLocal.m_fScale; }
    void SetScale(float fScale) { m_kLocal.m_fScale = fScale; }
    const NiSpatialTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const NiSpatialTransform& kLocal) { m_kLocal = kLocal; }

    const NiVector3& GetWorldTranslate() const { return m_kWorld.m_kTranslate; }
    void SetWorldTranslate(const NiVector3& kTranslate) { m_kWorld.m_kTranslate = kTranslate; }
    const NiMatrix3x3& GetWorldRotate() const { return m_kWorld.m_kRotate; }
    void SetWorldRotate(const NiMatrix3x3& kRotate) { m_kWorld.m_kRotate = kRotate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    void SetWorldScale(float fScale) { m_kWorld.m_fScale = fScale; }
    const NiSpatialTransform& GetWorldTransform() const { return m_kWorld; }
    void SetWorldTransform(const NiSpatialTransform& kWorld) { m_kWorld = kWorld; }

    const NiBoundSphere& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const NiBoundSphere& kBound) { m_kWorldBound = kBound; }

    // --- Flags ---
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }
    bool GetAppCulled() const { return GetBit(APP_CULLED_MASK); }
    void SetAppCulled(bool bCulled) { SetBit(bCulled, APP_CULLED_MASK); }
    bool GetSelectiveUpdate() const { return GetBit(SELECTIVE_UPDATE_MASK); }
    void SetSelectiveUpdate(bool bSet) { SetBit(bSet, SELECTIVE_UPDATE_MASK); }
    bool GetSelectiveUpdateTransforms() const { return GetBit(SELECTIVE_XFORMS_MASK); }
    void SetSelectiveUpdateTransforms(bool bSet) { SetBit(bSet, SELECTIVE_XFORMS_MASK); }
    bool GetSelectiveUpdatePropertyControllers() const { return GetBit(SELECTIVE_PROP_CONTROLLER_MASK); }
    void SetSelectiveUpdatePropertyControllers(bool bSet) { SetBit(bSet, SELECTIVE_PROP_CONTROLLER_MASK); }
    bool GetSelectiveUpdateRigid() const { return GetBit(SELECTIVE_RIGID_MASK); }
    void SetSelectiveUpdateRigid(bool bSet) { SetBit(bSet, SELECTIVE_RIGID_MASK); }
    // Per-frame sort marker: written by sort-adjust nodes while culling, read by the alpha accumulator.
    bool GetSortObject() const { return GetBit(SORT_OBJECT_MASK); }
    void SetSortObject(bool bSet) { SetBit(bSet, SORT_OBJECT_MASK); }
    // Forces the selective update to recompute this object's transforms.
    bool GetSelectiveUpdateForceTransforms() const { return GetBit(FORCE_SELECTIVE_XFORMS_MASK); }
    void SetSelectiveUpdateForceTransforms(bool bSet) { SetBit(bSet, FORCE_SELECTIVE_XFORMS_MASK); }

    // --- Properties ---
    // Adds at the head of the list; null is ignored.
    void AddRenderProperty(NiProperty* pkProperty);
    // Removes the property when it is attached.
    void RemoveRenderProperty(NiProperty* pkProperty);
    // Removes the first property of the type and hands it out (null when none).
    NiRefPtr<NiProperty> RemoveRenderPropertyOfType(int iType);
    void RemoveAllRenderProperties();
    // The first property of the type from the head of the list, or null.
    NiProperty* FindProperty(int iType) const;
    const PropertyList& GetPropertyList() const { return m_kPropertyList; }
    PropertyList& GetPropertyList() { return m_kPropertyList; }

    // Builds the effective properties from the ancestors and pushes them down from this object.
    void RebuildPropertyState();
    // Builds the effect state reaching this object from its ancestors (null for a root) and pushes it down.
    void RebuildEffectState();
    // State with this object's properties merged in: the state itself when the object has none; otherwise a
    // copy when bCopy is set, else the state changed in place. Later properties in the list override earlier
    // ones of the same type.
    NiRefPtr<NiActiveProperties> MergeProperties(NiActiveProperties* pkState, bool bCopy) const;

    // --- Collision object ---
    NiCollisionObject* GetCollisionObject() const { return m_spCollisionObject; }
    // Replaces the reference; a new collision object owned by another object is given this one as its owner.
    void SetCollisionObject(NiCollisionObject* pkCollision);

    // --- Update and culling entry points ---
    // Full downward update of the subtree, then the ancestors' bounds (their PropagateUpdateUp).
    void Update(float fTime, bool bUpdateControllers = true);
    // Runs the controllers of the attached properties (when bProperties is set) and then this object's chain.
    void RunControllers(float fTime, bool bProperties);
    // Nothing when the object is culled by the application; otherwise the culler's ProcessObject.
    void Cull(NiFrustumCuller& kCuller);

    // --- Virtual passes (NiNode carries them to the children) ---
    virtual void UpdateSubtreeControllers(float fTime);
    virtual void UpdateBound();
    virtual void TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode);
    virtual void MarkMaterialsForUpdate(bool bUpdate);
    virtual void MarkDefaultMaterialForUpdate(bool bUpdate);
    // This object when the handle is non-null and equals its name, else null.
    virtual NiAVObject* FindObjectNamed(const NiInternedString& kName);
    // Computes the selective-update flag bits 1-4 of the subtree (call after structure or controllers change).
    virtual void SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid);
    virtual void PropagateUpdateDown(float fTime, bool bUpdateControllers);
    virtual void PropagateSelectedUpdateDown(float fTime);
    virtual void PropagateRigidUpdateDown(float fTime);
    virtual void PushPropertiesDown(NiActiveProperties* pkState);
    virtual void PushEffectsDown(NiEffectState* pkState);
    // World transform from the parent's, then the collision object's world data.
    virtual void UpdateWorldTransform();
    virtual void RecomputeWorldBound();
    virtual void CullContents(NiFrustumCuller& kCuller);
    // Hands an attached material property to the renderer's material purge.
    virtual void PurgeRendererData(NiRenderer* pkRenderer);

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;

    // The flag conversions of files older than 5.0.0.1 (inserted bits), applied in order.
    static std::uint16_t ConvertLegacyFlags(std::uint32_t uiFileVersion, std::uint16_t usFlags);

protected:
    // Nodes keep their children's parent pointers in step with their child arrays.
    friend class NiNode;

    // The NiAVObject part of a clone: NiObjectNET's part, the flags, the local transform, the shared clones of
    // the properties (in the same order) and a clone of the collision object.
    void CopyMembers(NiAVObject* pkClone, NiCloningProcess& kCloning);

    // Any controller of this object's chain changes transforms.
    bool HasTransformController() const;
    // Any attached property has controllers.
    bool HasPropertyControllers() const;

    // The properties of this object and its ancestors merged into a new state private to one rebuild request
    // (each object merges its own in place; the root starts from the default properties).
    NiRefPtr<NiActiveProperties> GatherPropertyState();

    bool GetBit(std::uint16_t usMask) const { return (m_usFlags & usMask) != 0; }
    void SetBit(bool bSet, std::uint16_t usMask)
    {
        m_usFlags = static_cast<std::uint16_t>(bSet ? (m_usFlags | usMask) : (m_usFlags & ~usMask));
    }

    NiNode* m_pkParent;
    NiBoundSphere m_kWorldBound;
    NiSpatialTransform m_kLocal;
    NiSpatialTransform m_kWorld;
    PropertyList m_kPropertyList;
    NiRefPtr<NiCollisionObject> m_spCollisionObject;
    std::uint16_t m_usFlags;

private:
    // Set while an NiLinkWatcher points at this object; its destruction then tells the watchers.
    friend class NiLinkWatch;
    bool m_bLinkWatched = false;
};
