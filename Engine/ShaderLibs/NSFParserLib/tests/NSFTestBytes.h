// The bytes a shader writes as a little-endian binary shader file, for comparing shaders in tests.
#pragma once

#include "NSBShader.h"
#include "NiMemStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> NSFTestBytes(const NSBShader& kShader)
{
    NiMemStream kStream;
    EXPECT_TRUE(kShader.SaveBinary(kStream, false));
    const auto* pucData = static_cast<const std::uint8_t*>(kStream.GetData());
    return std::vector<std::uint8_t>(pucData, pucData + kStream.GetSize());
}
