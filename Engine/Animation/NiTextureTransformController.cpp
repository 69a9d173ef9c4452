/*
 * Writes an animated float into one component of a texture map's transform. The controller stores
 * a list flag, an index and a component number, and FindMap turns the first two into a map each
 * time one is needed. Update evaluates the float, finds the map, creates a transform if there is
 * none and then writes the component. ReadTargetValue goes the other way and reads the component's
 * present value. Files older than INTERPOLATOR_LINK_VERSION link to float keys, which ResolveLinks
 * wraps in an interpolator.
 */
#include "NiTextureTransformController.h"

#include "NiDebugLines.h"
#include "NiFloatInterpolator.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"
#include "NiTexTransform.h"

NiTextureTransformController::NiTextureTransformController(NiTexturingProperty* pkTarget,
                                                           const NiTexturingProperty::Map* pkMap, Member eMember)
    : m_eMember(eMember)
{
    SetTarget(pkTarget);
    // With a null property or map the defaults stand, which is index 0 among the base maps.
    if (!pkTarget || !pkMap)
        return;
    for (std::uint32_t i = 0; i < pkTarget->GetMaps().GetSize(); i++)
    {
        // Maps are matched by address, not by content, and the first match ends the search.
        if (pkTarget->GetMap(i) == pkMap)
        {
            m_uiMapIndex = i;
            return;
        }
    }
    for (std::uint32_t i = 0; i < pkTarget->GetShaderMapCount(); i++)
    {
        if (pkTarget->GetShaderMap(i) == pkMap)
        {
            m_bShaderMap = true;
            m_uiMapIndex = i;
            return;
        }
    }
}

// Gives null when the target is not a texturing property or the index is past the end of the
// chosen list. With m_bShaderMap set and index 2, a property with two shader maps gives null.
NiTexturingProperty::Map* NiTextureTransformController::FindMap() const
{
    const auto* pkTexturing = NiCastTo<NiTexturingProperty>(m_pkTarget);
    if (!pkTexturing)
        return nullptr;
    if (m_bShaderMap)
        return m_uiMapIndex < pkTexturing->GetShaderMapCount() ? pkTexturing->GetShaderMap(m_uiMapIndex) : nullptr;
    return m_uiMapIndex < pkTexturing->GetMaps().GetSize() ? pkTexturing->GetMap(m_uiMapIndex) : nullptr;
}

void NiTextureTransformController::Update(float fTime)
{
    float fValue = 0.0f;
    // Without a value for this time the method leaves before it can create a transform.
    if (!EvaluateUpdate(fTime, fValue))
        return;
    NiTexturingProperty::Map* pkMap = FindMap();
    if (!pkMap)
        return;
    NiTexTransform* pkTransform = pkMap->GetTextureTransform();
    if (!pkTransform)
    {
        // Translation 0, rotation 0 and scale 1 are neutral, so the components that are not
        // animated have no visible effect.
        pkTransform = new NiTexTransform(NiVector2(0.0f, 0.0f), 0.0f, NiVector2(1.0f, 1.0f), NiVector2(0.5f, 0.5f),
                                         NiTexTransform::MAYA_TRANSFORM);
        pkMap->SetTextureTransform(pkTransform);
    }
    // Translation and scale are set as pairs, so the present pair is read first and its other half
    // passed back. TT_SCALE_U with the value 2 turns a scale of (1, 3) into (2, 3).
    const NiVector2 kTranslate = pkTransform->GetTranslate();
    const NiVector2 kScale = pkTransform->GetScale();
    switch (m_eMember)
    {
    case TT_TRANSLATE_U:
        pkTransform->SetTranslate(NiVector2(fValue, kTranslate.v));
        break;
    case TT_TRANSLATE_V:
        pkTransform->SetTranslate(NiVector2(kTranslate.u, fValue));
        break;
    case TT_ROTATE:
        pkTransform->SetRotate(fValue);
        break;
    case TT_SCALE_U:
        pkTransform->SetScale(NiVector2(fValue, kScale.v));
        break;
    case TT_SCALE_V:
        pkTransform->SetScale(NiVector2(kScale.u, fValue));
        break;
    // m_eMember is a plain integer that can come from a stream. A number above 4 ends here and
    // writes nothing.
    default:
        break;
    }
}

bool NiTextureTransformController::TargetFits(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiTexturingProperty::ms_kTypeRecord, pkTarget);
}

void NiTextureTransformController::ReadTargetValue(float& fValue) const
{
    // The result is 0 when the map, its transform or the member is not found. Unlike Update, this
    // read creates no transform.
    fValue = 0.0f;
    const NiTexturingProperty::Map* pkMap = FindMap();
    const NiTexTransform* pkTransform = pkMap ? pkMap->GetTextureTransform() : nullptr;
    if (!pkTransform)
        return;
    switch (m_eMember)
    {
    case TT_TRANSLATE_U:
        fValue = pkTransform->GetTranslate().u;
        break;
    case TT_TRANSLATE_V:
        fValue = pkTransform->GetTranslate().v;
        break;
    case TT_ROTATE:
        fValue = pkTransform->GetRotate();
        break;
    case TT_SCALE_U:
        fValue = pkTransform->GetScale().u;
        break;
    case TT_SCALE_V:
        fValue = pkTransform->GetScale().v;
        break;
    default:
        break;
    }
}

// Builds a text from the list flag, the index and the component name: rotation of base map 0 gives
// "0-0-TT_ROTATE", and scale v of shader map 2 gives "1-2-TT_SCALE_V". The text lives in the
// controller, so the pointer lasts as long as the controller does and the next call rewrites the
// buffer.
const char* NiTextureTransformController::GetBindingId() const
{
    static const char* const s_apcMembers[5] = {"TT_TRANSLATE_U", "TT_TRANSLATE_V", "TT_ROTATE", "TT_SCALE_U",
                                                "TT_SCALE_V"};
    // The member is the index into the five names, so a larger number must leave before the table
    // is read.
    if (m_eMember > TT_SCALE_V)
        return nullptr;
    NiSafeFormat(const_cast<char*>(m_acBindingId), sizeof(m_acBindingId), "%d-%d-%s", int(m_bShaderMap),
                 int(m_uiMapIndex), s_apcMembers[m_eMember]);
    return m_acBindingId;
}

NiObject* NiTextureTransformController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTextureTransformController;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bShaderMap = m_bShaderMap;
    pkClone->m_uiMapIndex = m_uiMapIndex;
    pkClone->m_eMember = m_eMember;
    return pkClone;
}

void NiTextureTransformController::ReadFromStream(NiObjectStream& kStream)
{
    NiFloatInterpController::ReadFromStream(kStream);
    std::uint8_t ucShaderMap = 0;
    kStream.ReadValue(ucShaderMap);
    m_bShaderMap = ucShaderMap != 0;
    kStream.ReadValue(m_uiMapIndex);
    kStream.ReadValue(m_eMember);
    // Older files end with a link id for the key data. It has to be consumed to keep the stream in
    // step, and ResolveLinks fetches the object under the same version test.
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION)
        kStream.ReadLinkId();
}

void NiTextureTransformController::ResolveLinks(NiObjectStream& kStream)
{
    NiFloatInterpController::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION)
        return;
    // A null link is allowed and leaves the controller without an adopted interpolator.
    if (NiFloatData* pkData = kStream.GetNextLinkedObjectAs<NiFloatData>())
        AdoptLegacyInterpolator(new NiFloatInterpolator(pkData));
}

void NiTextureTransformController::WriteToStream(NiObjectStream& kStream)
{
    NiFloatInterpController::WriteToStream(kStream);
    // The flag is streamed as one byte, matching ReadFromStream. No key data link follows, because
    // that belongs to the older layout.
    kStream.WriteValue(std::uint8_t(m_bShaderMap ? 1 : 0));
    kStream.WriteValue(m_uiMapIndex);
    kStream.WriteValue(m_eMember);
}

bool NiTextureTransformController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiFloatInterpController::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiTextureTransformController*>(pkObject);
    return m_bShaderMap == pkOther->m_bShaderMap && m_uiMapIndex == pkOther->m_uiMapIndex &&
           m_eMember == pkOther->m_eMember;
}

void NiTextureTransformController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiFloatInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTextureTransformController"));
}
