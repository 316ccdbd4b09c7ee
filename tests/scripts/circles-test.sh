#!/usr/bin/env bash
# scripts/check-circles on small trees: a circle through a .cpp and the
# header of another unit is found and named include by include, and so is
# one through three units and one through an installed header's name; a
# unit's .cpp including its own .h, and includes that only go one way, pass.
#   circles-test.sh SOURCE_ROOT WORKDIR
set -uo pipefail
root=$1 work=$2
source "$root/tests/lib/check.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# A tree of files "PATH:INCLUDED..." in a git repository of its own.
tree() {
  rm -rf t && mkdir t && git -C t init -q || return 1
  local unit file inc
  for unit in "$@"; do
    file=${unit%%:*}
    mkdir -p "t/$(dirname "$file")"
    : >"t/$file"
    for inc in ${unit#*:}; do echo "#include \"$inc\"" >>"t/$file"; done
  done
  git -C t add -A
}
circles() { "$root/scripts/check-circles" "$work/t" >out.txt 2>&1; }

tree "a/A.h:" "a/A.cpp:a/A.h b/B.h" "b/B.h:" "b/B.cpp:b/B.h a/A.h"
circles
check "a .cpp including another unit's header, which includes it back: fails" test $? = 1
check "the circle is named by the includes that make it" \
  bash -c "grep -q 'a/A.cpp:2 includes b/B.h' out.txt && grep -q 'b/B.cpp:2 includes a/A.h' out.txt"

tree "a/A.h:b/B.h" "b/B.h:" "b/B.cpp:b/B.h c/C.h" "c/C.h:" "c/C.cpp:tolvar/a/A.h"
circles
check "three units round, one through an installed header's name: fails" test $? = 1
check "all three steps are shown" test "$(grep -c ' includes ' out.txt)" = 3

tree "a/A.h:" "a/A.cpp:a/A.h b/B.h <vector>" "b/B.h:" "b/B.cpp:b/B.h c/C.h" "c/C.h:" "c/C.cpp:c/C.h"
circles
check "a unit including its own header, and one-way includes: passes" test $? = 0
check "and says so" grep -q "no circle of includes" out.txt

[ "$failures" = 0 ] && echo "all circle cases passed"
exit "$failures"
