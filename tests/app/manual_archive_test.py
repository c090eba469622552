#!/usr/bin/env python3
"""The manual the build packs, read by Python's email package as any mail or
web-archive reader would: one multipart/related message whose first part is
the page, and every picture and style sheet the page names is a part of it.
    manual_archive_test.py info_proga.mht"""
import sys
import urllib.parse
from email import message_from_binary_file, policy
from html.parser import HTMLParser


class References(HTMLParser):
    def __init__(self):
        super().__init__()
        self.found = []
        self.anchors = set()
        self.links = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "img":
            self.found.append(attrs["src"])
        elif tag == "link" and attrs.get("rel") == "stylesheet":
            self.found.append(attrs["href"])
        elif tag == "a" and "href" in attrs:
            self.links.append(attrs["href"])
        if "name" in attrs:
            self.anchors.add(attrs["name"])


def fail(text):
    print("manual archive: " + text)
    sys.exit(1)


with open(sys.argv[1], "rb") as file:
    archive = message_from_binary_file(file, policy=policy.default)

if archive.get_content_type() != "multipart/related":
    fail(f"the archive is {archive.get_content_type()}")
parts = list(archive.iter_parts())
if not parts:
    fail("no parts")
page = parts[0]
if page.get_content_type() != "text/html":
    fail(f"the first part is {page.get_content_type()}")
base = page["Content-Location"]
by_location = {part["Content-Location"]: part for part in parts}
if len(by_location) != len(parts):
    fail("two parts share an address")

html = page.get_content()
if "ORB-31" not in html or "Инструкция" not in html:
    fail("the page does not read as the manual")
references = References()
references.feed(html)
if not any(src.endswith(".png") for src in references.found):
    fail("the page shows no pictures")
for src in references.found:
    part = by_location.get(urllib.parse.urljoin(base, src))
    if part is None:
        fail(f"{src} is named by the page but not packed")
    data = part.get_content()
    if src.endswith(".png") and not data.startswith(b"\x89PNG\r\n\x1a\n"):
        fail(f"{src} is not a PNG picture")
for link in references.links:
    if link.startswith("#") and link[1:] not in references.anchors:
        fail(f"the link {link} goes nowhere")
print(f"manual archive: {len(parts)} parts, {len(references.found)} named by the page, all packed")
