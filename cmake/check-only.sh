#!/usr/bin/env bash
# The compiler and linker launcher of a program that a build checks without making it
# (DECKHAVEN_ONCE_CHECK_ONLY in tests/CMakeLists.txt):
#   check-only.sh compile COMPILER ARGS...   the compiler parses and checks the source and writes
#                                            its dependency file (-fsyntax-only), but no object
#                                            file: an empty one stands in for it
#   check-only.sh link LINKER ARGS...        no link: the program is a script that says where the
#                                            real one is built and fails
# Both leave the output that the build expects, so that the build tool counts the step done until
# a source changes.
set -euo pipefail
mode=$1
shift
output=""
previous=""
for argument in "$@"; do
    if [[ $previous == -o ]]; then output=$argument; fi
    previous=$argument
done
if [[ -z $output ]]; then
    echo "check-only.sh: no -o in: $*" >&2
    exit 2
fi
case $mode in
    compile)
        "$@" -fsyntax-only
        : > "$output"
        ;;
    link)
        printf '#!/bin/sh\necho "%s: this build only checks the sources of this program; the g++ test build makes it" >&2\nexit 1\n' \
            "${output##*/}" > "$output"
        chmod +x "$output"
        ;;
    *)
        echo "check-only.sh: compile or link, not $mode" >&2
        exit 2
        ;;
esac
