# Helpers shared by every library of the tree.
#
#   taluvesta_library(NiSystem DEPS Win32)
#
# declares a static library from the *.cpp files of the calling folder (and its src/ folder when present),
# exports the folder (and its include/ folder when present) as include directories, and, when the folder has
# a tests/ folder, a GoogleTest executable <name>_tests registered with CTest under the label <name>.
#
# Options:  DEPS <targets...>         libraries of this tree or imported targets, linked PUBLIC
#           PRIVATE_DEPS <targets...> linked PRIVATE
#           TEST_DEPS <targets...>    extra libraries for the test executable only
#           NO_UNITY                  compile this library's files one by one even in unity builds
#           OPTIMISED_TESTS           compile the test program's own files at the build's level in every build
#                                     (tests whose point is what an optimiser does to the code under test)

set(TALUVESTA_PCH_HEADERS
    <algorithm> <atomic> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <memory> <mutex> <string>
    <string_view> <thread> <utility> <vector>)

# ccache hits across clones only where a compile's inputs are the same in every clone. GCC's precompiled header is;
# clang's records the paths of the clone that built it, so every clang compile using it (the fuzz preset) would miss
# in a fresh clone. Clang builds include the same headers as plain text in front of each file instead (unity builds
# keep that cheap), so both compilers see the same declarations.
# With TALUVESTA_PCH off, g++ builds take neither (the non-unity check build), so a file missing an include of its
# own fails to compile there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(TALUVESTA_PCH OFF)
    set(_taluvesta_std "")
    foreach(_header ${TALUVESTA_PCH_HEADERS})
        string(APPEND _taluvesta_std "#include ${_header}\n")
    endforeach()
    set(TALUVESTA_FORCED_INCLUDE ${CMAKE_BINARY_DIR}/taluvesta_std.h)
    set(TALUVESTA_FORCED_TEST_INCLUDE ${CMAKE_BINARY_DIR}/taluvesta_std_tests.h)
    file(GENERATE OUTPUT ${TALUVESTA_FORCED_INCLUDE} CONTENT "${_taluvesta_std}")
    file(GENERATE OUTPUT ${TALUVESTA_FORCED_TEST_INCLUDE} CONTENT "${_taluvesta_std}#include <gtest/gtest.h>\n")
endif()

# Every library shares one precompiled header and every test program another (the same headers plus GoogleTest),
# each built once by a small holder target, instead of one per target: building a precompiled header costs as much
# as compiling several source files. GCC takes a precompiled header only where the macros it tested are defined as
# when it was built; SDL2's flags define _REENTRANT (a synonym of what GNU mode already selects), so every target
# defines it and the targets that link SDL2 share the header too.
if(TALUVESTA_PCH)
    add_compile_definitions(_REENTRANT)
endif()

# The holder target of a shared precompiled header: <name>, an object library compiling one empty file and linking
# the libraries given after the name; TALUVESTA_PCH_EXTRA names headers beyond the standard ones.
function(taluvesta_pch_holder name)
    set(_source ${CMAKE_BINARY_DIR}/${name}.cpp)
    file(GENERATE OUTPUT ${_source} CONTENT "// Holds the precompiled header that ${name}'s users share.\n")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${_source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} PRIVATE ${TALUVESTA_PCH_HEADERS} ${TALUVESTA_PCH_EXTRA})
    taluvesta_project_options(${name})
endfunction()

# The shared standard headers of a target: precompiled, or included in front of its C++ files. TESTS marks a test
# program, whose header also holds GoogleTest's.
function(taluvesta_std_headers target forced)
    cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
    if(TALUVESTA_PCH)
        if(ARG_TESTS)
            if(NOT TARGET taluvesta_pch_tests)
                set(TALUVESTA_PCH_EXTRA <gtest/gtest.h>)
                taluvesta_pch_holder(taluvesta_pch_tests GTest::gtest)
            endif()
            target_precompile_headers(${target} REUSE_FROM taluvesta_pch_tests)
        else()
            if(NOT TARGET taluvesta_pch)
                taluvesta_pch_holder(taluvesta_pch)
            endif()
            target_precompile_headers(${target} REUSE_FROM taluvesta_pch)
        endif()
    elseif(forced)
        target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${forced}>")
    endif()
endfunction()

# Compile options of project code (third-party code stays untouched).
function(taluvesta_project_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(TALUVESTA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# How the test programs' own files are compiled, apart from the libraries they test (TALUVESTA_TEST_LEVEL):
#   build        as the rest of the build;
#   unoptimised  at -O0: the instrumented build, where optimising the sanitised test bodies took two thirds of the
#                build's compile time, while the code under test keeps the build's level;
#   syntax       parsed and checked only (-fsyntax-only, no object written): the g++ check build, which compiles
#                every file on its own with warnings as errors, links no test program and runs only the ones
#                marked OPTIMISED_TESTS. The product's own files keep the optimiser's warnings there.
set(TALUVESTA_TEST_LEVEL "build" CACHE STRING "How the test programs' own files are compiled: build, unoptimised or syntax")
set_property(CACHE TALUVESTA_TEST_LEVEL PROPERTY STRINGS build unoptimised syntax)
function(taluvesta_test_program_level target)
    if(TALUVESTA_TEST_LEVEL STREQUAL "unoptimised")
        target_compile_options(${target} PRIVATE -O0)
    elseif(TALUVESTA_TEST_LEVEL STREQUAL "syntax")
        target_compile_options(${target} PRIVATE -fsyntax-only)
    elseif(NOT TALUVESTA_TEST_LEVEL STREQUAL "build")
        message(FATAL_ERROR "TALUVESTA_TEST_LEVEL: ${TALUVESTA_TEST_LEVEL} is not build, unoptimised or syntax")
    endif()
endfunction()

if(TALUVESTA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(TALUVESTA_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
if(TALUVESTA_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# A library of the tree from the .cpp/.h files of its folder. TOPICS names subfolders that hold the files of one
# topic each: their files join the library, each folder is on the include path (headers are included by bare
# name) and tests/<topic>/ holds that topic's tests.
#
#   taluvesta_library(NiMain TOPICS Object Math DEPS NiSystem TEST_DEPS ...)
function(taluvesta_library name)
    cmake_parse_arguments(ARG "NO_UNITY;OPTIMISED_TESTS" "" "TOPICS;DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
    set(_dirs ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(_topic IN LISTS ARG_TOPICS)
        if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_topic})
            message(FATAL_ERROR "taluvesta_library(${name}): no topic folder ${_topic}")
        endif()
        list(APPEND _dirs ${CMAKE_CURRENT_SOURCE_DIR}/${_topic})
    endforeach()
    set(_source_globs ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
    set(_header_globs ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h)
    foreach(_dir IN LISTS _dirs)
        list(APPEND _source_globs ${_dir}/*.cpp)
        list(APPEND _header_globs ${_dir}/*.h ${_dir}/*.inl)
    endforeach()
    file(GLOB _sources CONFIGURE_DEPENDS ${_source_globs})
    file(GLOB _headers CONFIGURE_DEPENDS ${_header_globs})
    if(NOT _sources)
        message(FATAL_ERROR "taluvesta_library(${name}): no .cpp files in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    add_library(${name} STATIC ${_sources} ${_headers})
    target_include_directories(${name} PUBLIC ${_dirs})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    taluvesta_std_headers(${name} "${TALUVESTA_FORCED_INCLUDE}")
    taluvesta_project_options(${name})
    if(ARG_NO_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    endif()

    if(TALUVESTA_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
        set(_test_globs ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
        foreach(_topic IN LISTS ARG_TOPICS)
            list(APPEND _test_globs ${CMAKE_CURRENT_SOURCE_DIR}/tests/${_topic}/*.cpp)
        endforeach()
        file(GLOB _tests CONFIGURE_DEPENDS ${_test_globs})
        if(_tests)
            add_executable(${name}_tests ${_tests})
            target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
            target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
            taluvesta_std_headers(${name}_tests "${TALUVESTA_FORCED_TEST_INCLUDE}" TESTS)
            taluvesta_project_options(${name}_tests)
            if(NOT ARG_OPTIMISED_TESTS)
                taluvesta_test_program_level(${name}_tests)
            endif()
            add_test(NAME ${name} COMMAND ${name}_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
            set_tests_properties(${name} PROPERTIES LABELS ${name} ENVIRONMENT "TALUVESTA_HEADLESS=1")
        endif()
    endif()
endfunction()

# Helpers shared by the tests, benchmarks and demo programs of this and later libraries: the calling folder's
# testsupport/ files as the library <name> (header-only folders make an interface library), its folder exported as
# include directory. Test folders themselves are never on another target's include path.
#
#   taluvesta_test_support(InetTestSupport DEPS Threads::Threads)
function(taluvesta_test_support name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testsupport/*.cpp)
    file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testsupport/*.h)
    if(_sources)
        add_library(${name} STATIC EXCLUDE_FROM_ALL ${_sources} ${_headers})
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testsupport)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
        taluvesta_project_options(${name})
    else()
        add_library(${name} INTERFACE ${_headers})
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/testsupport)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# A command-line program of the tree (tools/, the three programs).
function(taluvesta_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    taluvesta_project_options(${name})
endfunction()

# A libFuzzer target: fuzz/<name>.cpp with its seed corpus in fuzz/corpus/<name>/.
function(taluvesta_fuzzer name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
        message(WARNING "fuzz target ${name}: ${name}.cpp is missing")
        return()
    endif()
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    taluvesta_project_options(${name})
    set_property(GLOBAL APPEND PROPERTY TALUVESTA_FUZZERS ${name})
endfunction()

# A Google Benchmark executable in bench/.
function(taluvesta_benchmark name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
        message(WARNING "benchmark ${name}: ${name}.cpp is missing")
        return()
    endif()
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
    taluvesta_project_options(${name})
endfunction()
