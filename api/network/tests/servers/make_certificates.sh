#!/bin/sh
# Test certificates in folder $1: a test CA, a server certificate for
# 127.0.0.1 signed by it, a self-signed one for 127.0.0.1, and one signed by
# the CA for another host name.
set -eu
cd "$1"
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1" 2>/dev/null; }
signed() {  # name, subject, subjectAltName
  key "$1.key"
  openssl req -new -key "$1.key" -subj "$2" -out "$1.csr"
  printf 'subjectAltName=%s\n' "$3" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 \
    -extfile "$1.ext" -out "$1.crt" 2>/dev/null
}
key ca.key
openssl req -x509 -new -key ca.key -subj "/CN=Helvar Test CA" -days 2 -out ca.crt
signed server "/CN=127.0.0.1" "IP:127.0.0.1"
signed otherhost "/CN=other.invalid" "DNS:other.invalid"
key selfsigned.key
openssl req -x509 -new -key selfsigned.key -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
  -days 2 -out selfsigned.crt
