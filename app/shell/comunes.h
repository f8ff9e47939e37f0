#pragma once

#include "shell/gancho.h"

#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>

class QWidget;

// Small shared routines of the program.

// Moves a form to the middle of its screen; its size is unchanged.
void CentrarFormulario(QWidget* formulario);
// The trimmed text as a number in the user's number format; 0 when empty or not a number.
double TextoANumero(const QString& texto);
// Rounds as the "#,##0.00…" display pattern does: half away from zero on the 15-digit value.
double Redondear(double valor, int decimales);
// The part after the last "\" or "/"; the whole text when it has none.
QString UltimoComponente(const QString& texto);

// The program the desktop associates with an extension ("PDF" or ".pdf"): an empty file
// tmpN.<ext> is made in $TEMP (or /tmp), asked about, and removed. "" when none.
QString ProgramaAsociado(const QString& extension);
// The first free name tmp0.<ext>, tmp1.<ext> ... of that folder.
QString TemporalLibre(const QString& extension);

// File dialogs. The result is the chosen path, or the name as set before showing when cancelled;
// Global().DialogoCancelado becomes "SI" on cancel and "" on accept.
struct ResultadoDialogo {
    QString archivo;
    int indiceFiltro = 1; // 0 when the dialog was cancelled
};
ResultadoDialogo DialogoAbrir(const QString& titulo, const QString& filtro);
ResultadoDialogo DialogoGuardar(const QString& titulo, const QString& filtro,
                                const QString& nombrePropuesto, const QString& carpeta = {});
// Whether a file name is one of the program's database files (the file, its write-ahead log,
// its shared memory, its journal), which no dialog shows or opens.
bool EsArchivoDeBaseDatos(const QString& nombre);
// Turns the callers' filter texts ("*.JPG", "Archivo Pdf", "Texto|*.txt") into a Qt filter.
QString FiltroQt(const QString& filtro);

// Asked before a file is written over one that is already there (a folder in its place is not
// asked about: writing there fails and is reported); false leaves it alone. The save dialog
// itself never asks, so that a name it returns is asked about once, after any extension the
// caller adds.
bool ReemplazarSiExiste(const QString& ruta, const QString& titulo);

// What shows the file dialogs: returns the chosen path or a null string when cancelled. Tests put
// scripted ones in its place.
extern Gancho<QString(const QString& titulo, const QString& carpeta, const QString& filtro,
                      const QString& propuesto, bool guardar)>
    ProveedorDialogos;

// The printer dialog: runs FormularioImpresora, where the label print run puts its form while it
// is open (nothing when none is; its failures are ignored).
void DialogoImpresora();
extern Gancho<void()> FormularioImpresora;

// A key text ("{TAB}", "+^{TAB}", "%f", "{F4}") read into its modifiers and key code.
struct TeclaEnviada {
    bool mayusculas = false;
    bool control = false;
    bool alt = false;
    int codigo = 0; // the virtual-key number of the old keyboard
};
TeclaEnviada AnalizarTecla(const QString& texto);
// The Qt key for a virtual-key number.
int TeclaQt(int codigo);
// Sends the key to the widget that has the focus, as press and release events with the modifiers
// pressed before and released after. The wait flag is accepted and has no effect.
void EnviarTecla(const QString& texto, bool espera = false);

// Where the text-block routine prints, in the surface's own units (mm for labels).
class SuperficieSalida {
public:
    virtual ~SuperficieSalida() = default;
    virtual double anchoTexto(const QString& texto) = 0;
    virtual double altoTexto(const QString& texto) = 0;
    virtual double actualX() const = 0;
    virtual double actualY() const = 0;
    virtual void ponerX(double x) = 0;
    virtual void ponerY(double y) = 0;
    // Prints at the current position; the current x moves past the text.
    virtual void imprimir(const QString& texto) = 0;
    // The current y moves down one text line and x back to the left edge.
    virtual void nuevaLinea() = 0;
};

// Prints a block of text with word wrap: mode 1 centred, 2 left, 3 right, any other justified.
// A height greater than 0 stops lines that would pass y + alto.
void BloqueTexto(SuperficieSalida& s, const QString& texto, double x, double y, double alto,
                 double ancho, int modo);

// Hands a written document to the PDF reader (ComandoLector, else the desktop's viewer).
// Tests replace it to see what would be opened.
extern Gancho<void(const QString& documento)> AbrirEnLector;
