#pragma once

#include "exportaplataforma.h"

#include <QString>

class FdfDocumento;

// The PDF reader of the desktop. It is started with one document as an argument list (never a
// command line through a shell), so a path with blanks or quotes is safe.
//
// A PDF is handed to the viewer as it is. An FDF file is first merged with libqpdf into a copy
// of the PDF form it names (its /F), with appearance streams generated for every filled field,
// so that any viewer shows the values, not only the ones that read FDF. The filled form is
// written next to the FDF with the FDF's base name and "-relleno.pdf" ("Mascota.FDF" gives
// "Mascota-relleno.pdf"); the form the FDF names is left as it was.
//
// Errors are ErrorQVR with the system's numbers. When no viewer is associated with PDF files
// the filled PDF is still written, then ErrorQVR 53 is raised for the caller to report.
class PLATAFORMA_EXPORT LectorPdf {
public:
    // programa: the viewer to start (e.g. the program's ComandoLector); empty means the program
    // the desktop associates with PDF files.
    explicit LectorPdf(QString programa = {});

    // Shows the document (PDF or FDF, by its contents) and returns the path of the PDF handed
    // to the viewer. The viewer is not waited for.
    QString abrir(const QString& documento) const;

    // The filled PDF that abrir() writes for an FDF file.
    static QString rutaRellena(const QString& rutaFdf);

    // Reads the FDF file and writes the filled copy of its form to rutaRellena(); returns it.
    static QString rellenar(const QString& rutaFdf);
    // Writes a copy of the PDF form with the FDF's values filled in. Check boxes are ticked by
    // "True" (or "Yes"/"On", or the name of their on state) and cleared by any other value;
    // fields the form does not have are ignored. The output is replaced atomically.
    static void fusionar(const FdfDocumento& fdf, const QString& formulario, const QString& salida);

    QString programa() const { return programa_; }

private:
    QString programa_;
};
