# The shell tests' one way to check a case: "ok" or "FAIL" and the label,
# counting failures in $failures. Sourced.
failures=0
check() { # label, then the test command
  local label=$1
  shift
  if "$@"; then echo "ok   $label"; else echo "FAIL $label"; failures=$((failures + 1)); fi
}
