// The network benchmarks' message-box sink: every box is dropped, so no handler waits on a window.
#pragma once

#include "CAppNetMessageBox.h"

class BenchSilentBoxes : public CAppNetMessageBox
{
public:
    std::int32_t Show(const char*, const char*, std::int32_t, bool, const char*, bool) override { return -1; }
    void Close(std::int32_t) override {}
    void ShowSystem(const char*, const char*) override {}
};
