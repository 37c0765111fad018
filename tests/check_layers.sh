#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers, from the
# bottom: platform, core, shell, preproc, post; a layer's gui/ folder belongs to the layer, and
# model code (outside gui/) includes no gui/ header at all.
top=${1:-.}
cd "$top/src" || exit 1
# Includes that still run upwards, each line "file -> header"; the list only shrinks (it is
# empty: every window of a layer above is reached through the window registry).
pending=''

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' . |
awk -v pending="$pending" '
  BEGIN {
    rank["platform"] = 0; rank["core"] = 1; rank["shell"] = 2; rank["preproc"] = 3; rank["post"] = 4
    n = split(pending, lines, "\n")
    for (i = 1; i <= n; ++i) allowed[lines[i]] = 1
    status = 0
  }
  {
    file = $0; sub(/^\.\//, "", file); sub(/:.*$/, "", file)
    header = $0; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
    split(file, f, "/"); split(header, h, "/")
    if (!(h[1] in rank) || !(f[1] in rank)) next
    wrong = ""
    if (rank[h[1]] > rank[f[1]]) wrong = "a layer above"
    if (file !~ /\/gui\// && header ~ /\/gui\//) wrong = "a window header in model code"
    if (wrong == "" || ((file " -> " header) in allowed)) next
    print file " includes " header ": " wrong
    status = 1
  }
  END {
    if (status == 0) print "every layer includes only its own and those below"
    exit status
  }'
