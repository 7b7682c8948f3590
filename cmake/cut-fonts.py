#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters it can show, for the browser build's download.

Usage: cut-fonts.py OUTDIR FONT... --texts FILE...
Keeps printable ASCII (numbers and names filled into formats), the replacement mark the glyph
source falls back to, every character of the catalogues' texts (.po/.pot), and every character
inside a string literal of the sources (a sign painted from a builder's own text). Writes
OUTDIR/<font's name> for each font and OUTDIR/characters.txt.
"""
import os
import re
import shutil
import subprocess
import sys

# Comments first, so a quote inside one is not taken for a string.
LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
PO_STRING = re.compile(r'^(?:msgid|msgstr|msgid_plural|msgstr\[\d+\])?\s*"((?:\\.|[^"\\])*)"\s*$')


def po_characters(text):
    out = set()
    for line in text.splitlines():
        if line.startswith('#'):
            continue
        m = PO_STRING.match(line)
        if m:
            out.update(m.group(1))
    return out


def source_characters(text):
    out = set()
    for token in LITERAL.findall(text):
        if token.startswith('"'):
            out.update(token[1:-1])
    return out


def main(argv):
    if '--texts' not in argv or argv.index('--texts') < 2:
        sys.exit(__doc__)
    split = argv.index('--texts')
    outdir, fonts, texts = argv[0], argv[1:split], argv[split + 1:]
    chars = {chr(c) for c in range(0x20, 0x7F)} | {'\ufffd'}
    for path in texts:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        chars |= po_characters(text) if path.endswith(('.po', '.pot')) else source_characters(text)
    chars = {c for c in chars if c >= ' '}
    os.makedirs(outdir, exist_ok=True)
    listing = os.path.join(outdir, 'characters.txt')
    with open(listing, 'w', encoding='utf-8') as f:
        f.write(''.join(sorted(chars)))
    subset = shutil.which('pyftsubset') or sys.exit('cut-fonts: pyftsubset missing (apt-get install fonttools)')
    for font in fonts:
        # Hinting stays, so text renders as it does from the full font on the desktop; the
        # legacy kerning table stays because that is the one the glyph source reads.
        subprocess.run([subset, font, '--text-file=' + listing, '--legacy-kern', '--drop-tables+=MATH,FFTM',
                        '--output-file=' + os.path.join(outdir, os.path.basename(font))],
                       check=True)


if __name__ == '__main__':
    main(sys.argv[1:])
