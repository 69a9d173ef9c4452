/*
 * Maintains a table of shared properties indexed by type id. A state starts from the default
 * instances or from another state's slots, and SetProperty then replaces single slots and raises
 * the revisions that tell readers to look again.
 */
#include "NiActiveProperties.h"

#include "NiAlphaProperty.h"
#include "NiDitherProperty.h"
#include "NiFogProperty.h"
#include "NiMaterialProperty.h"
#include "NiRendererSpecificProperty.h"
#include "NiShadeProperty.h"
#include "NiSpecularProperty.h"
#include "NiStencilProperty.h"
#include "NiTexturingProperty.h"
#include "NiVertexColorProperty.h"
#include "NiWireframeProperty.h"
#include "NiZBufferProperty.h"

// The defaults must have been created beforehand, since a slot takes whatever GetDefault returns
// at this moment.
NiActiveProperties::NiActiveProperties()
{
    m_aspProperties[NiProperty::ALPHA] = NiAlphaProperty::GetDefault();
    m_aspProperties[NiProperty::DITHER] = NiDitherProperty::GetDefault();
    m_aspProperties[NiProperty::FOG] = NiFogProperty::GetDefault();
    m_aspProperties[NiProperty::MATERIAL] = NiMaterialProperty::GetDefault();
    m_aspProperties[NiProperty::REND_SPEC] = NiRendererSpecificProperty::GetDefault();
    m_aspProperties[NiProperty::SHADE] = NiShadeProperty::GetDefault();
    m_aspProperties[NiProperty::SPECULAR] = NiSpecularProperty::GetDefault();
    m_aspProperties[NiProperty::STENCIL] = NiStencilProperty::GetDefault();
    m_aspProperties[NiProperty::TEXTURING] = NiTexturingProperty::GetDefault();
    m_aspProperties[NiProperty::VERTEX_COLOR] = NiVertexColorProperty::GetDefault();
    m_aspProperties[NiProperty::WIREFRAME] = NiWireframeProperty::GetDefault();
    m_aspProperties[NiProperty::ZBUFFER] = NiZBufferProperty::GetDefault();
}

// The base is default-constructed, so the copy does not inherit the other's reference count. Its
// revision also restarts at 0, so revisions of two different states cannot be compared. The
// properties themselves are shared, not cloned.
NiActiveProperties::NiActiveProperties(const NiActiveProperties& kOther) : NiRefCountedBase()
{
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        m_aspProperties[i] = kOther.m_aspProperties[i];
}

NiActiveProperties::~NiActiveProperties() = default;

void NiActiveProperties::SetProperty(NiProperty* pkProperty)
{
    if (!pkProperty)
        return;
    const int iType = pkProperty->GetPropertyType();
    if (iType >= 0 && iType < NiProperty::MAX_TYPES)
    {
        m_aspProperties[iType] = pkProperty;
        // Both revisions rise even when the slot already held this same property; an out-of-range
        // type id changes neither.
        ++m_uiRevision;
        NiProperty::BumpGlobalRevision();
    }
}
