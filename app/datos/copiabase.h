#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Conexion;

// Moving an existing database to a server: every table of the SQLite file is copied, in one
// transaction on the server, into the tables of the same name.
struct InformeCopia {
    QList<QPair<QString, int>> tablas; // table and rows copied, in the file's order
    QStringList avisos;                // what the file has and the server does not take
    QString texto() const;
};

// Copies every table of origen into destino (whose schema is already laid). A destination that
// already holds rows is refused unless sobrescribir, which empties its tables first. Raises
// ErrorQVR with a Spanish text; on failure the destination is left as it was.
InformeCopia CopiarBase(Conexion& origen, Conexion& destino, bool sobrescribir);

// "EnvioQVR --copiar-base postgresql [--sobrescribir]": the program folder's ENVIOQVR.sqlite to
// the server of the settings file's [BASEDATOS] section. Prints the counts; returns the exit code
// (0 copied, 1 refused or failed).
int EjecutarCopiaBase(bool sobrescribir);
