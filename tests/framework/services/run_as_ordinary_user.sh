#!/bin/sh
# Runs the file manager's tests as an ordinary user. Root passes every rights check, so only a
# run like this shows that read-only files and folders are handled as a player meets them.
#
#   run_as_ordinary_user.sh <test binary> <test filter>
#
# Exits with 77, which CTest counts as skipped, where no other user can be taken on.
set -u
binary=$1
filter=$2
user=nobody

skip() {
    echo "skipped: $*"
    exit 77
}

[ "$(id -u)" = 0 ] || skip "not run as root: the plain run of these tests is already an ordinary user's"
command -v setpriv >/dev/null 2>&1 || skip "setpriv (util-linux) is missing"
id -u "$user" >/dev/null 2>&1 || skip "there is no user '$user'"
group=$(id -g "$user")
setpriv --reuid="$user" --regid="$group" --clear-groups true 2>/dev/null ||
    skip "cannot drop root's rights to become '$user'"

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# The build folder may be closed to that user: run a copy, from a folder it may enter, with a
# temporary folder of its own.
cp "$binary" "$work/tests" && mkdir "$work/tmp" && chown "$user:$group" "$work/tmp" &&
    chmod 0755 "$work" "$work/tests" || exit 1
cd "$work/tmp" || exit 1
TMPDIR="$work/tmp" HOME="$work/tmp" \
    setpriv --reuid="$user" --regid="$group" --clear-groups "$work/tests" --gtest_filter="$filter"
