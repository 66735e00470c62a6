#!/bin/sh
# The calls between the halves of src/, read from the built objects: for each
# ordered pair of halves (editor, editor/ui, ...), how many distinct symbols
# one half's objects use that only the other half's objects define. A pair
# that calls each other both ways is marked "<->".
#   scripts/half_graph.sh [build folder]      (default: build)
set -eu
build=${1:-build}
[ -d "$build/CMakeFiles" ] || { echo "no build in $build; build it first (scripts/build.sh)" >&2; exit 2; }
# The objects the build names (not leftovers of an older layout): those of
# src/, and the meta-object code generated for each ui half.
ninja -C "$build" -t targets all | sed -n 's#^\(CMakeFiles/[^:]*\.o\): .*#\1#p' | sort |
while read -r object; do
  case $object in
    */src/*) half=$(printf '%s\n' "$object" | sed -e 's#.*/src/##' -e 's#/[^/]*$##') ;;
    CMakeFiles/vendle_*_ui.dir/vendle_*_ui_autogen/*) half=$(printf '%s\n' "$object" | sed 's#CMakeFiles/vendle_\(.*\)_ui\.dir/.*#\1/ui#') ;;
    *) continue ;;
  esac
  case $half in *.o) continue ;; esac  # a file at the top of src/ (main.cpp)
  nm -C "$build/$object" | sed -n -e "s#^ *U \(.*\)#U	$half	\1#p" \
                                  -e "s#^[0-9a-f]* [TDBRVW] \(.*\)#D	$half	\1#p"
done | awk -F '\t' '
  $1 == "D" { if (!(($3, $2) in definedIn)) { definedIn[$3, $2] = 1; definers[$3] = definers[$3] " " $2 } next }
  { used[$2, $3] = 1 }
  END {
    for (key in used) {
      split(key, k, SUBSEP); user = k[1]; symbol = k[2]
      if (!(symbol in definers)) continue
      n = split(definers[symbol], homes, " ")
      if ((symbol, user) in definedIn) continue   # the user defines it too (an inline copy)
      for (i = 1; i <= n; i++) if (homes[i] != "") edge[user, homes[i]]++
    }
    for (key in edge) { split(key, k, SUBSEP); print k[1] "\t" k[2] "\t" edge[key] }
  }' | sort | awk -F '\t' '
  { from[NR] = $1; to[NR] = $2; count[$1, $2] = $3 }
  END {
    pairs = 0
    for (i = 1; i <= NR; i++) {
      back = ((to[i], from[i]) in count) ? count[to[i], from[i]] : 0
      mark = back ? "<->" : "-> "
      printf "%-14s %s %-14s %4d", from[i], mark, to[i], count[from[i], to[i]]
      if (back) { printf "   (back: %d)", back; if (from[i] < to[i]) pairs++ }
      printf "\n"
    }
    printf "two-way pairs: %d\n", pairs
  }'
