#!/usr/bin/env bash
# Fails when product code outside Platform/ includes an operating-system header: only the platform layers know
# that the program does not run on Windows. Standard C and C++ headers, the tree's own headers and the libraries
# listed below are allowed. Tests, test support, tools, benchmarks and fuzz targets may use the system to set up
# fixtures.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# Third-party libraries that product code outside Platform/ links directly.
allowed_libraries='^(png\.h|zlib\.h|tinyxml\.h|unzip\.h|zip\.h|minizip/.*|openssl/.*|lua\.h|lauxlib\.h|lualib\.h|cpuid\.h)$'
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
             ':!:fuzz/*' | xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' /dev/null)
exit "$status"
