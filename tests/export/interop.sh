#!/usr/bin/env bash
# Interoperability: containers and data files written by zqtool are read by an
# independent implementation (nezavisly_kontejner.py: OpenSSL's Blowfish, Python's
# zlib and Base64), and the independent writer's containers are byte-identical to ours
# and read by zqtool. Usage: interop.sh ZQTOOL PYTHON. Exit 77 = skipped.
set -euo pipefail
zqtool="$1"
python="$2"
here="$(cd "$(dirname "$0")" && pwd)"
nez="$here/nezavisly_kontejner.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The data key as the programs get it: from the settings file beside zqtool.
klic="$(sed -n 's/^KlicDat=//p' "$(dirname "$zqtool")/velo.ini" | tr -d '\r')"
[ -n "$klic" ] || { echo "KlicDat missing in velo.ini beside zqtool" >&2; exit 1; }

"$python" "$nez" zasifruj "$klic" /dev/null "$work/probe" || exit $?

for size in 0 1 13 100 4096 70001; do
  head -c "$size" /dev/urandom > "$work/plain"
  "$zqtool" sifruj --klic KlicDat "$work/plain" "$work/ours"
  "$python" "$nez" desifruj "$klic" "$work/ours" "$work/theirs.out"
  cmp "$work/plain" "$work/theirs.out"
  "$python" "$nez" zasifruj "$klic" "$work/plain" "$work/theirs"
  cmp "$work/ours" "$work/theirs"
  "$zqtool" desifruj --klic KlicDat "$work/theirs" "$work/ours.out"
  cmp "$work/plain" "$work/ours.out"
done

# A data file as the receiving point reads it: PocetVS from positions 42-44.
kand=$(printf '7,%.0s' $(seq 69))
cat > "$work/data.json" <<JSON
{ "TVetaT3": { "TypVety": 1, "Obec": 123456, "Okrsek": 2, "PlatneHlasy": 1234, "PocetVS": 2 },
  "TVetaHL": [ { "TypVety": 2, "Hlasy": 490, "HlasyKand": [${kand}7] },
               { "TypVety": 2, "Hlasy": 0 } ],
  "TVetaTS": { "TypVety": 3, "Datum": "20221001", "Kontrola": 20787790 },
  "Poznamky": [ { "Cislo": 5, "Text": "pozn" } ] }
JSON
"$zqtool" data --zapis "$work/data.json" "$work/EO123456.00002"
"$python" "$nez" radek "$klic" "$work/EO123456.00002" > "$work/fields"
cat > "$work/expected" <<TXT
PocetVS 2
PlatneHlasy 1234
HL 1 Hlasy 490 Kand1 7
HL 2 Hlasy 0 Kand1 0
TS Datum 20221001 Kontrola 20787790
Zbytek 215
TXT
diff "$work/expected" "$work/fields"
echo "interop: all containers and the data file agree"
