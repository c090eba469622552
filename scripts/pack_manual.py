#!/usr/bin/env python3
"""Packs the manual's sources into the one web archive (MHTML) the program
carries: index.html first (the page shown), then every other file of the
folder, each under its address below one base, the way a browser saves a
page with its pictures.
    pack_manual.py SOURCE_DIR OUT.mht
The output depends only on the sources: fixed boundary, no date."""
import mimetypes
import os
import sys
from email import encoders, policy
from email.charset import QP, Charset
from email.header import Header
from email.mime.base import MIMEBase
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText

# Addresses that can never reach the network: the .invalid domain is reserved.
BASE = "http://manual.vestorin.invalid/"
# Quoted-printable turns every "=" into "=3D" and base64 never writes "=_",
# so no line of a part can look like this boundary.
BOUNDARY = "----=_vestorin_manual_part"
ROOT = "index.html"


def text_part(data, subtype):
    utf8 = Charset("utf-8")
    utf8.body_encoding = QP
    return MIMEText(data.decode("utf-8"), subtype, utf8)


def binary_part(data, name):
    kind = mimetypes.guess_type(name)[0] or "application/octet-stream"
    part = MIMEBase(*kind.split("/", 1))
    part.set_payload(data)
    encoders.encode_base64(part)
    return part


def main():
    source, out = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(source) if os.path.isfile(os.path.join(source, n)) and not n.startswith("."))
    if ROOT not in names:
        sys.exit(f"pack_manual: no {ROOT} in {source}")
    names.remove(ROOT)
    archive = MIMEMultipart("related", boundary=BOUNDARY, type="text/html")
    archive["Subject"] = Header("Инструкция", "utf-8")
    archive["Snapshot-Content-Location"] = BASE + ROOT
    for name in [ROOT] + names:
        with open(os.path.join(source, name), "rb") as file:
            data = file.read()
        if name.endswith(".html"):
            part = text_part(data, "html")
        elif name.endswith(".css"):
            part = text_part(data, "css")
        else:
            part = binary_part(data, name)
        del part["MIME-Version"]
        part["Content-Location"] = BASE + name
        archive.attach(part)
    archive.preamble = "This is a multi-part message in MIME format."
    data = archive.as_bytes(policy=policy.compat32.clone(linesep="\r\n"))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out + ".part", "wb") as file:
        file.write(data)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main()
