#pragma once

#include <QString>
#include <QStringList>

// What the program's command line asks for. One parser for every option, so the usage text and
// what is accepted never differ.
struct OrdenLinea {
    enum class Accion {
        Arrancar,          // open the main window
        Ayuda,             // print the usage on standard output and end (code 0)
        Version,           // print the version and end (code 0)
        Etiquetas,         // a label run without windows (its own options, read by the label run)
        Importar,          // import the old program's data from `ruta`, without windows
        ImportarCriadores, // add the rows of the spreadsheet `ruta` to the breeders table
        CopiarBase, // copy the SQLite file to the configured PostgreSQL server, without windows
        Error       // print the message and the usage on standard error and end (code 2)
    };
    Accion accion = Accion::Arrancar;
    bool medirArranque = false; // print the moment the window is up, then end (benchmarks)
    bool disenar = false;       // the label designer alone; closing it ends the program
    QString formato;            // the format it opens, when named
    QString ruta;               // the old program's ENVIOQVR.MDB (or its folder), for Importar
    QString mensaje;            // the refusal, for Error
    bool sobrescribir = false;  // CopiarBase: replace what the server's database holds
};

// Reads the arguments that follow the program's name.
OrdenLinea AnalizarLineaComandos(const QStringList& argumentos);

// The usage: the options, ENVIOQVR_RUTA and where the program looks for its data.
QString TextoAyuda();
