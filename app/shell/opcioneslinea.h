#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The options of the program's command line, in one table: the readers of the line (the program's
// own and the label run's) know them by it, and the usage text is written from it.
struct OpcionLinea {
    enum class Id {
        Ayuda,
        Version,
        MedirArranque,
        Disenar,
        Etiquetas,
        Todos,
        Nombre,
        TextoLibre,
        Variable,
        Numerar,
        Inicio,
        Copias,
        Pdf,
        Impresora,
        Datos,
        Hoja,
        Filas,
        Importar,
        ImportarCriadores,
        CopiarBase,
        Sobrescribir
    };
    enum class Valor { Ninguno, Uno, Opcional };
    Id id;
    QStringList nombres;
    Valor valor;
    bool deEtiquetas;  // one of the label run's own options (--etiquetas and what goes with it)
    const char* firma; // as the usage shows it (lines after the first continue the synopsis)
    const char* ayuda; // what it does, one paragraph
};

// Every option, in the order the usage lists them.
const QList<OpcionLinea>& OpcionesLinea();
// The option one argument names; nullptr when none does.
const OpcionLinea* BuscarOpcionLinea(const QString& argumento);
// The usage's list of options, written from the table.
QString TextoOpcionesLinea();
