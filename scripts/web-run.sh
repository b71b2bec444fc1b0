#!/usr/bin/env bash
# Play a key script on the kinelab web page in headless Chromium, as kinelab-run plays it
# headless: the same key-script language, the same log lines and 640x350 pictures.
#
#   scripts/web-run.sh [--program kinelab|kinelabd|kineintro] [--dir DIR] [--heap BYTES]
#                      [--no-display] [--log FILE] [--final FILE.png] [--lang CODE]
#                      [--profile DIR] [--storage full|blocked] SCRIPT
#
# The options mean what those of kinelab-run mean (a value as --option=VALUE or --option
# VALUE); in the browser:
#   --dir DIR      the working folder holds the files of DIR for the run (instead of the
#                  shipped data), and the files the program leaves there are copied back
#                  (never over the log or the shots the runner wrote there meanwhile)
#   --profile DIR  keep the browser's storage in DIR, so that the next run with the same
#                  DIR finds the working folder as this run left it (a reload of the page)
#   --storage full     the browser's storage refuses every write, as a full quota does
#   --storage blocked  the browser keeps no data of the site (cookies and site data blocked;
#                      the setting stays in a --profile)
#
# The site is build-web/site (scripts/web.sh --build-only makes it), or $KINELAB_WEB_SITE;
# puppeteer-core is looked for where scripts/packages.sh installs it. The runner hands the
# page its files itself: nothing listens on a port. The exit code is the program's.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"

site=${KINELAB_WEB_SITE:-$root/build-web/site}
if [ ! -f "$site/kinelab.js" ]; then
  echo "web-run: no web site in $site (build it with scripts/web.sh --build-only)" >&2
  exit 1
fi
NODE_PATH="$(kinelab_npm_dir)/node_modules" exec node "$root/tools/web_run.mjs" --site "$site" "$@"
