// NiStandardFragmentLibrary: builds the standard fragment library, the HLSL code fragments from which the
// standard material assembles every vertex and pixel program (transforms, skinning, lighting, texturing, fog
// and small vector helpers).
//
// The library is built in code: Create makes a NiMaterialFragmentLibrary of version 1 holding the fragments in
// their fixed order, each with one code block for "hlsl/Cg" on "DX9/Xenon/PS3". The renderer builds it once
// and hands it to its default standard material; the library is never changed afterwards. Every string is
// interned, so Create needs the global string table (main library started).
#pragma once

#include <cstdint>

class NiMaterialFragmentLibrary;

class NiStandardFragmentLibrary
{
public:
    static constexpr std::uint16_t VERSION = 1;
    static constexpr std::uint32_t FRAGMENT_COUNT = 60;

    // One fragment as data. Parameter lists are ';'-separated declarations of the form
    //   type variable[count] (semantic/label) = (default)
    // where the count, the parenthesised semantic/label (either side may be empty) and the default are optional.
    struct FragmentData
    {
        const char* pcStage;
        const char* pcName;
        const char* pcDescription;
        const char* pcTargets;
        const char* pcInputs;
        const char* pcOutputs;
        const char* pcCode;
    };

    // A new library (no reference taken) with every fragment, in table order; null when a table row is
    // malformed.
    static NiMaterialFragmentLibrary* Create();

    // The fragment table, FRAGMENT_COUNT rows.
    static const FragmentData* GetFragmentTable();

    NiStandardFragmentLibrary() = delete;
};
