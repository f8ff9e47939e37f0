#pragma once

#include "hojascalculo/tablahoja.h"

#include <QString>
#include <QStringList>

class QIODevice;

// What the readers hold at most of a file that comes from outside. A file beyond them is refused
// with a Spanish message (ErrorQVR) instead of filling the memory or running for ever.
struct LimitesHoja {
    qint64 bytesFichero = qint64(1) << 30;          // a CSV or XLS file
    qint64 bytesDescomprimidos = qint64(384) << 20; // the XML inflated from one zip entry
    qint64 memoria = qint64(200) << 20;             // cell texts held, as estimated per cell
    int filas = 1048576;                            // the largest sheet row number
    int columnas = 16384;                           // the largest column number
    int largoCelda = 1 << 20;                       // characters of one cell
};

// Reads CSV, ODS (OpenDocument), XLSX (Office Open XML) and XLS (Excel 97-2003) files into a
// TablaHoja. The kind is told by the file's first bytes (a zip file is ODS or XLSX by its
// contents), so a file with the wrong extension still reads. Every failure raises ErrorQVR with a
// Spanish message that names the file.
namespace LectorHojas {
enum class Tipo { Csv, Ods, Xlsx, Xls };

// The filter of a file dialog for the files these readers take.
QString filtroDialogo();

// The sheets of a file, in the file's order (one empty name for a CSV file).
QStringList hojas(const QString& archivo, const LimitesHoja& limites = {});
// Reads one sheet (the first when hoja is empty).
TablaHoja leer(const QString& archivo, const QString& hoja = {}, const LimitesHoja& limites = {});

// The same from an open device (seekable), with the file's name for the messages; what the fuzz
// targets and the tests of hostile input call. XLS needs a file on disk.
QStringList hojas(QIODevice& datos, Tipo tipo, const QString& nombre,
                  const LimitesHoja& limites = {});
TablaHoja leer(QIODevice& datos, Tipo tipo, const QString& nombre, const QString& hoja = {},
               const LimitesHoja& limites = {});
// The kind of a file by its first bytes and, for a zip file, its contents.
Tipo tipoDe(QIODevice& datos, const QString& nombre);
} // namespace LectorHojas
