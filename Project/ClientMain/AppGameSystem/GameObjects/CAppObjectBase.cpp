#include "CAppObjectBase.h"

CAppObjectBase::CAppObjectBase(AppObjectID uiObjectID, int32_t iTableType)
    : m_uiObjectID(uiObjectID), m_iTableType(iTableType)
{
}

CAppObjectBase::~CAppObjectBase() = default;
