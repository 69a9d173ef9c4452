/*
 * Get hands out whatever Set stored last, so a pointer kept by callers can go stale.
 */
#include "QuestCommandTarget.h"

namespace
{
QuestCommandTarget* s_pkQuestTarget = nullptr;
} // namespace

QuestCommandTarget* QuestCommandTarget::Get()
{
    return s_pkQuestTarget;
}

void QuestCommandTarget::Set(QuestCommandTarget* pkTarget)
{
    s_pkQuestTarget = pkTarget;
}
