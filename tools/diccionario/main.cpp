/*
 * Command-line entry point that builds the sample dictionary and the CLIENTES table, exiting with
 * 2 on missing arguments and with 1 plus the error text on failure.
 */
#include "diccionariomuestra.h"

#include <QCoreApplication>
#include <QTextStream>

// crear_diccionario <carpeta> [registros]: writes the sample dictionary and table CLIENTES.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "uso: crear_diccionario <carpeta> [registros]\n";
        return 2;
    }
    // A count that is not a number reads as 0, which gives an empty table.
    const int registros = args.size() > 2 ? args[2].toInt() : 50;
    const QString e = DiccionarioMuestra::crearMuestra(args[1], registros);
    if (!e.isEmpty()) {
        err << e << "\n";
        return 1;
    }
    return 0;
}
