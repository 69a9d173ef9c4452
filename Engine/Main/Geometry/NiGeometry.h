// NiGeometry: a drawable leaf of the scene graph.
//
// Holds what belongs to one placement of a mesh: the property and effect states pushed down by the scene graph,
// the shared vertex data (NiGeometryData), an optional skin instance and a list of material instances of which
// one is active; the active material yields the shader that draws the object. Abstract: the triangle, line and
// particle kinds derive from it and draw themselves through the renderer's Do_ operations.
// Main thread. Failures are results: no material or shader answers null; a malformed file fails its load.
#pragma once

#include "NiAVObject.h"
#include "NiMaterialInstance.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiActiveProperties;
class NiEffectState;
class NiGeometryData;
class NiInternedString;
class NiMaterial;
class NiRenderer;
class NiShader;
class NiSkinInstance;

class NiGeometry : public NiAVObject
{
    NiDeclareTypeRecord(NiGeometry, NiAVObject)

public:
    static constexpr std::uint32_t NO_ACTIVE_MATERIAL = 0xFFFFFFFFu;
    static constexpr std::uint32_t DEFAULT_EXTRA_DATA = NiMaterialInstance::DEFAULT_EXTRA;

    ~NiGeometry() override;

    // --- Data, skin and states ---
    NiGeometryData* GetModelData() const;
    NiSkinInstance* GetSkinInstance() const;
    void SetSkinInstance(NiSkinInstance* pkSkin);
    NiActiveProperties* GetPropertyState() const;
    NiEffectState* GetEffectState() const;

    // --- Materials ---
    std::uint32_t GetMaterialCount() const { return m_uiMaterialCount; }
    const NiMaterialInstance* GetMaterialInstance(std::uint32_t uiIndex) const
    {
        return uiIndex < m_uiMaterialCount ? &m_pkMaterials[uiIndex] : nullptr;
    }
    std::uint32_t GetActiveMaterialIndex() const { return m_uiActiveMaterial; }
    // The active material, or null.
    NiMaterial* GetActiveMaterial() const;
    bool IsMaterialApplied(const NiMaterial* pkMaterial) const;
    // Makes the material active (appended when not listed, extra data kept when listed); null clears the
    // active index. Always true.
    bool SetActiveMaterial(NiMaterial* pkMaterial, std::uint32_t uiExtraData = DEFAULT_EXTRA_DATA);
    bool SetActiveMaterialNamed(const NiInternedString& kName, std::uint32_t uiExtraData = DEFAULT_EXTRA_DATA);
    bool AddMaterial(NiMaterial* pkMaterial, std::uint32_t uiExtraData = DEFAULT_EXTRA_DATA);
    bool RemoveMaterial(NiMaterial* pkMaterial);
    bool RemoveMaterialNamed(const NiInternedString& kName);
    // Makes a single-shader material for the shader the active one.
    bool SetActiveShader(NiShader* pkShader);
    NiShader* GetActiveShader();
    NiShader* GetActiveShaderIfCurrent();
    bool GetDefaultMaterialNeedsUpdateFlag() const { return m_bDefaultMaterialDirty; }

    // Revision of what this geometry feeds into material checks (grows on marks, data, skin and state changes).
    std::uint32_t GetMaterialInputRevision() const { return m_uiMaterialRevision; }
    // Process-wide revision; grows with InvalidateMaterialChecks. Property setters, property states, effect
    // states and the effect settings materials read report their own changes; code that changes in place anything
    // else a material reads calls it so that no geometry reuses a check made before the change.
    static std::uint32_t GetGlobalMaterialRevision() { return ms_uiGlobalMaterialRevision; }
    static void InvalidateMaterialChecks();

    // --- Virtual operations of the geometry ---
    virtual void DrawNow(NiRenderer* pkRenderer);
    virtual void SetModelData(NiGeometryData* pkData);
    virtual void ComputeNormals();
    virtual void ChooseDataConsistency(bool bAssumeHardwareSkinning);

    // --- NiAVObject passes ---
    void TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bRelativeToLocal) override;
    void MarkMaterialsForUpdate(bool bUpdate) override;
    void MarkDefaultMaterialForUpdate(bool bUpdate) override;
    void SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid) override;
    void PushPropertiesDown(NiActiveProperties* pkState) override;
    void PushEffectsDown(NiEffectState* pkState) override;
    void RecomputeWorldBound() override;
    void CullContents(NiFrustumCuller& kCuller) override;
    void PurgeRendererData(NiRenderer* pkRenderer) override;

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    // The model data (particle meshes data holds a node of the scene). Nothing is dropped: every cycle through
    // the data passes through a node, which drops its children.
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;

    // Text composed (bounded, not shown) for a material a file names that cannot be found.
    static constexpr std::uint32_t MISSING_MATERIAL_TEXT_SIZE = 80;
    static void FormatMissingMaterial(char (&acBuffer)[MISSING_MATERIAL_TEXT_SIZE], const char* pcName);

protected:
    NiGeometry();
    explicit NiGeometry(NiGeometryData* pkData);

    // The NiGeometry part of a clone: model data shared, flag copied, then the NiAVObject part.
    void CopyMembers(NiGeometry* pkClone, NiCloningProcess& kCloning);

    // Stores the states and calls the controllers' OnPreDraw; the subclass then draws when allowed.
    void PrepareDraw(NiRenderer* pkRenderer);

private:
    std::uint32_t FindMaterial(const NiMaterial* pkMaterial) const;
    std::uint32_t AppendMaterial(NiMaterial* pkMaterial, std::uint32_t uiExtraData);
    void FreeMaterials();
    void BumpMaterialRevision() { ++m_uiMaterialRevision; }

    NiMaterialInstance* InlineMaterial() { return reinterpret_cast<NiMaterialInstance*>(m_aucInlineMaterial); }

    // What GetActiveShader reads sits together, ahead of the first material entry, which lives inside the
    // object while the list has room for one entry only (the usual case) and so needs no fetch of its own.
    NiMaterialInstance* m_pkMaterials;
    std::uint32_t m_uiMaterialAllocated;
    std::uint32_t m_uiMaterialCount;
    std::uint32_t m_uiActiveMaterial;
    std::uint32_t m_uiMaterialRevision;
    bool m_bDefaultMaterialDirty;
    NiRefPtr<NiActiveProperties> m_spPropertyState;
    NiRefPtr<NiEffectState> m_spEffectState;
    NiRefPtr<NiGeometryData> m_spModelData;
    NiRefPtr<NiSkinInstance> m_spSkinInstance;
    alignas(NiMaterialInstance) unsigned char m_aucInlineMaterial[sizeof(NiMaterialInstance)];
    static std::uint32_t ms_uiGlobalMaterialRevision;
};

typedef NiRefPtr<NiGeometry> NiGeometryPtr;
