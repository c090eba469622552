#!/usr/bin/env python3
"""Writes a web archive with Python's email package, for the MHTML reader's
test: a UTF-8 page in base64 that shows a picture by cid:, a CP1251 page in
quoted-printable long enough for soft line breaks, and a picture holding
every byte value.
    write_mhtml.py OUT.mht crlf|lf"""
import sys
from email import encoders, policy
from email.charset import QP, Charset
from email.mime.base import MIMEBase
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText

out, endings = sys.argv[1], sys.argv[2]
archive = MIMEMultipart("related", type="text/html")

page = MIMEText('<p>Инструкция</p><img src="cid:pic1@manual.test">', "html", "utf-8")
page["Content-Location"] = "https://manual.test/index.html"
archive.attach(page)

cp1251 = Charset("windows-1251")
cp1251.body_encoding = QP
second = MIMEText("<p>" + "Длинная строка " * 10 + "</p>", "html", cp1251)
second["Content-Location"] = "https://manual.test/second.html"
archive.attach(second)

picture = MIMEBase("image", "png")
picture.set_payload(bytes(range(256)))
encoders.encode_base64(picture)
picture["Content-ID"] = "<pic1@manual.test>"
picture["Content-Location"] = "https://manual.test/all_bytes.png"
archive.attach(picture)

chosen = policy.SMTP if endings == "crlf" else policy.default
with open(out, "wb") as file:
    file.write(archive.as_bytes(policy=chosen))
