/*
 * Copies a material resource field by field into a new object.
 */
#include "NiMaterialResource.h"

NiMaterialResource::~NiMaterialResource() = default;

NiMaterialResource* NiMaterialResource::Clone() const
{
    // A field added to the class must be copied here too, or clones keep its default value.
    NiMaterialResource* pkClone = new NiMaterialResource;
    pkClone->m_kType = m_kType;
    pkClone->m_kSemantic = m_kSemantic;
    pkClone->m_kLabel = m_kLabel;
    pkClone->m_kVariable = m_kVariable;
    pkClone->m_kDefaultValue = m_kDefaultValue;
    pkClone->m_uiCount = m_uiCount;
    pkClone->m_eSource = m_eSource;
    pkClone->m_uiExtra = m_uiExtra;
    pkClone->m_uiObjectKind = m_uiObjectKind;
    return pkClone;
}
