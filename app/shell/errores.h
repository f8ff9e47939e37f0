#pragma once

#include "shell/gancho.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>

class ErrorQVR;
class QObject;

// The three error paths of the program. A failure travels as an ErrorQVR (number and
// description; any other std::exception is reported as a system error); where it ends depends on
// what the user can do about it:
//
// 1. Paso / InformeError, the procedure error report: the usual one. One critical box titled
//    "Control Errores" (number, description, module, procedure), then the procedure goes on with
//    its next step; it never ends the program. Paso runs a step and reports it when it raises.
// 2. ControlErrores, the central error handler: only the search form uses it. The message is
//    chosen by the number; for eight numbers the program cannot go on after (91, 94, 3024,
//    3044, 3051, 3061, 3261, 3421) the answer is -1 and the caller ends the program
//    (FinPrograma).
// 3. SinMensaje: a step whose failure the user has no use for, skipped without a word (copying
//    one field of a row into a box, where the others still go in). Only for that: a failure that
//    loses what the user typed, leaves a button doing nothing, or makes a table that cannot be
//    read look empty or a name look new goes through Paso instead.
//
// A lost database server is reported once, whichever path meets it first (Conexion::
// avisarPerdida); the steps that follow fail quietly until the connection opens again.

// The procedure error report: one critical box titled "Control Errores" with the number, the
// description, the module and the procedure (and the line when it is known); the procedure then
// goes on with its next step.
void InformeError(int numero, const QString& descripcion, const QString& modulo,
                  const QString& procedimiento, int linea = 0);
void InformeError(const ErrorQVR& e, const QString& modulo, const QString& procedimiento,
                  int linea = 0);
// The text of that box, for whoever needs it without the box.
QString TextoInformeError(int numero, const QString& descripcion, const QString& modulo,
                          const QString& procedimiento, int linea = 0);

// Runs one step of a procedure; when it fails, reports it with the procedure error report and
// returns false, so the caller simply goes on with its next step.
bool Paso(const QString& modulo, const QString& procedimiento, const std::function<void()>& paso);

// Sets properties of an object by name (a grid manager's settings), each on its own: one that is
// refused is reported as an invalid property value (380) in the procedure report, and the next
// still goes in.
void PonerPropiedades(QObject& objeto, const QList<QPair<const char*, QVariant>>& valores,
                      const QString& modulo, const QString& procedimiento);

// Runs one independent step whose failure (any std::exception, ErrorQVR included) is skipped
// without a message; see path 3 above for when that is right.
template <typename F> void SinMensaje(F&& paso) {
    try {
        paso();
    } catch (const std::exception&) {
    }
}

// The central error handler: a message chosen by the number; the answer is 0 (go on) or -1 (the
// caller must end the program, which FinPrograma() does). Leaving the main window ("Menu",
// "btnSalir_Click") answers -1 without a message. When showing the message itself fails, that
// failure is handled once more as module "Errores", procedure "(General)_ControlErrores".
int ControlErrores(int numero, const QString& descripcion, const QString& modulo,
                   const QString& control, const QString& procedimiento);
int ControlErrores(const ErrorQVR& e, const QString& modulo, const QString& control,
                   const QString& procedimiento);

// Ends the program (closes every window and leaves the event loop). Tests replace it.
extern Gancho<void()> FinPrograma;
