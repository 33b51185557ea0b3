#!/bin/bash
# cmake --install of this build into a scratch prefix: bbsad, the content
# tools and bbsad-brand in bin/, the DOS and page images (and BBSAD.COM and
# bbsad.html) in share/bbsad/, the man pages; the installed bbsad runs, the
# installed bbsad-brand finds its images beside bin/ and makes the build's
# BBSAD.COM and bbsad.html from the built-in content, and each man page
# names every option that --help lists.
# Usage: install_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/bbsad-install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 1 "$work/install.log")"

expected=(bin/bbsad bin/bbsad-brand bin/bbsad-picture bin/bbsad-pages bin/bbsad-endscreen
  share/man/man1/bbsad.1 share/man/man1/bbsad-brand.1 share/man/man1/bbsad-picture.1
  share/man/man1/bbsad-pages.1 share/man/man1/bbsad-endscreen.1 share/doc/bbsad/board-file.md)
dos=
if [ -f "$build/BBSAD.COM" ]; then
  dos=1
  expected+=(share/bbsad/bbsad-com.image share/bbsad/BBSAD.COM)
fi
if [ -f "$build/bbsad.html" ]; then
  expected+=(share/bbsad/bbsad-page.html share/bbsad/bbsad.html)
fi
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for program in bbsad bbsad-brand bbsad-picture bbsad-pages bbsad-endscreen; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

# Run from elsewhere, with the build tree out of reach by name.
cd "$work" || exit 1
"$prefix/bin/bbsad" --headless --frames 3 --trace "$work/run.csv" >/dev/null 2>"$work/err" ||
  fail "the installed bbsad failed: $(head -n 1 "$work/err")"
[ "$(wc -l <"$work/run.csv")" -eq 4 ] || fail "the installed bbsad traced $(wc -l <"$work/run.csv") lines, not 4"
"$prefix/bin/bbsad-brand" -o "$work/builtin.bbs" >/dev/null 2>"$work/err" ||
  fail "the installed bbsad-brand made no board file: $(head -n 1 "$work/err")"
if [ -n "$dos" ]; then
  "$prefix/bin/bbsad-brand" --board "$work/builtin.bbs" -o "$work/BBSAD.COM" >/dev/null 2>"$work/err" ||
    fail "the installed bbsad-brand made no .COM: $(head -n 1 "$work/err")"
  cmp -s "$work/BBSAD.COM" "$build/BBSAD.COM" || fail "the installed bbsad-brand's .COM is not the build's"
fi
if [ -f "$build/bbsad.html" ]; then
  "$prefix/bin/bbsad-brand" --board "$work/builtin.bbs" -o "$work/bbsad.html" >/dev/null 2>"$work/err" ||
    fail "the installed bbsad-brand made no page: $(head -n 1 "$work/err")"
  cmp -s "$work/bbsad.html" "$build/bbsad.html" || fail "the installed bbsad-brand's page is not the build's"
fi

# Every option of --help, in the man page as troff writes it (\-\-name).
for program in bbsad bbsad-brand; do
  page="$prefix/share/man/man1/$program.1"
  options=$("$prefix/bin/$program" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+')
  [ -n "$options" ] || fail "$program --help lists no options"
  for option in $options; do
    grep -qF -- "${option//-/\\-}" "$page" || fail "$program.1 does not describe $option"
  done
done
# The tools' pages are made from their --help: every option is in them.
for program in bbsad-picture bbsad-pages bbsad-endscreen; do
  page="$prefix/share/man/man1/$program.1"
  options=$("$prefix/bin/$program" --help | grep -oE -- '--[a-z-]+' | sort -u)
  for option in $options; do
    grep -qF -- "${option//-/\\-}" "$page" || fail "$program.1 does not describe $option"
  done
done
echo "installed: ${#expected[@]} files; bbsad and bbsad-brand run from $prefix"
