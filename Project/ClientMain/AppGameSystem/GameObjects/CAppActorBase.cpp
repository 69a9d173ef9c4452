#include "CAppActorBase.h"

CAppActorBase::CAppActorBase(AppObjectID uiObjectID, int32_t iTableType) : CAppObjectBase(uiObjectID, iTableType) {}

CAppActorBase::~CAppActorBase() = default;
