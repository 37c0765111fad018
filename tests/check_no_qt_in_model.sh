#!/usr/bin/env bash
# Fails when model code (anything outside gui/ folders and app/) includes a Qt header.
top=${1:-.}
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q' "$top/src" \
        --include='*.h' --include='*.cpp' | grep -v '/gui/')
if [ -n "$hits" ]; then
  echo "Qt headers included in model code:"
  echo "$hits"
  exit 1
fi
echo "model code is free of Qt"
