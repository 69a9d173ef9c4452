#!/usr/bin/env bash
# The page of a demo run's shots, from the steps file (scripts/run-steps.txt):
#
#   scripts/shot-page.sh write STEPS FOLDER   writes FOLDER/index.html: every shot of the steps, in their order,
#                                            as a picture with its name and its line, under its step's title
#   scripts/shot-page.sh check PAGE          fails unless PAGE names at least one picture and every picture it
#                                            names exists beside it and is not empty
#   scripts/shot-page.sh shots STEPS         prints the shots' file names, one a line, in the steps' order
#
# Exit code 0 on success, 1 when the check fails or the page cannot be written, 2 on usage.
set -euo pipefail

usage() {
    echo "usage: shot-page.sh write STEPS FOLDER | check PAGE | shots STEPS" >&2
    exit 2
}

# The steps file as tab-separated records: "step<TAB>title" and "shot<TAB>file<TAB>line".
records() {
    awk '
        /^[[:space:]]*(#|$)/ { next }
        {
            text = ""
            bar = index($0, " | ")
            if (bar > 0) { text = substr($0, bar + 3); head = substr($0, 1, bar - 1) } else head = $0
            split(head, words, /[[:space:]]+/)
            if (words[1] == "step") printf "step\t%s\n", text
            else if (words[1] == "shot") printf "shot\t%s\t%s\n", words[2], text
        }' "$1"
}

write_page() {
    local steps="$1" folder="$2"
    records "$steps" | awk -F'\t' '
        function escape(text) {
            gsub(/&/, "\\&amp;", text); gsub(/</, "\\&lt;", text); gsub(/>/, "\\&gt;", text)
            gsub(/"/, "\\&quot;", text)
            return text
        }
        BEGIN {
            print "<!DOCTYPE html>"
            print "<html><head><meta charset=\"utf-8\"><title>Demo run</title>"
            print "<style>"
            print "body { font-family: sans-serif; margin: 1em 2em; background: #f4f4f0; }"
            print "h2 { margin: 1.2em 0 0.4em; font-size: 1.1em; }"
            print "figure { display: inline-block; vertical-align: top; margin: 0 1em 1em 0; width: 420px; }"
            print "img { max-width: 420px; border: 1px solid #999; }"
            print "figcaption { font-size: 0.9em; }"
            print "</style></head><body>"
            print "<h1>Demo run</h1>"
        }
        $1 == "step" { step++; title = $2; shown = 0; next }
        $1 == "shot" {
            if (!shown) { printf "<h2>%d. %s</h2>\n", step, escape(title); shown = 1 }
            file = escape($2); name = $2; sub(/\.[^.]*$/, "", name)
            printf "<figure><a href=\"%s\"><img src=\"%s\" alt=\"%s\"></a>", file, file, file
            printf "<figcaption><b>%s</b>: %s</figcaption></figure>\n", escape(name), escape($3)
        }
        END { print "</body></html>" }' >"$folder/index.html.new" || return 1
    mv "$folder/index.html.new" "$folder/index.html"
}

check_page() {
    local page="$1" folder picture count=0 status=0
    [ -s "$page" ] || { echo "shot-page.sh: $page does not exist" >&2; return 1; }
    folder="$(dirname "$page")"
    while IFS= read -r picture; do
        count=$((count + 1))
        if [ ! -s "$folder/$picture" ]; then
            echo "shot-page.sh: $page names $picture, which does not exist" >&2
            status=1
        fi
    done < <(grep -o '<img src="[^"]*"' "$page" |
        sed -e 's/^<img src="//; s/"$//' -e 's/&quot;/"/g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g')
    [ "$count" -gt 0 ] || { echo "shot-page.sh: $page names no picture" >&2; return 1; }
    return "$status"
}

[ $# -ge 1 ] || usage
case "$1" in
    write) [ $# -eq 3 ] || usage; write_page "$2" "$3" ;;
    check) [ $# -eq 2 ] || usage; check_page "$2" ;;
    shots) [ $# -eq 2 ] || usage; records "$2" | awk -F'\t' '$1 == "shot" { print $2 }' ;;
    *) usage ;;
esac
