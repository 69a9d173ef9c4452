// Starts the engine for the whole test run (data items and their registries use the engine's allocator).
#include "NiEngineTestEnvironment.h"

namespace
{
const ::testing::Environment* const s_pkSocialEngineEnvironment = NiEngineTestEnvironment::Add({});
} // namespace
