#!/usr/bin/env bash
# Lists functions longer than a limit (80 lines by default) in content/, demos/ and game/, files
# over 600 lines and classes over 300 (a class measured from its head to its closing brace); exits
# 1 when any is found. A brace-matching scan: a "{" at namespace or class level that follows a ")" (a
# function body, lambdas inside it included) is measured from the line its declaration starts on
# to its matching "}"; a constructor's brace-initialised members are passed over to reach its
# body. Strings, character literals and comments are skipped so their braces do not count.
#   scripts/long-functions.sh [limit] [files...]   (default: every .cpp and .h in content/, demos/ and game/)
set -euo pipefail
cd "$(dirname "$0")/.."
limit="${1:-80}"
FILE_LIMIT=600
CLASS_LIMIT=300
# Files allowed past the file and class limits for now, each with its reason. Take a line out
# once its file fits.
SIZE_EXCEPTIONS=(
)
if (($# > 1)); then files=("${@:2}"); else mapfile -t files < <(find content demos game -name '*.cpp' -o -name '*.h' 2>/dev/null | sort); fi
awk -v limit="$limit" -v fileLimit="$FILE_LIMIT" -v classLimit="$CLASS_LIMIT" -v excepted="${SIZE_EXCEPTIONS[*]}" '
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
BEGIN { n = split(excepted, ex, " "); for (i = 1; i <= n; i++) exempt[ex[i]] = 1 }
function fileEnd() {
    if (lastFile == "") return
    if (lastLines > fileLimit && !exempt[lastFile]) { printf "%s: %d lines, over %d\n", lastFile, lastLines, fileLimit; found = 1 }
    if (exempt[lastFile] && lastLines <= fileLimit && !bigClass) printf "%s: within the limits now; take it off the exceptions\n", lastFile
}
FNR == 1 { fileEnd(); lastFile = FILENAME; bigClass = 0; delete clsStart }
{ lastLines = FNR }
FNR == 1 { depth = 0; inBlock = 0; inStr = 0; fnDepth = -1; lastCode = ""; nsDepth = 0; initHead = "" }
{
    code = scan($0)
    n = length(code)
    for (i = 1; i <= n; i++) {
        c = substr(code, i, 1)
        if (c == "{") {
            if (fnDepth < 0 && depth == nsDepth) {
                if (initHead != "" && lastCode ~ /^[ ,]*[A-Za-z_][A-Za-z_0-9:<>]*[ ]*$/) {
                    # the next member of a constructor initialiser list, as in b{2}
                } else if (initHead != "" && lastCode ~ /^[ ]*$/) {
                    fnDepth = depth; fnStart = initLine; fnHead = initHead; initHead = ""
                } else if (lastCode ~ /\)[ ]*(noexcept[ ]*)?:[^:;{}()][^;{}()]*[A-Za-z_0-9>][ ]*$/) {
                    initHead = stmtHead; initLine = stmtLine  # as in X() : a{1}, the body comes later
                } else if (lastCode ~ /\)[^;{}]*$/) {
                    fnDepth = depth; fnStart = stmtLine; fnHead = stmtHead; initHead = ""
                } else {
                    initHead = ""
                }
            }
            if (fnDepth < 0 && lastCode ~ /(namespace[^;{}]*|extern[ ]*)$/) nsDepth = depth + 1
            if (fnDepth < 0 && lastCode ~ /(class|struct|union)[^;{}()]*$/ && depth == nsDepth) {
                nsDepth = depth + 1
                if (lastCode !~ /enum[ ]+(class|struct)/) { clsStart[depth] = stmtLine; clsHead[depth] = stmtHead }
            }
            depth++
            lastCode = ""
        } else if (c == "}") {
            depth--
            if (depth == fnDepth) {
                len = FNR - fnStart + 1
                if (len > limit) { gsub(/^[ \t]+/, "", fnHead); printf "%s:%d: %d lines: %s\n", FILENAME, fnStart, len, fnHead; found = 1 }
                fnDepth = -1
            }
            if (depth in clsStart) {
                len = FNR - clsStart[depth] + 1
                if (len > classLimit) {
                    bigClass = 1
                    if (!exempt[FILENAME]) { h = clsHead[depth]; gsub(/^[ \t]+/, "", h); printf "%s:%d: class of %d lines, over %d: %s\n", FILENAME, clsStart[depth], len, classLimit, h; found = 1 }
                }
                delete clsStart[depth]
            }
            if (depth < nsDepth) nsDepth = depth
            lastCode = ""
        } else if (c == ";") {
            lastCode = ""
            if (depth == nsDepth) initHead = ""
        } else {
            if (lastCode ~ /^[ ]*$/ && c != " " && c != "\t" && initHead == "") { stmtHead = $0; stmtLine = FNR }
            lastCode = lastCode c
        }
    }
    lastCode = lastCode " "
}
END { fileEnd(); exit found ? 1 : 0 }
' "${files[@]}"
