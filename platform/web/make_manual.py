"""The manual as a page of the web site: docs/manual.md in HTML, its pictures beside it.

    python3 make_manual.py MANUAL.md OUTPUT.html
"""
import sys

import markdown

PAGE = """<!doctype html>
<html lang="it">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>kinelab — manuale d'uso</title>
<style>
body {{ max-width: 52em; margin: 1em auto; padding: 0 1em; font: 16px/1.5 sans-serif; }}
img {{ max-width: 100%; image-rendering: pixelated; }}
table {{ border-collapse: collapse; }} td, th {{ border: 1px solid #999; padding: 2px 6px; }}
pre {{ background: #eee; padding: 6px; overflow: auto; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""


def main():
    source, output = sys.argv[1:3]
    with open(source, encoding="utf-8") as text:
        body = markdown.markdown(text.read(), extensions=["tables", "fenced_code", "toc"])
    with open(output, "w", encoding="utf-8") as page:
        page.write(PAGE.format(body=body))


main()
