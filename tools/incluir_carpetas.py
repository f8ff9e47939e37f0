#!/usr/bin/env python3
"""Rewrites the program's includes as folder-qualified ones: #include "errores.h" becomes
#include "shell/errores.h" for every header of app/<folder>/, in every source of app/, tests/,
bench/ and tools/, then lets clang-format sort the include blocks of the files it changed. Only
include lines change; running it again changes nothing.

    tools/incluir_carpetas.py [RAIZ]      (RAIZ defaults to the tree this script is in)

Inside app/ every include of a program header is qualified, its own folder's too. Elsewhere an
include is left alone when the including file's folder holds a file of that name (a test's own
helper). Names that already carry a folder, and names that are not headers of app/, are left
alone; a name that two folders of app/ share is reported and left alone."""
import collections
import pathlib
import re
import shutil
import subprocess
import sys

raiz = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
app = raiz / "app"

carpetas = collections.defaultdict(list)  # header name -> folders of app/ that hold it
for h in sorted(app.glob("*/*.h")):
    carpetas[h.name].append(h.parent.name)

incluye = re.compile(r'^(\s*#\s*include\s*")([^"/]+)(".*)$')
cambiados = []
for carpeta in ("app", "tests", "bench", "tools"):
    for f in sorted((raiz / carpeta).rglob("*")):
        if f.suffix not in (".h", ".cpp") or not f.is_file():
            continue
        dentro = f.parent.parent == app  # a source of app/<folder>/
        lineas = f.read_text(encoding="utf-8").split("\n")
        nuevo = []
        for linea in lineas:
            m = incluye.match(linea)
            nombre = m.group(2) if m else None
            if nombre in carpetas and (dentro or not (f.parent / nombre).exists()):
                if len(carpetas[nombre]) > 1:
                    print(f"{f.relative_to(raiz)}: {nombre} is in {carpetas[nombre]}, left alone",
                          file=sys.stderr)
                else:
                    linea = f"{m.group(1)}{carpetas[nombre][0]}/{nombre}{m.group(3)}"
            nuevo.append(linea)
        if nuevo != lineas:
            f.write_text("\n".join(nuevo), encoding="utf-8")
            cambiados.append(f)

formateador = shutil.which("clang-format")
if formateador and cambiados:
    subprocess.run([formateador, "-i", *map(str, cambiados)], check=True)
print(f"{len(cambiados)} files rewritten" + ("" if formateador else " (clang-format not found)"))
