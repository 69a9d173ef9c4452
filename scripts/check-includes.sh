#!/usr/bin/env bash
# Fails when product code outside Platform/ includes an operating-system header: only the platform layers know
# that the program does not run on Windows. Standard C and C++ headers, the tree's own headers and the libraries
# listed below are allowed. Tests, test support, tools, benchmarks and fuzz targets may use the system to set up
# fixtures, and so may the launcher's demo harness (patchdemo: built on the test servers, it passes the terminal's
# end signals on to the launcher it starts). Last, it fails when the framework (AppFrameworks/) includes a header of
# the game (Project/) or links one of its libraries: the framework sits below the game.
# It also fails when a test folder is used across libraries: a CMake include path naming another folder's tests/
# (a folder exports shared test code as a test-support library instead), or a source that includes a file through
# a tests/ folder.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# Third-party libraries that product code outside Platform/ links directly, and the compiler's intrinsic headers
# (processor identification, SSE2).
allowed_libraries='^(png\.h|zlib\.h|tinyxml\.h|unzip\.h|zip\.h|minizip/.*|openssl/.*|lua\.h|lauxlib\.h|lualib\.h|cpuid\.h|emmintrin\.h)$'
# C headers that belong to the C and C++ standards.
c_standard='^(assert|ctype|errno|float|inttypes|limits|locale|math|setjmp|stdarg|stddef|stdint|stdio|stdlib|string|time|wchar|wctype)\.h$'

own_headers="$(git ls-files '*.h' '*.hpp' '*.inl' | sed 's#.*/##' | sort -u)"
status=0
while IFS=: read -r file line header; do
    header="${header#*<}"
    header="${header%%>*}"
    case "$header" in
        */*) base="" ;;
        *.h | *.hpp | *.inl) base="$header" ;;
        *) continue ;; # a C++ standard header
    esac
    [[ "$header" =~ $allowed_libraries || "$header" =~ $c_standard ]] && continue
    [ -n "$base" ] && grep -qxF "$base" <<<"$own_headers" && continue
    echo "$file:$line: system header <$header> outside Platform/" >&2
    status=1
done < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.inl' ':!:Platform/*' ':!:*/tests/*' ':!:*/testsupport/*' ':!:tools/*' ':!:bench/*' \
             ':!:fuzz/*' ':!:Project/Patch/patchlauncher/app/patchdemo.cpp' | xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' /dev/null)

# Includes through a tests/ folder, in any file of the tree.
while IFS=: read -r file line text; do
    echo "$file:$line: includes through a tests/ folder: ${text#*#}" >&2
    status=1
done < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.inl' '*.c' |
             xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?tests/' /dev/null)

# Include paths that name a tests/ folder other than the test executable's own: shared test code lives in a
# testsupport/ folder that a library exports. Commands may span lines, so each file is read as one text.
while IFS= read -r file; do
    awk -v file="$file" '
        { text = text $0 "\n" }
        END {
            n = split(text, parts, /include_directories[[:space:]]*\(/)
            for (i = 2; i <= n; ++i) {
                args = substr(parts[i], 1, index(parts[i], ")") - 1)
                gsub(/\\n/, " ", args)
                m = split(args, words, /[[:space:]]+/)
                for (j = 1; j <= m; ++j)
                    if (words[j] ~ /(^|\/)tests(\/|$)/ && words[j] !~ /^\$\{CMAKE_CURRENT_SOURCE_DIR\}\/tests$/)
                        printf "%s: include path through another folder'"'"'s tests/: %s\n", file, words[j]
            }
        }' "$file"
done < <(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake') | { ! grep . >&2; } || status=1
# The framework sits below the game: no file under AppFrameworks/ includes a header that only Project/ has (or names
# a path through Project/), and no CMake list there links a library that Project/ declares.
project_headers="$(git ls-files 'Project/*.h' 'Project/*.hpp' 'Project/*.inl' | sed 's#.*/##' | sort -u)"
other_headers="$(git ls-files '*.h' '*.hpp' '*.inl' ':!:Project/*' | sed 's#.*/##' | sort -u)"
game_only_headers="$(comm -23 <(echo "$project_headers") <(echo "$other_headers"))"
git ls-files 'AppFrameworks/*.cpp' 'AppFrameworks/*.h' 'AppFrameworks/*.hpp' 'AppFrameworks/*.inl' |
    xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' /dev/null |
    awk -v game="$game_only_headers" '
        BEGIN { n = split(game, names, "\n"); for (i = 1; i <= n; ++i) only[names[i]] = 1 }
        {
            split($0, parts, ":")
            header = $0
            sub(/^[^"<]*["<]/, "", header)
            sub(/[">].*$/, "", header)
            base = header
            sub(/.*\//, "", base)
            if (header ~ /(^|\/)Project\// || (base in only))
                printf "%s:%s: the framework includes the game'"'"'s <%s>\n", parts[1], parts[2], header
        }' | { ! grep . >&2; } || status=1
game_targets="$(git ls-files 'Project/CMakeLists.txt' 'Project/*/CMakeLists.txt' | xargs -r cat |
    grep -oE '(taluvesta_library|taluvesta_test_support|add_library)[[:space:]]*\([[:space:]]*[A-Za-z0-9_]+' |
    sed -E 's/.*\([[:space:]]*//' | sort -u)"
while IFS= read -r file; do
    # Comments aside, every word of the list is checked against the game's library names.
    for target in $(sed 's/#.*//' "$file" | tr -s '()[:space:]' '\n' | sort -u); do
        if grep -qxF "$target" <<<"$game_targets"; then
            echo "$file: the framework links the game's library $target" >&2
            status=1
        fi
    done
done < <(git ls-files 'AppFrameworks/CMakeLists.txt' 'AppFrameworks/*/CMakeLists.txt' 'AppFrameworks/*.cmake')
# Platform internals above Platform/: the names the layers declare in their detail namespaces (their public
# headers' helpers for tests, tools and other layers) are for Platform/ and tests only. Product code uses the
# layers' platform-shaped functions instead.
platform_detail_names="$(git ls-files 'Platform/*/include/*.h' | xargs -r awk '
    /^namespace detail/ { inside = 1; next }
    /^} \/\/ namespace detail/ { inside = 0 }
    inside && !/^[[:space:]]*\/\// { print }' |
    grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u)"
while IFS=: read -r file line name; do
    grep -qxF "$name" <<<"$platform_detail_names" || continue
    echo "$file:$line: platform layer internal detail::$name above Platform/" >&2
    status=1
done < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.inl' ':!:Platform/*' ':!:*/tests/*' ':!:*/testsupport/*' ':!:tools/*' \
             ':!:bench/*' ':!:fuzz/*' | xargs -r grep -noE '\bdetail::[A-Za-z_][A-Za-z0-9_]*' /dev/null |
             sed -E 's/:detail::/:/')
# The TALUVESTA_ switches: above Platform/, only NiRunSwitches reads or sets the environment.
while IFS=: read -r file line text; do
    echo "$file:$line: the environment is read or set outside NiRunSwitches" >&2
    status=1
done < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.inl' ':!:Platform/*' ':!:*/tests/*' ':!:*/testsupport/*' ':!:tools/*' \
             ':!:bench/*' ':!:fuzz/*' ':!:Project/Patch/patchlauncher/app/patchdemo.cpp' ':!:Engine/System/NiRunSwitches.cpp' |
             xargs -r grep -nE '\b(getenv|secure_getenv|setenv|unsetenv|putenv)[[:space:]]*\(' /dev/null)
exit "$status"
