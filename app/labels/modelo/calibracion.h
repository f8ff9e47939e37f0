#pragma once

#include <QSizeF>
#include <QString>

class QPainter;

// How much a printer feeds its sheets off and stretches them: a shift in mm and a scale in %,
// kept per printer in the program's settings and applied to everything the label painter prints
// on that printer. A PDF file is not a printer: it gets no calibration unless asked.
struct CalibracionImpresora {
    static constexpr double DesplazamientoMaximo = 10;             // mm either way, in tenths
    static constexpr double EscalaMinima = 95, EscalaMaxima = 105; // %

    double dx = 0, dy = 0;     // mm, right and down
    double sx = 100, sy = 100; // %
    bool enPdf = false;        // also when the run is written to a PDF file

    bool nula() const { return dx == 0 && dy == 0 && sx == 100 && sy == 100; }
    // What a run applies: its printer's calibration, or for a PDF file only when asked.
    CalibracionImpresora para(bool pdf) const {
        return pdf && !enPdf ? CalibracionImpresora{} : *this;
    }
    bool operator==(const CalibracionImpresora&) const = default;

    // The values brought within their limits (offsets to tenths of a mm); a value that is not a
    // number becomes the neutral one.
    CalibracionImpresora ajustada() const;
    // Shift then scale the painter (whose unit is the mm, origin at the sheet's corner).
    void aplicar(QPainter& p) const;

    // The calibration stored for a printer (neutral when there is none).
    static CalibracionImpresora leer(const QString& impresora);
    // Stores it (an atomic write of the settings file); false when the file cannot be written.
    static bool grabar(const QString& impresora, const CalibracionImpresora& c);
};

// The calibration page: a millimetre ruler along the top and left edges, cross marks at known
// places and what to do with them, on a sheet of that size (mm).
void DibujarPaginaCalibracion(QPainter& p, QSizeF hoja);
