/*
 * Builds and destroys code blocks, whose texts arrive later through the setters.
 */
#include "NiMaterialCodeBlock.h"

NiMaterialCodeBlock::NiMaterialCodeBlock() : m_kCode(256u) {}

NiMaterialCodeBlock::~NiMaterialCodeBlock() = default;
