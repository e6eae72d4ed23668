#!/usr/bin/env bash
# The bash completion made from the option lists offers the commands, each
# command's options and the values an option can take; the zsh one parses.
# completion_test.sh BASH_SCRIPT ZSH_SCRIPT
set -euo pipefail
bash_script="$1"
zsh_script="$2"

# complete WORDS...: what the completion offers for the last word.
complete_words() {
    bash -c '
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _noctiva_moon
        [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
    ' _ "$bash_script" "$@"
}

failed=0
expect() {
    local want="$1"; shift
    local got
    got="$(complete_words "$@")"
    if [ "$got" != "$want" ]; then
        echo "for [$*]: expected [$want], got [$got]"
        failed=1
    fi
}

expect "report rise " noctiva-moon r
expect "report " noctiva-moon --utc-offset 180 re
expect "--lat --lon --lunar-day " noctiva-moon month --l
expect "age moonrise " noctiva-moon report --lunar-day ""
expect "" noctiva-moon search --lunar-day ""
expect "0 1 2 3 " noctiva-moon search --mode ""
expect "rises " noctiva-moon ics --what ri
expect "--utc-offset " noctiva-moon ics --u
expect "--json " noctiva-moon rise --js
# sync takes no times, and its flag takes no value.
expect "sync " noctiva-moon sy
expect "--password-command --password-stdin " noctiva-moon sync --pass
expect "--url --user " noctiva-moon sync --password-stdin --u
expect "" noctiva-moon sync --ut

if command -v zsh >/dev/null; then
    zsh -n "$zsh_script" || failed=1
fi
[ "$failed" -eq 0 ] && echo "completion passed"
exit "$failed"
