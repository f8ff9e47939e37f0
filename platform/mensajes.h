#pragma once

#include "exportaplataforma.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box of the program and of the libraries goes through this interface. The Qt
// implementation shows a QMessageBox; tests install a recorder with scripted answers.
class PLATAFORMA_EXPORT Mensajes {
public:
    enum class Icono { Ninguno, Critico, Pregunta, Exclamacion, Informacion };
    enum class Botones {
        Aceptar,
        AceptarCancelar,
        AbortarReintentarIgnorar,
        SiNoCancelar,
        SiNo,
        ReintentarCancelar
    };
    // The answers keep the numbers the old message box returned.
    enum Respuesta {
        Aceptar = 1,
        Cancelar = 2,
        Abortar = 3,
        Reintentar = 4,
        Ignorar = 5,
        Si = 6,
        No = 7
    };

    virtual ~Mensajes() = default;
    virtual Respuesta mostrar(const QString& texto, const QString& titulo, Icono icono,
                              Botones botones, int botonPorDefecto = 0) = 0;

    // The style number of the old message box (buttons + icon + default button), e.g. 16 + 0 for
    // critical with OK, 4 + 32 for Yes/No with the question icon.
    Respuesta mostrar(const QString& texto, int estilo, const QString& titulo);

    // A box with buttons of its own captions ("Imprimir igualmente", "Cancelar"); the default
    // button is botonPorDefecto and the last one is the one Esc or closing the box gives. Answers
    // the index of the button pressed. An interface that does not show its own captions answers
    // through mostrar() with the standard buttons of as many buttons.
    virtual int elegir(const QString& texto, const QString& titulo, Icono icono,
                       const QStringList& botones, int botonPorDefecto = 0);

    // A choice among a list of any length (the sheets of a workbook): the list, "Aceptar" and
    // "Cancelar"; arrows and Enter choose, Esc cancels. Answers the index chosen, -1 when
    // cancelled. An interface that shows no list asks with elegir(), the options as buttons and
    // "Cancelar" last.
    virtual int elegirDeLista(const QString& texto, const QString& titulo,
                              const QStringList& opciones, int porDefecto = 0);

    // The interface in use; the Qt implementation until another is installed.
    static Mensajes& actual();
    // Installs m (not owned) and returns the previous one; nullptr goes back to the Qt boxes.
    static Mensajes* instalar(Mensajes* m);
};

// Shows QMessageBoxes, parented to the active window.
class PLATAFORMA_EXPORT MensajesQt : public Mensajes {
public:
    using Mensajes::mostrar;
    Respuesta mostrar(const QString& texto, const QString& titulo, Icono icono, Botones botones,
                      int botonPorDefecto = 0) override;
    int elegir(const QString& texto, const QString& titulo, Icono icono, const QStringList& botones,
               int botonPorDefecto = 0) override;
    int elegirDeLista(const QString& texto, const QString& titulo, const QStringList& opciones,
                      int porDefecto = 0) override;
};

// Records every message and answers from a script (Aceptar, or the first button, when the script
// is empty). A box of captions of its own (elegir) records its captions in `rotulos` and answers
// from `elecciones` (the index of the button; the first button when that script is empty).
// A list choice (elegirDeLista) is recorded the same way, with `lista` set, and answers from
// `elecciones` too (-1 is "Cancelar"; the entry offered first when that script is empty). Installs
// itself for its lifetime.
class PLATAFORMA_EXPORT MensajesGrabadora : public Mensajes {
public:
    struct Mensaje {
        QString texto;
        QString titulo;
        Icono icono;
        Botones botones;
        QStringList rotulos = {}; // only for a box of captions of its own, or a list's options
        bool lista = false;       // a list choice
        int porDefecto = 0;       // a list choice's entry offered first
    };

    MensajesGrabadora();
    ~MensajesGrabadora() override;

    using Mensajes::mostrar;
    Respuesta mostrar(const QString& texto, const QString& titulo, Icono icono, Botones botones,
                      int botonPorDefecto = 0) override;
    int elegir(const QString& texto, const QString& titulo, Icono icono, const QStringList& botones,
               int botonPorDefecto = 0) override;
    int elegirDeLista(const QString& texto, const QString& titulo, const QStringList& opciones,
                      int porDefecto = 0) override;

    QList<Mensaje> mostrados;
    QList<Respuesta> respuestas; // taken from the front, one per message
    QList<int> elecciones;       // taken from the front, one per box of captions of its own

private:
    Mensajes* anterior_;
};
