#!/usr/bin/env bash
# Fails when the numerical core (src/core, its windows included) includes a header of a layer
# above it: the core builds on itself and the platform layer only.
top=${1:-.}
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$top/src/core" \
        --include='*.h' --include='*.cpp' | grep -vE '#[[:space:]]*include[[:space:]]*"(core|platform)/')
if [ -n "$hits" ]; then
  echo "core includes headers of the layers above it:"
  echo "$hits"
  exit 1
fi
echo "core depends on core and platform only"
