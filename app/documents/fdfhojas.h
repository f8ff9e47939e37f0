#pragma once

#include "documents/camposhojas.h"

#include "fdfdocumento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

// The FDF documents of the two sheets that fill PDF form templates: which value of the sheet
// goes to which field of the form, and the files written for the PDF reader.

// The values of the pet shipment sheet, as its controls hold them.
struct HojaMascotas {
    std::array<QString, CampoPla::Total> Pla; // text fields Pla(0)..Pla(24)
    std::array<QDate, CampoFPla::Total> FPla; // departure date, date of birth (null when empty)
    std::array<bool, 2> Op{};                 // departure time: before 16:00, before 20:00
    std::array<bool, 4> Esp{};                // species
    std::array<bool, 3> Tat{};                // kind of identification
    std::array<bool, 12> Doc{};               // accompanying document (0..6) and reason (7..11)
};

// The fields of the pet document, in the order they are set: Pla_0..Pla_24 for the non-empty
// texts (a text of blanks is sent), the six date fields always ("dd", "MM", "yyyy"; empty texts
// for an empty date), then "True" for every chosen option: H1-H2, T1-T4, Id1-Id3, C1-C7, M1-M5.
QList<FdfDocumento::Campo> CamposMascotas(const HojaMascotas& hoja);

// The fields of the cession document: Ces_0..Ces_18 for the non-empty texts.
QList<FdfDocumento::Campo> CamposCesion(const std::array<QString, CampoCes::Total>& Ces);

// The files of one document, all in the program folder: the template
// "PdfOriginales/<base>.pdf", its fresh copy "<base>.PDF" and the FDF "<base>.FDF".
struct ArchivosFdf {
    QString plantilla, copia, fdf;
};
ArchivosFdf ArchivosDocumento(const QString& rutaPrograma, const QString& base);

// Builds the document's FDF: copies the template over "<base>.PDF" (replacing it), sets the
// fields, refers the FDF to that copy by its full path and saves it as "<base>.FDF". Returns the
// FDF path, to be handed to the PDF reader. ErrorQVR on failure: 53 template missing, 70 a file
// that cannot be replaced (then no FDF is written) ...
QString EscribeDocumentoFdf(const QList<FdfDocumento::Campo>& campos, const QString& rutaPrograma,
                            const QString& base);

// The two documents of the sheets.
inline const QString kBaseMascota = QStringLiteral("Mascota");
inline const QString kBaseCesion = QStringLiteral("cesion");
