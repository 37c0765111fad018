#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers, from the
# bottom: platform, core, shell, preproc, post; the folders inside a layer (and their gui/
# folders) belong to it, and model code (outside gui/) includes no gui/ header at all.
top=${1:-.}
cd "$top/src" || exit 1

# The folders of each layer, as the build's source lists name them; every part has its windows
# in a gui/ folder beside it. A source file in any other folder would be left out of the build
# without a word, so it fails here.
folders='platform core core/model core/solver core/results core/files core/gui shell shell/gui
  shell/inputdata shell/inputdata/gui shell/problemfiles shell/problemfiles/gui shell/settings
  shell/settings/gui shell/batch shell/batch/gui shell/run shell/run/gui shell/report
  shell/report/gui shell/matlab shell/matlab/gui shell/system shell/system/gui shell/messages/gui
  preproc preproc/gui preproc/drawing preproc/drawing/gui preproc/materials preproc/materials/gui
  preproc/project preproc/model preproc/model/gui preproc/automesh preproc/automesh/gui
  post post/gui post/view3d post/view3d/gui post/view2d post/view2d/gui post/records
  post/records/gui post/probes post/probes/gui'
unknown=$(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | while read -r file; do
  case " $(echo $folders) " in *" $(dirname "$file") "*) ;; *) echo "$file" ;; esac
done)
if [ -n "$unknown" ]; then
  echo "source files in a folder that no layer knows (the build leaves them out):"
  echo "$unknown"
  exit 1
fi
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
