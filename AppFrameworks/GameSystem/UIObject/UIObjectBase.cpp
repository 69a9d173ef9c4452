/*
 * Stores the control's UID, turning null into an empty string.
 */
#include "UIObjectBase.h"

UIObjectBase::UIObjectBase(const char* pcUID) : m_kUID(pcUID ? pcUID : "") {}

UIObjectBase::~UIObjectBase() = default;
