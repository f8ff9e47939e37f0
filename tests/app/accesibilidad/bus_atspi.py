#!/usr/bin/python3
"""The program's windows over the real accessibility bus, as a screen reader sees them.

Run by bus_atspi.sh inside its own D-Bus session and X server: waits for the application
"ventanas_bus" on the AT-SPI registry, walks the accessible tree of its windows and checks that
every focusable object has a role other than unknown/filler and a non-empty name, that a number
field's value reads as displayed, and that a check box's state follows a key press.
"""
import sys
import time

import pyatspi

APLICACION = "ventanas_bus"
MUDOS = {pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_FILLER, pyatspi.ROLE_INVALID}


def aplicacion(espera=60.0):
    fin = time.monotonic() + espera
    while time.monotonic() < fin:
        escritorio = pyatspi.Registry.getDesktop(0)
        for i in range(escritorio.childCount):
            app = escritorio.getChildAtIndex(i)
            if app is not None and app.name == APLICACION and app.childCount >= 4:
                return app
        time.sleep(0.5)
    sys.exit(f"la aplicación {APLICACION} no aparece en el bus de accesibilidad")


def recorrer(nodo, ruta, visto, nivel=0):
    if nodo is None or nivel > 60:
        return
    yield nodo, ruta
    try:
        hijos = nodo.childCount
    except Exception:
        return
    for i in range(hijos):
        try:
            h = nodo.getChildAtIndex(i)
        except Exception:
            continue
        if h is None:
            continue
        yield from recorrer(h, ruta + [h.getRoleName()], visto, nivel + 1)


def main():
    app = aplicacion()
    fallos = []
    ventanas = [app.getChildAtIndex(i) for i in range(app.childCount)]
    nombres = [v.name for v in ventanas]
    print("ventanas:", nombres)
    for esperado in ("Documentos Envios QVR",):
        if esperado not in nombres:
            fallos.append(f"falta la ventana {esperado!r}")
    enfocables = 0
    numero = None
    casilla = None
    for ventana in ventanas:
        for nodo, ruta in recorrer(ventana, [ventana.name], set()):
            estados = nodo.getState()
            if not estados.contains(pyatspi.STATE_FOCUSABLE) or not estados.contains(
                pyatspi.STATE_SHOWING
            ):
                continue
            papel = nodo.getRole()
            if papel == pyatspi.ROLE_TABLE_CELL:
                continue  # a blank cell reads as blank; its table carries the name
            enfocables += 1
            nombre = (nodo.name or "").strip()
            if papel in MUDOS or not nombre:
                fallos.append(
                    f"{ventana.name}: {nodo.getRoleName()} sin papel o sin nombre ({nombre!r})"
                )
            if (
                papel == pyatspi.ROLE_SPIN_BUTTON
                and nombre == "Ancho"
                and ventana.name == "Diseño de Etiquetas"
                and numero is None
            ):
                numero = nodo
            if papel == pyatspi.ROLE_CHECK_BOX and nombre == "Multilinea":
                casilla = (nodo, ventana)
    print("objetos enfocables:", enfocables)
    if enfocables < 30:
        fallos.append(f"sólo {enfocables} objetos enfocables: el árbol no se ha recorrido")

    # The number field reads as the field shows it.
    if numero is None:
        fallos.append("no se encuentra el campo numérico 'Ancho'")
    else:
        texto = numero.queryText().getText(0, -1)
        valor = numero.queryValue().currentValue
        print("Ancho:", repr(texto), valor)
        if texto != "70,50" or abs(valor - 70.5) > 1e-9:
            fallos.append(f"el campo 'Ancho' se lee {texto!r} / {valor}, se muestra '70,50'")

    # A check box's state follows a key press.
    if casilla is None:
        fallos.append("no se encuentra la casilla 'Multilinea'")
    else:
        casilla, suya = casilla
        antes = casilla.getState().contains(pyatspi.STATE_CHECKED)
        # Its window to the front (there is no window manager), then the box.
        del suya
        casilla.queryComponent().grabFocus()
        time.sleep(0.5)
        pyatspi.Registry.generateKeyboardEvent(0x20, None, pyatspi.KEY_SYM)  # Space
        despues = antes
        fin = time.monotonic() + 10
        while time.monotonic() < fin and despues == antes:
            time.sleep(0.2)
            despues = casilla.getState().contains(pyatspi.STATE_CHECKED)
        print("Multilinea marcada:", antes, "->", despues)
        if despues == antes:
            fallos.append("la casilla 'Multilinea' no cambia de estado con la barra espaciadora")

    for f in fallos:
        print("FALLO:", f)
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
