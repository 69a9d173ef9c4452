/*
 * Holds one shared pointer, null until Set; replacing it deletes nothing.
 */
#include "CAppNoticeServices.h"

namespace
{
CAppNoticeServices* s_pkNoticeServices = nullptr;
} // namespace

CAppNoticeServices* CAppNoticeServices::Get()
{
    return s_pkNoticeServices;
}

void CAppNoticeServices::Set(CAppNoticeServices* pkServices)
{
    s_pkNoticeServices = pkServices;
}
