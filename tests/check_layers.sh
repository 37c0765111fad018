#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers, from the
# bottom: platform, core, shell, preproc, post; a layer's gui/ folder belongs to the layer, and
# model code (outside gui/) includes no gui/ header at all.
top=${1:-.}
# Includes that still run upwards and are being moved; each line "file -> header".
pending='core/gui/Tsolvefm.cpp -> shell/gui/WindowRegistry.h'

rank() {
  case $1 in
    platform) echo 0 ;; core) echo 1 ;; shell) echo 2 ;; preproc) echo 3 ;; post) echo 4 ;;
    *) echo 9 ;;
  esac
}

status=0
cd "$top/src" || exit 1
while IFS= read -r hit; do
  file=${hit%%:*}
  header=$(sed -E 's/^[^"]*"([^"]+)".*$/\1/' <<<"${hit#*:}")
  fileLayer=${file%%/*}
  headerLayer=${header%%/*}
  [ "$(rank "$headerLayer")" = 9 ] && continue  # not one of the program's folders
  wrong=
  if [ "$(rank "$headerLayer")" -gt "$(rank "$fileLayer")" ]; then wrong="a layer above"; fi
  if [[ $file != */gui/* && $header == */gui/* ]]; then wrong="a window header in model code"; fi
  [ -z "$wrong" ] && continue
  grep -qxF "$file -> $header" <<<"$pending" && continue
  echo "$file includes $header: $wrong"
  status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' . |
         sed -E 's|^\./||; s|^([^:]+):[0-9]+:|\1:|')
[ $status = 0 ] && echo "every layer includes only its own and those below"
exit $status
