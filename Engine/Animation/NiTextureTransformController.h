// NiTextureTransformController: animates one component (translation u or v, rotation, scale u or v) of the texture
// transform of one map of a texturing property, the map named by its index among the base maps or among the
// shader maps. A map without a transform gets one centred at (0.5, 0.5) before the first write. The map is looked
// up on every update rather than cached, since the property may replace its maps. Main thread.
#pragma once

#include "NiTexturingProperty.h"
#include "NiValueInterpControllers.h"

class NiTextureTransformController : public NiFloatInterpController
{
    NiDeclareTypeRecord(NiTextureTransformController, NiFloatInterpController)

public:
    enum Member : std::uint32_t
    {
        TT_TRANSLATE_U = 0,
        TT_TRANSLATE_V = 1,
        TT_ROTATE = 2,
        TT_SCALE_U = 3,
        TT_SCALE_V = 4
    };

    NiTextureTransformController() = default;
    // Targets the property and locates the map among its base maps, else among its shader maps.
    NiTextureTransformController(NiTexturingProperty* pkTarget, const NiTexturingProperty::Map* pkMap, Member eMember);

    bool IsShaderMap() const { return m_bShaderMap; }
    std::uint32_t GetMapIndex() const { return m_uiMapIndex; }
    Member GetMember() const { return Member(m_eMember); }

    void Update(float fTime) override;
    bool TargetFits(NiObjectNET* pkTarget) const override;
    void ReadTargetValue(float& fValue) const override;
    const char* GetBindingId() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiTexturingProperty::Map* FindMap() const;

    bool m_bShaderMap = false;
    std::uint32_t m_uiMapIndex = 0;
    std::uint32_t m_eMember = TT_TRANSLATE_U;
    char m_acBindingId[50] = {};
};
