#!/usr/bin/env bash
# The set-up that scripts/test and scripts/demo share, with stand-ins for
# id, sudo, dpkg-query and apt-get: it installs only the missing packages of
# each group, a line a group; without root or sudo it says so and ends
# before it tries anything; the style check names the files and the fix.
#   setup-test.sh SOURCE_ROOT WORKDIR
set -uo pipefail
root=$1 work=$2
source "$root/tests/lib/check.sh"
rm -rf "$work" && mkdir -p "$work/bin" "$work/tree" && cd "$work" || exit 1

# A PATH of the few commands the set-up uses, and no sudo unless a case adds it.
for c in bash dirname nproc grep tr mkdir cat awk env tail git clang-format xargs sed; do
  ln -s "$(command -v "$c")" "bin/$c"
done
stub() { printf '#!/bin/bash\n%s\n' "$2" >"bin/$1" && chmod +x "bin/$1"; }
stub id 'echo "${FAKE_UID:-1000}"'
# Installed: every package named in $work/installed.
stub dpkg-query 'grep -qx "${@: -1}" "'"$work"'/installed" && echo "install ok installed"'
stub apt-get 'echo "apt-get $*" >>"'"$work"'/apt-calls"
case $1 in install)
  echo "0 upgraded, $(( $# - 3 )) newly installed, 0 to remove and 0 not upgraded."
  echo "Need to get 12.5 MB of archives."
  for p in "${@:4}"; do echo "Get:1 http://deb.debian.org/debian bookworm/main $p"; done
  for p in "${@:4}"; do echo "Setting up $p (1.0) ..."; done ;;
esac'

# Runs the set-up's package step in a shell of its own, with the PATH above.
packages() {
  : >apt-calls
  env -i PATH="$work/bin" FAKE_UID="$1" bash -c "source '$root/scripts/lib/setup.sh'
    TOLVAR_ROOT='$work/tree'
    ensure_package_groups 'the first group|one two' 'the second group|three' 'the third group|four five'" \
    >out.txt 2>&1
}

printf '%s\n' one three four >installed
packages 1000
check "without root or sudo the set-up ends with 1" test $? = 1
check "it says to run as root or install sudo" grep -q "run as root or install sudo" out.txt
check "it names what it would install" grep -q "two five" out.txt
check "it tries nothing" test ! -s apt-calls

packages 0
check "as root the set-up installs what is missing" test $? = 0
check "a line for each group with something missing, naming only that" \
  bash -c "grep -qx -- '-- the first group: two' out.txt && grep -qx -- '-- the third group: five' out.txt"
check "a group with nothing missing is left out" bash -c "! grep -q 'second group' out.txt"
check "apt-get installs only the missing packages" \
  bash -c "grep -qx 'apt-get install -y -q two' apt-calls && grep -qx 'apt-get install -y -q five' apt-calls"
check "apt-get's progress is shown" grep -qx '   1 to install, 12.5 MB to download' out.txt
stub sudo 'exec "$@"'
packages 1000
check "with sudo a user who is not root installs too" grep -qx 'apt-get install -y -q two' apt-calls
printf '%s\n' one two three four five >installed
packages 1000
check "with everything installed nothing is said or run" bash -c "test ! -s out.txt && test ! -s apt-calls"

# The style check on a tree of its own: one file in style, one not.
cd tree && git init -q && cp "$root/.clang-format" . && mkdir -p app
printf 'int x;\n' >app/Fine.cpp
printf 'int  y;\n' >app/Loose.cpp
style() { env -i PATH="$work/bin" bash -c "source '$root/scripts/lib/setup.sh'
  TOLVAR_ROOT='$work/tree'; check_format" >../style.txt 2>&1; }
style
check "a file out of style fails the check" test $? = 1
check "the check names that file and only it" \
  bash -c "grep -qx '  app/Loose.cpp' ../style.txt && ! grep -q Fine ../style.txt"
check "it says how to put it right" grep -q 'clang-format -i app/Loose.cpp' ../style.txt
printf 'int y;\n' >app/Loose.cpp
style
check "in style, the check passes silently" bash -c "test $? = 0 && test ! -s ../style.txt"

[ "$failures" = 0 ] && echo "all set-up cases passed"
exit "$failures"
