#!/usr/bin/env bash
# The library recipe when Debian's mirror has replaced a source revision it remembers: the
# recipe is pointed at libpng's 1.6.39-2+deb12u1 (served once, gone since), and must take the
# revision the mirror serves now, download it and remember it; asked again, it keeps that one
# and downloads nothing. It reaches the mirror (once to look, once for libpng's source) in a
# prefix folder of its own; the real one's lists are copied in when there are some.
#   web/deps/check/sources_test.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
real_base="${POTTERY_WEB_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/pottery-web}"
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
fail() { echo "sources_test: FAILED: $*" >&2; exit 1; }

if [[ -d "$real_base/apt/lists" ]]; then
    mkdir -p "$base/apt"
    cp -r "$real_base/apt/lists" "$base/apt/"
    rm -f "$base/apt/lists/lock"
fi
gone="1.6.39-2+deb12u1"
echo "libpng1.6=$gone" >"$base/sources.resolved"

taken="$(POTTERY_WEB_PREFIX="$base" "$root/scripts/web-deps" --fetch-sources libpng1.6 2>"$base/said")" ||
    fail "the recipe did not recover: $(cat "$base/said")"
[[ "$taken" =~ ^libpng1\.6=1\.6\.39-[0-9A-Za-z.+~]+$ && "$taken" != "libpng1.6=$gone" ]] ||
    fail "it took '$taken'"
grep -q "libpng1.6=$gone is gone from the mirror; taking $taken" "$base/said" ||
    fail "it did not say what it replaced: $(cat "$base/said")"
[[ -f "$base/downloads/libpng1.6_${taken#*=}.dsc" ]] || fail "the source of $taken is not downloaded"
grep -qxF "$taken" "$base/sources.resolved" || fail "$taken is not remembered"
echo "sources_test: $gone gone, the mirror's ${taken#*=} taken, downloaded and remembered"

again="$(POTTERY_WEB_PREFIX="$base" "$root/scripts/web-deps" --fetch-sources libpng1.6 2>"$base/said")"
[[ "$again" == "$taken" ]] || fail "asked again it took '$again'"
[[ ! -s "$base/said" ]] || fail "asked again it said: $(cat "$base/said")"
echo "sources_test: asked again, $taken is kept and nothing is downloaded"
echo "sources_test: passed"
