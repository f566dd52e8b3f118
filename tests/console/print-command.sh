#!/bin/sh
# A print command for the terminal tests: it speaks on both outputs, makes the file that STARTED
# names once it has, takes the printout and says that it printed.
echo 'request id is office-42'
echo 'a warning' >&2
: > "$STARTED"
cat >/dev/null
echo 'printed'
