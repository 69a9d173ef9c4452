#include "CAppFirePoints.h"

#include "NiAVObject.h"
#include "NiInternedString.h"

void CAppFirePoints::Find(NiAVObject* pkModel)
{
    static const char* const s_apcNames[COUNT] = {"fire1", "fire2", "fire3", "fire4"};
    for (int32_t i = 0; i < COUNT; ++i)
        m_apkPoints[i] = pkModel ? pkModel->FindObjectNamed(NiInternedString(s_apcNames[i])) : nullptr;
}
