# Small check functions for the real-window test scripts: each check prints
# "ok - ..." or "FAIL - ..."; report_checks prints the totals and fails when
# any check failed.

passed=0
failed=0
ok=1 # whether the last check passed
pass() { passed=$((passed + 1)) ok=1 && echo "ok - $1"; }
fail() { failed=$((failed + 1)) ok=0 && echo "FAIL - $1"; }
# check DESCRIPTION COMMAND [ARG...]: passes when COMMAND succeeds.
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
# same DESCRIPTION EXPECTED ACTUAL
same() {
    if [[ $2 == "$3" ]]; then pass "$1"; else fail "$1: expected '$2', got '$3'"; fi
}
# report_checks: prints "N passed, N failed"; status 1 when a check failed.
report_checks() {
    echo "$passed passed, $failed failed"
    ((failed == 0))
}
