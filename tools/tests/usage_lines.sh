#!/bin/bash
# Runs every built program of tools/ as a user would ask it for help: "--help" prints "usage: NAME ..." lines, one
# sentence on what the program does and its options (or "No options.") on stdout and exits 0; an unknown option
# prints the same usage on stderr, nothing on stdout, and exits 2. docs/tools.md has a section "## NAME" for each
# program that quotes the program's first usage line as it prints it, and no section for anything else.
#
#   usage_lines.sh DOCS/tools.md PROGRAM...
set -u
docs="$1"
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "$1"; failed=1; }

# One program's checks; its failures go to its own file, so the programs run side by side.
check() {
    local program="$1" name work first sentence status
    name=$(basename "$program")
    work="$dir/$name"
    mkdir -p "$work/run"
    fault() { echo "$1" >>"$work/failures"; }
    # Run from a scratch folder, so a program that took the words for files would write nothing into the tree.
    (cd "$work/run" && "$program" --help >"$work/out.txt" 2>"$work/err.txt")
    status=$?
    [ "$status" -eq 0 ] || fault "$name --help: exit code $status"
    first=$(head -n 1 "$work/out.txt")
    case "$first" in
        "usage: $name" | "usage: $name "*) ;;
        *) fault "$name --help: the first line is not its usage: $first" ;;
    esac
    # The sentence: the first line that continues neither the usage nor an option list.
    sentence=$(grep -v -e '^usage: ' -e '^ ' "$work/out.txt" | head -n 1)
    case "$sentence" in
        [A-Z]*.) ;;
        *) fault "$name --help: no sentence on what it does: $sentence" ;;
    esac
    grep -q -e '^  ' -e '^No options\.$' "$work/out.txt" || fault "$name --help: lists no options (nor says it has none)"

    (cd "$work/run" && "$program" --no-such-option >"$work/out2.txt" 2>"$work/err2.txt")
    status=$?
    [ "$status" -eq 2 ] || fault "$name --no-such-option: exit code $status, not 2"
    [ -s "$work/out2.txt" ] && fault "$name --no-such-option: printed on stdout"
    grep -qF "$first" "$work/err2.txt" || fault "$name --no-such-option: no usage on stderr"

    grep -qx "## $name" "$docs" || fault "docs/tools.md: no section \"## $name\""
    grep -qF "$first" "$docs" || fault "docs/tools.md: the usage line of $name differs from: $first"
    return 0
}

running=0
for program in "$@"; do
    check "$program" &
    running=$((running + 1))
    if [ "$running" -ge 4 ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait
for program in "$@"; do
    failures="$dir/$(basename "$program")/failures"
    [ -s "$failures" ] && { cat "$failures"; failed=1; }
done
# And no section for a program that is not built.
for section in $(sed -n 's/^## //p' "$docs"); do
    known=0
    for program in "$@"; do [ "$(basename "$program")" = "$section" ] && known=1; done
    [ "$known" -eq 1 ] || fail "docs/tools.md: a section for $section, which is not a program of tools/"
done
exit $failed
