/*
 * Holds the single program-wide state, made on the first call of Global, and releases its database
 * objects when it is destroyed.
 */
#include "shell/estado.h"

#include "conexion.h"
#include "lista.h"
#include "rutas.h"

EstadoPrograma::EstadoPrograma() = default;
EstadoPrograma::~EstadoPrograma() {
    cerrarBaseDatos();
}

void EstadoPrograma::cerrarBaseDatos() {
    ListaCriadores.reset();
    ListaAves.reset();
    Conexion.reset();
}

EstadoPrograma& Global() {
    static EstadoPrograma e;
    return e;
}

QString ArchivoIni() {
    return Rutas::unir(Global().RutaPrograma, QStringLiteral("ENVIOQVR.INI"));
}
