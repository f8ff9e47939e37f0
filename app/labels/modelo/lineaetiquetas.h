#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// A label print run from the command line, without any window (its options are in the table of
// shell/opcioneslinea.h).
struct OpcionesEtiquetas {
    QString codigo;
    bool todos = false;
    QStringList nombres;
    std::optional<QString> textoLibre;
    QList<QPair<QString, QString>> variables;
    QList<QPair<QString, QString>> numeraciones; // NOMBRE, "INICIO[,PASO]"
    QString datos;                   // a spreadsheet or CSV file whose rows are the records
    QString hoja;                    // its sheet ("" the first)
    std::optional<QList<int>> filas; // the sheet rows printed (all when not given)
    int columna = 1, fila = 1;
    int copias = 1;
    QString pdf;
    QString impresora;
    bool ayuda = false; // a help option where an option may stand (the program's reader answers it)
};

// Exit codes of a command-line run.
namespace SalidaEtiquetas {
constexpr int Bien = 0;
constexpr int Opciones = 2; // the options cannot be read
constexpr int FormatoDesconocido = 3;
constexpr int CriadorDesconocido = 4;
constexpr int ImpresoraDesconocida = 5;
constexpr int FaltaVariable = 6;
constexpr int Salida = 7;       // the PDF file cannot be written or the printer failed
constexpr int BaseDatos = 8;    // the program's database cannot be opened
constexpr int SinEtiquetas = 9; // the run would print no label, or only blank ones
constexpr int Datos = 10;       // the data file (--datos) cannot be read
} // namespace SalidaEtiquetas

// Whether the program's arguments (without the program's name) ask for a label run.
bool PideEtiquetas(const QStringList& argumentos);
// Reads the options of a label run; on failure returns nothing and puts a one-line Spanish
// message in error. A help option where an option may stand gives options with ayuda set (an
// option's value is always a value, "--texto-libre -h" prints "-h").
std::optional<OpcionesEtiquetas> LeerOpcionesEtiquetas(const QStringList& argumentos,
                                                       QString* error = nullptr);
// Runs a label run from the program's arguments (without the program's name): progress and
// messages go to standard error, the result is the exit code. Makes its own application object
// (without windows) when there is none.
int EjecutarEtiquetas(const QStringList& argumentos);
