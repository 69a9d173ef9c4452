/*
 * Ties a model's reference-counted root node to its animation set, and deletes that set with
 * itself.
 */
#include "CAppActorModelInstance.h"

#include "NiNode.h"

CAppActorAnimation::~CAppActorAnimation() = default;

CAppActorModelInstance::CAppActorModelInstance(NiNode* pkRoot, CAppActorAnimation* pkAnimation)
    : m_spRoot(pkRoot), m_pkAnimation(pkAnimation)
{
}

CAppActorModelInstance::~CAppActorModelInstance()
{
    delete m_pkAnimation;
}
