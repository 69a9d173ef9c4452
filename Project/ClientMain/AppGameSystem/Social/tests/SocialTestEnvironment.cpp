// Starts the engine for the whole test run (the data tables are read through the engine's files; data items and
// their registries use the engine's allocator).
#include "NiEngineTestEnvironment.h"

namespace
{
const ::testing::Environment* const s_pkSocialEngineEnvironment = NiEngineTestEnvironment::Add({});
} // namespace
