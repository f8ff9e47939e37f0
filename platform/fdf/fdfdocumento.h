#pragma once

#include "exportaplataforma.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// An FDF document (Forms Data Format 1.2): the values of a PDF form's fields and the PDF file
// they belong to. Create it, set fields and the target file, save it, close it.
//
// Field names and values are written as PDF text strings: PDFDocEncoding when every character
// has a code there, else UTF-16BE with its byte-order mark. Raw UTF-8 bytes would match no field
// of the form, so "Año1" must travel as PDFDocEncoding (or UTF-16) to find its field.
//
// The same class reads back the FDF files it writes (and the common shapes other writers use:
// /Kids with partial names, names as values, indirect objects).
class PLATAFORMA_EXPORT FdfDocumento {
public:
    using Campo = QPair<QString, QString>; // (full field name, value)

    FdfDocumento() = default;

    // Sets a field to a text value; a field set twice keeps its place and takes the new value.
    void ponerCampo(const QString& nombre, const QString& valor);
    // The PDF file the values belong to (written as /F); relative paths are relative to the
    // FDF file's folder.
    void ponerArchivo(const QString& rutaPdf);
    // Writes the document; ErrorQVR with the system's number when the file cannot be written
    // (70 permission denied, 76 folder missing ...). The file is replaced atomically.
    void guardar(const QString& ruta) const;
    // Forgets the fields and the target file.
    void cerrar();

    const QList<Campo>& campos() const { return campos_; }
    QString archivo() const { return archivo_; }
    // The value of a field; a null string when the field is not set.
    QString valor(const QString& nombre) const;

    // The bytes guardar() writes.
    QByteArray bytes() const;

    // Reads an FDF file. ErrorQVR 53 when it is missing, 70 when it cannot be read, 5 when it is
    // not an FDF document.
    static FdfDocumento leer(const QString& ruta);
    static FdfDocumento desdeBytes(const QByteArray& datos);

    // A PDF text string, delimiters included: "(...)" in PDFDocEncoding when possible, else
    // "<FEFF...>" in UTF-16BE.
    static QByteArray cadenaPdf(const QString& texto);
    // The PDFDocEncoding bytes of a text; false when some character has no code there.
    static bool aPdfDoc(const QString& texto, QByteArray& salida);
    // A PDF text string's bytes (without delimiters, escapes already resolved) as text.
    static QString deTextoPdf(const QByteArray& bytes);

private:
    QList<Campo> campos_;
    QString archivo_;
};
