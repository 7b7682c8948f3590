#!/usr/bin/env bash
# Lists functions longer than a limit (80 lines by default) in content/ and game/; exits 1 when
# any is found. A brace-matching scan: a top-level or namespace-level "{" that follows a ")" (a
# function body, lambdas inside it included) is measured to its matching "}". Strings, character
# literals and comments are skipped so their braces do not count.
set -euo pipefail
cd "$(dirname "$0")/.."
limit="${1:-80}"
mapfile -t files < <(find content game -name '*.cpp' -o -name '*.h' | sort)
awk -v limit="$limit" '
function scan(line,    i, c, n, out) {
    # Blanks out comments and literals, keeping braces and parentheses that are code.
    out = ""; n = length(line)
    for (i = 1; i <= n; i++) {
        c = substr(line, i, 1)
        if (inBlock) { if (substr(line, i, 2) == "*/") { inBlock = 0; i++ } continue }
        if (inStr) { if (c == "\\") { i++; continue } if (c == quote) inStr = 0; continue }
        if (substr(line, i, 2) == "//") break
        if (substr(line, i, 2) == "/*") { inBlock = 1; i++; continue }
        if (c == "\"" || c == "\x27") {
            # R"( raw strings are rare here; treat the prefix like a plain string.
            inStr = 1; quote = c; continue
        }
        out = out c
    }
    return out
}
FNR == 1 { depth = 0; inBlock = 0; inStr = 0; fnDepth = -1; lastCode = ""; nsDepth = 0; delete ns }
{
    code = scan($0)
    n = length(code)
    for (i = 1; i <= n; i++) {
        c = substr(code, i, 1)
        if (c == "{") {
            if (fnDepth < 0 && depth == nsDepth && lastCode ~ /\)[^;{}]*$/) {
                fnDepth = depth; fnStart = FNR; fnHead = stmtHead
            }
            if (fnDepth < 0 && lastCode ~ /(namespace[^;{}]*|extern "C"[ ]*)$/) nsDepth = depth + 1
            if (fnDepth < 0 && lastCode ~ /(class|struct|union)[^;{}()]*$/ && depth == nsDepth) nsDepth = depth + 1
            depth++
            lastCode = ""
        } else if (c == "}") {
            depth--
            if (depth == fnDepth) {
                len = FNR - fnStart + 1
                if (len > limit) { gsub(/^[ \t]+/, "", fnHead); printf "%s:%d: %d lines: %s\n", FILENAME, fnStart, len, fnHead; found = 1 }
                fnDepth = -1
            }
            if (depth < nsDepth) nsDepth = depth
            lastCode = ""
        } else if (c == ";") {
            lastCode = ""
        } else {
            if (lastCode ~ /^[ ]*$/ && c != " " && c != "\t") stmtHead = $0
            lastCode = lastCode c
        }
    }
    lastCode = lastCode " "
}
END { exit found ? 1 : 0 }
' "${files[@]}"
