#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed tree the
# way a desktop and a packager see it:
#   check-install.sh BUILD_DIR VERSION
# Needs desktop-file-validate (desktop-file-utils), appstreamcli (appstream) and
# man (man-db); scripts/setup.sh installs them.
set -uo pipefail

build=${1:?usage: check-install.sh BUILD_DIR VERSION}
version=${2:?usage: check-install.sh BUILD_DIR VERSION}
app_id=org.korvel.cps
mime_type=application/x-korvel-rk
data_file=$(cd "$(dirname "$0")/.." && pwd)/tests/data/chinese-state.rk

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli man; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (scripts/setup.sh installs desktop-file-utils, appstream and man-db)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi
share=$prefix/share

# Exactly these files: no test programs, libraries or stray build output.
expected=$(sort <<EOF
bin/korvel-cli
bin/korvel-cps
bin/korvel-radiosim
lib/udev/rules.d/70-korvel-cables.rules
share/applications/$app_id.desktop
share/bash-completion/completions/korvel-cli
share/doc/korvel-cps/changelog.Debian.gz
share/doc/korvel-cps/copyright
share/icons/hicolor/128x128/apps/korvel-cps.png
share/icons/hicolor/16x16/apps/korvel-cps.png
share/icons/hicolor/22x22/apps/korvel-cps.png
share/icons/hicolor/24x24/apps/korvel-cps.png
share/icons/hicolor/256x256/apps/korvel-cps.png
share/icons/hicolor/32x32/apps/korvel-cps.png
share/icons/hicolor/48x48/apps/korvel-cps.png
share/icons/hicolor/64x64/apps/korvel-cps.png
share/icons/hicolor/scalable/apps/korvel-cps.svg
share/man/man1/korvel-cli.1.gz
share/man/man1/korvel-cps.1.gz
share/man/man1/korvel-radiosim.1.gz
share/metainfo/$app_id.metainfo.xml
share/mime/packages/$app_id.xml
EOF
)
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [[ $actual != "$expected" ]]; then
  fail "installed files differ from the expected list:"
  diff <(echo "$expected") <(echo "$actual") >&2
fi
bad_modes=$(cd "$prefix" && find . \( -type d -o -perm /111 \) ! -perm 755 -o -type f ! -perm /111 ! -perm 644)
[[ -z $bad_modes ]] || fail "unexpected permissions: $bad_modes"

# Programs: the installed copies start and name the project version. The
# windowed program answers before it needs a display or asks for the password.
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
for program in korvel-cps korvel-cli korvel-radiosim; do
  out=$(timeout 10 "$prefix/bin/$program" --version 2>&1)
  [[ $out == "$program $version" ]] || fail "$program --version printed '$out', not '$program $version'"
done
help=$(timeout 10 "$prefix/bin/korvel-cps" --help 2>&1) || fail "korvel-cps --help failed"
[[ $help == *"--lang <zh|en>"* && $help == *"FILE.rk"* ]] || fail "korvel-cps --help lacks --lang or FILE: $help"
timeout 10 "$prefix/bin/korvel-radiosim" --help >/dev/null 2>&1 || fail "korvel-radiosim --help failed"
out=$(timeout 10 "$prefix/bin/korvel-cps" --lang fr 2>&1)
status=$?
[[ $status == 2 && $out == *"--lang takes zh or en"* ]] || fail "korvel-cps --lang fr: status $status, '$out'"
[[ -e $XDG_CONFIG_HOME ]] && fail "korvel-cps --version/--help/--lang fr wrote settings"

# Desktop entry: valid, and every name it uses exists in the tree.
desktop=$share/applications/$app_id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[[ -z $out ]] || fail "desktop-file-validate: $out"
grep -qx 'Exec=korvel-cps %f' "$desktop" || fail "desktop entry: Exec is not 'korvel-cps %f'"
grep -qx 'Exec=korvel-cps --lang en' "$desktop" || fail "desktop entry: no English action"
grep -qx "MimeType=$mime_type;" "$desktop" || fail "desktop entry: MimeType is not $mime_type"
grep -q '^Name\[zh_CN\]=' "$desktop" && grep -q '^Comment\[zh_CN\]=' "$desktop" ||
  fail "desktop entry: no zh_CN name or comment"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f $share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "desktop entry: icon '$icon' is not installed"
# PNG icons: each size holds a picture of that size (width and height are
# bytes 16-23 of the file, in the IHDR chunk).
for png in "$share"/icons/hicolor/*x*/apps/korvel-cps.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "${w}x${h}" == "$size" ]] || fail "$png is ${w}x${h}"
done

# AppStream metainfo: valid, launches this desktop entry, this release.
metainfo=$share/metainfo/$app_id.metainfo.xml
# Pedantic, and no remark at all: a missing content rating is only an "I:" line.
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
status=$?
[[ $status == 0 ]] && ! grep -q '^[EWIP]:' <<<"$out" || fail "appstreamcli validate: $out"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"

# MIME type: *.rk and the file mark; when update-mime-database is there,
# the package also compiles into a database.
mime=$share/mime/packages/$app_id.xml
grep -q "<mime-type type=\"$mime_type\">" "$mime" || fail "MIME package does not define $mime_type"
grep -q 'pattern="\*\.rk"' "$mime" || fail "MIME package does not name *.rk"
grep -q 'value="rk_mrq52bV1.1"' "$mime" || fail "MIME package does not match the file mark"
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/mime/packages" && cp "$mime" "$work/mime/packages/"
  if update-mime-database "$work/mime" >"$work/mime.log" 2>&1; then
    grep -q "^[0-9]*:$mime_type:\*\.rk$" "$work/mime/globs2" || fail "compiled MIME database lacks *.rk"
  else
    fail "update-mime-database: $(cat "$work/mime.log")"
  fi
fi

# Manual pages render without warnings.
for page in korvel-cps korvel-cli korvel-radiosim; do
  file=$share/man/man1/$page.1.gz
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >"$work/$page.txt")
  status=$?
  [[ $status == 0 && -z $out ]] || fail "man $page: status $status: $out"
done

# korvel-cli: every command and option its --help names is in the manual
# page and offered by bash completion.
cli=$prefix/bin/korvel-cli
mapfile -t commands < <("$cli" --help | sed -n 's/^  korvel-cli \([a-z]*\).*/\1/p')
((${#commands[@]} >= 7)) || fail "korvel-cli --help lists ${#commands[@]} commands"

completion=$share/bash-completion/completions/korvel-cli
bash -n "$completion" || fail "bash completion has a syntax error"
complete_words() {
  # Completes the words given; the last one is the word being typed.
  bash -c '
    if [[ -r /usr/share/bash-completion/bash_completion ]]; then
      source /usr/share/bash-completion/bash_completion
    else
      _init_completion() { words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD; cur=${words[cword]}; prev=${words[cword-1]}; }
      _filedir() { :; }
    fi
    source "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
    _korvel_cli korvel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' "$completion" korvel-cli "$@"
}
offered=$(complete_words '')
for command in "${commands[@]}"; do
  grep -qx "$command" <<<"$offered" || fail "bash completion does not offer the command $command"
  grep -q "^ *$command " "$work/korvel-cli.txt" || fail "man korvel-cli does not describe $command"
  options=$("$cli" "$command" --help | grep -o -- '--[a-z-]*' | sort -u)
  offered_options=$(complete_words "$command" --)
  for option in $options; do
    grep -qx -- "$option" <<<"$offered_options" || fail "bash completion does not offer $command $option"
    grep -q -- "$option" "$work/korvel-cli.txt" || fail "man korvel-cli does not mention $option"
  done
done

# udev rule: every cable is tagged for the desktop user.
rule=$prefix/lib/udev/rules.d/70-korvel-cables.rules
for id in 1a86:7523 067b:2303 10c4:ea60 0403:6001 0403:6015; do
  grep -q "ATTRS{idVendor}==\"${id%:*}\", ATTRS{idProduct}==\"${id#*:}\", TAG+=\"uaccess\"" "$rule" ||
    fail "udev rule does not give access to $id"
done

# Both Exec lines of the desktop entry are command lines the program takes:
# it gets as far as painting the password prompt (KORVEL_BENCH_FIRST_PAINT
# ends it there) instead of stopping at the arguments.
while read -r exec_line; do
  read -r -a words <<<"${exec_line//%f/$data_file}"
  [[ ${words[0]} == korvel-cps ]] || fail "desktop entry runs '${words[0]}'"
  out=$(KORVEL_BENCH_FIRST_PAINT=1 timeout 20 "$prefix/bin/korvel-cps" "${words[@]:1}" 2>&1)
  [[ $out == *first-paint* ]] || fail "'$exec_line' does not start the program: $out"
done < <(sed -n 's/^Exec=//p' "$desktop")

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed tree OK"
