# A result that cannot be written because the folder or the file may not be
# written is the fatal stop, and it leaves the older result as it was and no
# temporary file behind.
set -euo pipefail
source "$(dirname "$0")/common.sh"

mkdir locked
printf 'the older result\r\n' >older
cp "$fixtures/example.flt" locked/
cp older locked/RESULT.anf
# The file itself may be written: only the folder refuses.
chmod 666 locked/RESULT.anf
chmod 555 locked
chmod 755 "$work"
# Root may write anywhere, so as root the program runs as nobody where that
# can be arranged.
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
        skip "running as root without setpriv or the user nobody"
    fi
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    "${as_user[@]}" test -x "$bin" || skip "the user nobody may not run $bin"
fi
expect_result_refused locked older "Permission denied"

# A write-protected result in a folder that may be written is refused as the
# old system refused to open it, not replaced.
mkdir open
chmod 777 open
cp "$fixtures/example.flt" open/
cp older open/RESULT.anf
chmod 444 open/RESULT.anf
expect_result_refused open older "Path/File access error"
