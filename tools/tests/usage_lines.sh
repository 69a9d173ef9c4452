#!/bin/sh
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

for program in "$@"; do
    name=$(basename "$program")
    # Run from a scratch folder, so a program that took the words for files would write nothing into the tree.
    (cd "$dir" && "$program" --help >"$dir/out.txt" 2>"$dir/err.txt")
    status=$?
    [ "$status" -eq 0 ] || fail "$name --help: exit code $status"
    first=$(head -n 1 "$dir/out.txt")
    case "$first" in
        "usage: $name" | "usage: $name "*) ;;
        *) fail "$name --help: the first line is not its usage: $first" ;;
    esac
    # The sentence: the first line that continues neither the usage nor an option list.
    sentence=$(grep -v -e '^usage: ' -e '^ ' "$dir/out.txt" | head -n 1)
    case "$sentence" in
        [A-Z]*.) ;;
        *) fail "$name --help: no sentence on what it does: $sentence" ;;
    esac
    lines=$(grep -c -e '^  ' -e '^No options\.$' "$dir/out.txt")
    [ "$lines" -gt 0 ] || fail "$name --help: lists no options (nor says it has none)"

    (cd "$dir" && "$program" --no-such-option >"$dir/out2.txt" 2>"$dir/err2.txt")
    status=$?
    [ "$status" -eq 2 ] || fail "$name --no-such-option: exit code $status, not 2"
    [ -s "$dir/out2.txt" ] && fail "$name --no-such-option: printed on stdout"
    grep -qF "$first" "$dir/err2.txt" || fail "$name --no-such-option: no usage on stderr"

    grep -qx "## $name" "$docs" || fail "docs/tools.md: no section \"## $name\""
    grep -qF "$first" "$docs" || fail "docs/tools.md: the usage line of $name differs from: $first"
done
# And no section for a program that is not built.
for section in $(sed -n 's/^## //p' "$docs"); do
    known=0
    for program in "$@"; do [ "$(basename "$program")" = "$section" ] && known=1; done
    [ "$known" -eq 1 ] || fail "docs/tools.md: a section for $section, which is not a program of tools/"
done
exit $failed
