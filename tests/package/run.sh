#!/usr/bin/env bash
# The Debian package as a packager checks it: built by scripts/package (in <root>/build-package),
# then lintian finds no error and no warning (bar the overrides the package carries, each with
# its reason), the program is hardened, and the changelog's latest entry is the package's
# version.
#
#   tests/package/run.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fail()
{
    echo "package test: $*" >&2
    exit 1
}

deb="$("$root/scripts/package")"
lintian --fail-on error,warning "$deb" || fail "lintian reports the findings above"

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

# Position-independent, its relocations read-only after start (relro) and all bound at start
# (bindnow), and stack protection; lintian reports some of these only as information.
for program in "$unpacked/usr/bin/tarvelo" "$unpacked/usr/lib/tarvelo/tarvelo-new-server-db"; do
    name="$(basename "$program")"
    elf="$(readelf -hldW --dyn-syms "$program")" || fail "$name is missing"
    grep -q 'Type: *DYN' <<<"$elf" || fail "$name is not position-independent"
    grep -q GNU_RELRO <<<"$elf" || fail "$name has no relro segment"
    grep -Eq 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' <<<"$elf" || fail "$name is not bindnow"
    grep -q __stack_chk_fail <<<"$elf" || fail "$name has no stack protector"
done
# The programs call no libc function that _FORTIFY_SOURCE replaces, so the binaries cannot show
# it: the flags they were compiled with must.
flags="$(sed -n 's/^CMAKE_CXX_FLAGS:STRING=//p' "$root/build-package/CMakeCache.txt")"
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
    [[ " $flags " == *" $flag "* ]] || fail "the package was compiled without $flag"
done

changelog_version="$(zcat "$unpacked/usr/share/doc/tarvelo/changelog.Debian.gz" |
    dpkg-parsechangelog -l - -S Version)"
package_version="$(dpkg-deb -f "$deb" Version)"
[[ "$changelog_version" == "$package_version" ]] ||
    fail "the changelog's latest entry is $changelog_version, the package $package_version"
echo "package test: $deb passed"
