#!/bin/bash
# PCCHECK.COM in DOSBox: every check of dos/'s pc.h passes, and the exit code
# given to Terminate reaches DOS.
# Usage: pc_check_test.sh TOOLS_DIR EXPECTED_REPORT CYCLES
set -u
tools=$1 expected=$2 cycles=$3
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_harness.sh"
harness_require
harness_begin

cp "$tools/STUFFKEY.COM" "$tools/PCCHECK.COM" "$DRIVE_C/"
harness_config "$cycles" <<'AUTOEXEC'
STUFFKEY.COM
PCCHECK.COM > CHECK.TXT
IF ERRORLEVEL 42 IF NOT ERRORLEVEL 43 ECHO exit 42>> CHECK.TXT
AUTOEXEC
harness_start
harness_wait 60

[ -f "$DRIVE_C/CHECK.TXT" ] || fail "PCCHECK.COM wrote no report"
tr -d '\r' <"$DRIVE_C/CHECK.TXT" >"$WORK/report"
diff -u "$expected" "$WORK/report" >&2 || fail "PCCHECK.COM's report differs from $expected"
echo "all pc.h checks passed in DOSBox"
