/*
 * Defines the abstract layout's virtual destructor, which releases nothing itself.
 */
#include "NiShaderDeclaration.h"

NiShaderDeclaration::~NiShaderDeclaration() = default;
