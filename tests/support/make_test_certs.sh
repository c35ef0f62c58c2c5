#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes the certificates of the TLS tests in folder $1, at test time: a test authority
# (ca.pem) and, each with its key (NAME.key), a server certificate for 127.0.0.1 signed by it
# (good), one whose dates are past (expired), one for another name (wrongname), and two
# self-signed ones for 127.0.0.1 (selfsigned, other).
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
rm -rf db && mkdir db && : > db/index.txt && echo 1000 > db/serial
cat > ca.cnf <<'CNF'
[ca]
default_ca = test_ca
[test_ca]
dir = .
database = db/index.txt
serial = db/serial
new_certs_dir = db
certificate = ca.pem
private_key = ca.key
default_md = sha256
policy = any
copy_extensions = copy
unique_subject = no
[any]
commonName = supplied
[v3_ca]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
CNF
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1.key" 2>/dev/null; }
key ca
openssl req -x509 -new -key ca.key -out ca.pem -subj "/CN=IVOK test authority" -days 3650 \
  -config ca.cnf -extensions v3_ca 2>/dev/null
signed() { # name, subject alt names, ca dates...
  local name=$1 san=$2
  shift 2
  key "$name"
  openssl req -new -key "$name.key" -out "$name.csr" -subj "/CN=$name" \
    -addext "subjectAltName=$san" 2>/dev/null
  openssl ca -batch -config ca.cnf -extensions server -in "$name.csr" -out "$name.pem" \
    -notext "$@" 2>/dev/null
}
signed good "IP:127.0.0.1,DNS:localhost" -days 3650
signed expired "IP:127.0.0.1,DNS:localhost" -startdate 20200101000000Z -enddate 20200201000000Z
signed wrongname "DNS:wrong.invalid" -days 3650
for name in selfsigned other; do
  key "$name"
  openssl req -x509 -new -key "$name.key" -out "$name.pem" -subj "/CN=$name" -days 3650 \
    -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" 2>/dev/null
done
rm -f ./*.csr
