// The image fixture writers live in the engine's test support library; this name stays for the tests and
// benchmarks that include them by path.
#pragma once

#include "support/ImageFixtureWriters.h"
