/*
 * Turns a failure's number and description into a critical message box and tells the caller what
 * to do next. Paso and InformeError build the procedure report through TextoInformeError and never
 * end the program. ControlErrores takes its wording and its answer for each number from elegir.
 * When showing that box itself fails, the new failure is handled once more with reintento set,
 * which stops any further nesting.
 */
#include "shell/errores.h"

#include "conexion.h"

#include "errorqvr.h"
#include "mensajes.h"

#include <QApplication>
#include <QObject>
#include <exception>

namespace {

// What elegir picks for one number: the box text, its title, and the answer ControlErrores returns
// (-1 to end the program, 0 to go on).
struct Eleccion {
    QString texto;
    QString titulo;
    int resultado;
};

// The default box names the form, the control and the event. The numbered cases show only the form
// and the event, so the control name appears only for numbers without a case of their own.
Eleccion elegir(int numero, const QString& descripcion, const QString& modulo,
                const QString& control, const QString& procedimiento) {
    const QString F = QStringLiteral(" - Formulario: ");
    const QString E = QStringLiteral(" - Evento: ");
    const QString C = QStringLiteral(" - Control: ");
    const QString nl = QStringLiteral("\r\n");
    const QString contexto = F + modulo + nl + E + procedimiento;
    const QString conDescripcion = descripcion + nl + nl + contexto;
    const QString titulo = QStringLiteral("Control de errores");
    // Numbers 6 and 7 share one text. 3024 and 3061 give the same box as 91. 3343, 3356 and 50003
    // answer 0 like the default, so only the eight -1 cases make the caller end the program.
    switch (numero) {
    case 6:
    case 7:
        return {QString::fromUtf8(
                    "El 90% de la memoria, ó más, están en uso. Para liberar memoria del sistema "
                    "es necesario cerrar los programas en uso y es aconsejable reiniciar el "
                    "equipo, de lo contrario es posible que su PC no responda.") +
                    nl + nl + contexto,
                QStringLiteral("Desbordamiento de memoria."), 0};
    case 91:
        return {conDescripcion, titulo, -1};
    case 94:
        return {QStringLiteral("USO NO VALIDO DE NULL.") + nl + nl +
                    QStringLiteral("EL ARCHIVO DE DATOS CONTIENE ALGUN DATO INCORRECTO.") + nl +
                    nl + contexto,
                QStringLiteral("Datos incorrectos"), -1};
    case 3024:
        return {conDescripcion, titulo, -1};
    case 3044:
        return {conDescripcion, QStringLiteral("Error 3044"), -1};
    case 3051:
        return {QStringLiteral("IMPOSIBLE ABRIR EL PROGRAMA.") + nl + nl + conDescripcion,
                QStringLiteral("No se pudo abrir la Base de Datos"), -1};
    case 3061:
        return {conDescripcion, titulo, -1};
    case 3261:
        return {conDescripcion, QStringLiteral("Base de datos bloqueada"), -1};
    case 3343:
        return {QString::fromUtf8("NO SE RECONOCE EL FORMATO DE LA BASE DE DATOS.") + nl + nl +
                    QString::fromUtf8("ES POSIBLE QUE EL ARCHIVO DE DATOS ESTE DAÑADO.") + nl + nl +
                    contexto,
                QString::fromUtf8("Archivo de datos no válido"), 0};
    case 3356:
        return {conDescripcion, QStringLiteral("Base de datos bloqueada"), 0};
    case 3421:
        return {QStringLiteral("ERROR DE CONVERSION DE TIPO DE DATOS.") + nl + nl +
                    QStringLiteral("EL ARCHIVO DE DATOS CONTIENE ALGUN DATO INCORRECTO O ALGUNO DE "
                                   "LOS DATOS QUE SE INTENTA GUARDAR ES INCORRECTO.") +
                    nl + nl + contexto,
                QStringLiteral("Datos incorrectos"), -1};
    case 50003:
        return {QString::number(numero) + QStringLiteral(" - ") + descripcion + nl + nl + contexto +
                    nl + nl +
                    QStringLiteral("SE HA PRODUCIDO UN ERROR EN SU SISTEMA OPERATIVO. CIERRE EL "
                                   "PROGRAMA Y VUELVA A ABRIRLO. SI EL PROBLEMA CONTINUA, DEBE DE "
                                   "REINICIAR EL EQUIPO."),
                QStringLiteral("Error Inesperado"), 0};
    // Example: number 5, description "X", module "Fichas" gives "5 - X", a blank line, then the
    // form, control and event lines, titled "Control de errores", with answer 0.
    default:
        return {QString::number(numero) + QStringLiteral(" - ") + descripcion + nl + nl + F +
                    modulo + nl + C + control + nl + E + procedimiento,
                titulo, 0};
    }
}

int controlErrores(int numero, const QString& descripcion, const QString& modulo,
                   const QString& control, const QString& procedimiento, bool reintento) {
    // Checked before anything else, so leaving the main window never shows a box and always
    // answers -1, whatever the number.
    if (modulo == QStringLiteral("Menu") && procedimiento == QStringLiteral("btnSalir_Click"))
        return -1;
    // A lost database server is reported once, not at every step that meets it.
    if (numero == NumError::ConexionPerdida && !Conexion::avisarPerdida())
        return 0;
    try {
        const Eleccion e = elegir(numero, descripcion, modulo, control, procedimiento);
        Mensajes::actual().mostrar(e.texto, e.titulo, Mensajes::Icono::Critico,
                                   Mensajes::Botones::Aceptar);
        return e.resultado;
    } catch (const ErrorQVR& fallo) {
        // A failure inside the retried call is dropped with 0 rather than nesting again.
        // ArchivoYaAbierto is also dropped without a box.
        if (fallo.numero == NumError::ArchivoYaAbierto || reintento)
            return 0;
        // The new failure gets its own box under module "Errores". If its number is one of the -1
        // cases the program is ended here, while this call itself still answers 0.
        if (controlErrores(fallo.numero, fallo.descripcion, QStringLiteral("Errores"), QString(),
                           QStringLiteral("(General)_ControlErrores"), true) == -1)
            FinPrograma();
        return 0;
    } catch (const std::exception& fallo) {
        // Other standard exceptions take the same route as system errors, with what() as the
        // description. Exceptions of types not derived from std::exception are not caught and pass
        // to the caller.
        if (reintento)
            return 0;
        if (controlErrores(NumError::ErrorSistema, QString::fromLocal8Bit(fallo.what()),
                           QStringLiteral("Errores"), QString(),
                           QStringLiteral("(General)_ControlErrores"), true) == -1)
            FinPrograma();
        return 0;
    }
}

} // namespace

QString TextoInformeError(int numero, const QString& descripcion, const QString& modulo,
                          const QString& procedimiento, int linea) {
    QString t = QString::fromUtf8("Nº Error......................: ") + QString::number(numero) +
                QString::fromUtf8("\nDescripción Error.......: ") + descripcion +
                QStringLiteral("\nModulo Error..............: ") + modulo +
                QStringLiteral("\nProcedimiento Error...: ") + procedimiento;
    // With linea 0 the text has four lines; with linea 120 a fifth reads "Linea Error...: 120".
    if (linea != 0)
        t += QStringLiteral("\nLinea Error.................: ") + QString::number(linea);
    return t;
}

void InformeError(int numero, const QString& descripcion, const QString& modulo,
                  const QString& procedimiento, int linea) {
    if (numero == NumError::ConexionPerdida && !Conexion::avisarPerdida())
        return;
    Mensajes::actual().mostrar(TextoInformeError(numero, descripcion, modulo, procedimiento, linea),
                               QStringLiteral("Control Errores"), Mensajes::Icono::Critico,
                               Mensajes::Botones::Aceptar);
}

void InformeError(const ErrorQVR& e, const QString& modulo, const QString& procedimiento,
                  int linea) {
    InformeError(e.numero, e.descripcion, modulo, procedimiento, linea);
}

bool Paso(const QString& modulo, const QString& procedimiento, const std::function<void()>& paso) {
    // ErrorQVR is caught before std::exception so that its own number reaches the report; in the
    // other order every failure would show the system-error number.
    try {
        paso();
        return true;
    } catch (const ErrorQVR& e) {
        InformeError(e, modulo, procedimiento);
    } catch (const std::exception& e) {
        InformeError(NumError::ErrorSistema, QString::fromLocal8Bit(e.what()), modulo,
                     procedimiento);
    }
    return false;
}

int ControlErrores(int numero, const QString& descripcion, const QString& modulo,
                   const QString& control, const QString& procedimiento) {
    return controlErrores(numero, descripcion, modulo, control, procedimiento, false);
}

int ControlErrores(const ErrorQVR& e, const QString& modulo, const QString& control,
                   const QString& procedimiento) {
    return ControlErrores(e.numero, e.descripcion, modulo, control, procedimiento);
}

// Closes every window first, letting each run its close handling, then asks the event loop to
// leave with code 0. QCoreApplication::exit does nothing when no event loop is running.
Gancho<void()> FinPrograma([] {
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
});

void PonerPropiedades(QObject& objeto, const QList<QPair<const char*, QVariant>>& valores,
                      const QString& modulo, const QString& procedimiento) {
    // setProperty answers false when the name is not a declared property (a dynamic one is stored
    // instead) or the value cannot be converted. Each refusal gets its own report with the name in
    // parentheses.
    for (const auto& [nombre, valor] : valores)
        if (!objeto.setProperty(nombre, valor))
            InformeError(NumError::ValorPropiedadNoValido,
                         ErrorQVR::descripcionDe(NumError::ValorPropiedadNoValido) +
                             QStringLiteral(" (") + QLatin1String(nombre) + QLatin1Char(')'),
                         modulo, procedimiento);
}
