#!/usr/bin/env bash
# include-circles.py finds a planted unit circle, folder circle and arrow back up in a small tree,
# passes a tree without them, lets a known arrow pass while it is there and not once it is gone,
# and then holds the real source tree to the same with the project's known arrows.
# Usage: include_circles_test.sh INCLUDE_CIRCLES_PY SOURCE_DIR SCRATCH_DIR
set -euo pipefail
script=$1
source_dir=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
fail() {
  echo "include_circles_test: $1" >&2
  [[ -f "$scratch/out.log" ]] && cat "$scratch/out.log" >&2
  exit 1
}

# A tree whose arrows all run down: core/base below core/top, both below a room and app.
plant() {
  local tree=$1
  mkdir -p "$tree/core/base" "$tree/core/top" "$tree/room" "$tree/app"
  printf '#pragma once\n' > "$tree/core/base/Low.h"
  printf '#include "core/base/Low.h"\n' > "$tree/core/base/Low.cpp"
  printf '#pragma once\n#include "core/base/Low.h"\n' > "$tree/core/top/High.h"
  printf '#include "core/top/High.h"\n#include "Other.h"\n' > "$tree/core/top/High.cpp"
  printf '#pragma once\n' > "$tree/core/top/Other.h"
  printf '#include "core/top/High.h"\n' > "$tree/room/Room.cpp"
  printf '#include "room/Room.h"\n' > "$tree/app/Main.cpp"
  printf '#pragma once\n' > "$tree/room/Room.h"
}

known=()
check() { # NAME TREE EXPECTED_STATUS LINE...
  local name=$1 tree=$2 expected=$3
  shift 3
  local status=0
  python3 "$script" "${known[@]}" "$tree" > "$scratch/out.log" 2>&1 || status=$?
  [[ $status -eq $expected ]] || fail "$name: exit status $status, wanted $expected"
  for line in "$@"; do
    grep -qxF -- "$line" "$scratch/out.log" || fail "$name: no line \"$line\""
  done
}

plant "$scratch/clean"
check "a tree without circles" "$scratch/clean" 0

# A header reaching back to the source of the unit that includes it: a unit circle.
plant "$scratch/units"
printf '#pragma once\n#include "core/top/High.h"\n' > "$scratch/units/core/top/Other.h"
check "a unit circle" "$scratch/units" 1 \
  "unit circle: core/top/High -> core/top/Other -> core/top/High"

# The lower folder's source includes the upper one's header: a folder circle, units apart.
plant "$scratch/folders"
printf '#pragma once\n' > "$scratch/folders/core/top/Types.h"
printf '#include "core/base/Low.h"\n#include "core/top/Types.h"\n' \
  > "$scratch/folders/core/base/Low.cpp"
check "a folder circle" "$scratch/folders" 1 "folder circle: core/base <-> core/top"

# The core reaching up to the window's room: no circle, still an arrow back up.
plant "$scratch/layers"
printf '#include "core/base/Low.h"\n#include "room/Room.h"\n' > "$scratch/layers/core/base/Low.cpp"
check "an arrow back up" "$scratch/layers" 1 \
  "arrow back up: core/base -> room: core/base/Low.cpp includes room/Room.h"

# The same folder circle with its arrow back up known: listed, and passed.
printf 'core/base -> core/top  # planted\n' > "$scratch/known"
known=(--known "$scratch/known")
check "a known arrow" "$scratch/folders" 0 \
  "known arrow back up: core/base -> core/top (1 include): core/base/Low.cpp includes core/top/Types.h"
# Known, but the tree no longer has it: the list is out of date.
check "a known arrow gone" "$scratch/clean" 1 \
  "known arrow gone: core/base -> core/top: take it off the list of known arrows"
# A known arrow hides no other.
plant "$scratch/both"
printf '#pragma once\n' > "$scratch/both/core/top/Types.h"
printf '#include "core/top/Types.h"\n#include "room/Room.h"\n' > "$scratch/both/core/base/Low.cpp"
check "another arrow beside a known one" "$scratch/both" 1 \
  "known arrow back up: core/base -> core/top (1 include): core/base/Low.cpp includes core/top/Types.h" \
  "arrow back up: core/base -> room: core/base/Low.cpp includes room/Room.h"

known=(--known "$(dirname "$script")/include-circles.known")
check "the source tree" "$source_dir" 0
rm -rf "$scratch"
