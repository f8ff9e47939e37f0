/*
 * Tests Mensajes, the one message interface that Mensajes::actual() returns. MensajesGrabadora
 * makes itself the current interface while it lives. It records every box in mostrados and answers
 * mostrar from respuestas and elegir or elegirDeLista from elecciones. The numeric style adds
 * buttons and icon: 4 + 32 is SiNo with Pregunta, and 16 is Critico. MensajesQt shows real modal
 * Qt boxes; its tests queue a zero-delay timer, which runs inside the box's own event loop, to
 * read the box and press keys or buttons on it.
 */
#include "mensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Mensajes, ElEstiloNumericoEligeIconoYBotones) {
    MensajesGrabadora g;
    g.respuestas = {Mensajes::No};
    // The one scripted No answers this question; the style 16 error box that follows returns
    // Aceptar.
    EXPECT_EQ(Mensajes::actual().mostrar("¿Borrar?", 4 + 32, "T"), Mensajes::No);
    EXPECT_EQ(Mensajes::actual().mostrar("Error", 16, "Control Errores"), Mensajes::Aceptar);
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::SiNo);
    EXPECT_EQ(g.mostrados[0].icono, Mensajes::Icono::Pregunta);
    EXPECT_EQ(g.mostrados[1].icono, Mensajes::Icono::Critico);
    EXPECT_EQ(g.mostrados[1].titulo, "Control Errores");
}

TEST(Mensajes, LaGrabadoraSeRetiraAlTerminar) {
    // The recorder replaces the current interface only until its scope ends, and then the earlier
    // one comes back.
    Mensajes* antes = &Mensajes::actual();
    {
        MensajesGrabadora g;
        EXPECT_EQ(&Mensajes::actual(), &g);
    }
    EXPECT_EQ(&Mensajes::actual(), antes);
}

// Without a recorder of its own a test must not open a real box (it would wait, modal, for
// nobody): the shared main answers instead, failing the test with the message's text, and
// backs out of the question.
TEST(Mensajes, UnMensajeNoEsperadoHaceFallarLaPruebaConSuTexto) {
    // The current interface here is not the Qt one, so no modal box can block the run.
    EXPECT_EQ(dynamic_cast<MensajesQt*>(&Mensajes::actual()), nullptr);
    EXPECT_NONFATAL_FAILURE(Mensajes::actual().mostrar("¿Borrar el formato F1?", 4 + 32, "T"),
                            "¿Borrar el formato F1?");
    const struct {
        int estilo;
        Mensajes::Respuesta respuesta;
    } casos[] = {{4 + 32, Mensajes::No},  {3 + 32, Mensajes::Cancelar}, {1, Mensajes::Cancelar},
                 {5, Mensajes::Cancelar}, {2, Mensajes::Abortar},       {16, Mensajes::Aceptar}};
    // Each style backs out: Sí/No gives No, styles 3 + 32, 1 and 5 give Cancelar, 2 gives Abortar,
    // and the message-only 16 gives Aceptar.
    for (const auto& k : casos) {
        static Mensajes::Respuesta r;
        static int estilo;
        estilo = k.estilo;
        EXPECT_NONFATAL_FAILURE(r = Mensajes::actual().mostrar("Pregunta", estilo, "T"),
                                "Pregunta");
        EXPECT_EQ(r, k.respuesta) << k.estilo;
    }
}

// A box of captions of its own: the recorder keeps the captions and answers the index it is given
// (the first button when nothing was scripted); the standard-button boxes keep their script.
TEST(Mensajes, LaGrabadoraGuardaLosRotulosPropios) {
    MensajesGrabadora g;
    g.respuestas = {Mensajes::No};
    // The two scripts are separate: elecciones feeds elegir, while respuestas still answers the
    // later mostrar.
    g.elecciones = {1};
    const QStringList botones = {"Imprimir igualmente", "Cancelar"};
    EXPECT_EQ(Mensajes::actual().elegir("Aviso", "T", Mensajes::Icono::Exclamacion, botones), 1);
    // The script is used up, so the first button, index 0, answers.
    EXPECT_EQ(Mensajes::actual().elegir("Otro", "T", Mensajes::Icono::Exclamacion, botones), 0);
    EXPECT_EQ(Mensajes::actual().mostrar("¿Borrar?", 4 + 32, "T"), Mensajes::No);
    ASSERT_EQ(g.mostrados.size(), 3);
    EXPECT_EQ(g.mostrados[0].rotulos, botones);
    EXPECT_EQ(g.mostrados[0].icono, Mensajes::Icono::Exclamacion);
    // Two own captions are recorded as an AceptarCancelar box.
    EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::AceptarCancelar);
    EXPECT_TRUE(g.mostrados[2].rotulos.isEmpty());
}

// An interface that only knows the standard buttons still answers the index of the button.
TEST(Mensajes, SinRotulosPropiosSeContestaConLosBotonesDeSiempre) {
    // Overrides only the standard-button mostrar, so the base elegir has to map the captions to
    // standard buttons and the answer back to an index.
    class SoloEstandar : public Mensajes {
    public:
        Respuesta respuesta = Aceptar;
        Botones vistos = Botones::SiNo;
        Respuesta mostrar(const QString&, const QString&, Icono, Botones b, int) override {
            vistos = b;
            return respuesta;
        }
    } m;
    const QStringList dos = {"Imprimir igualmente", "Cancelar"};
    const QStringList tres = {"Guardar", "Descartar", "Cancelar"};
    const struct {
        QStringList botones;
        Mensajes::Respuesta respuesta;
        Mensajes::Botones vistos;
        int indice;
    } casos[] = {
        {dos, Mensajes::Aceptar, Mensajes::Botones::AceptarCancelar, 0},
        {dos, Mensajes::Cancelar, Mensajes::Botones::AceptarCancelar, 1},
        {tres, Mensajes::No, Mensajes::Botones::SiNoCancelar, 1},
        {tres, Mensajes::Cancelar, Mensajes::Botones::SiNoCancelar, 2},
        {{"Aceptar"}, Mensajes::Aceptar, Mensajes::Botones::Aceptar, 0},
    };
    // Two captions become AceptarCancelar (Aceptar 0, Cancelar 1) and three become SiNoCancelar
    // (No 1, Cancelar 2); a single caption is always shown as Aceptar.
    for (const auto& c : casos) {
        m.respuesta = c.respuesta;
        EXPECT_EQ(m.elegir("t", "T", Mensajes::Icono::Ninguno, c.botones), c.indice)
            << c.botones.join('/').toStdString();
        EXPECT_EQ(m.vistos, c.botones.size() == 1 ? Mensajes::Botones::Aceptar : c.vistos);
    }
}

// The Qt box shows the captions as given, answers the index of the button clicked with the
// mouse, and Esc gives the last button.
TEST(Mensajes, LaCajaQtMuestraLosRotulosYContestaElBotonPulsado) {
    MensajesQt qt;
    const QStringList botones = {"Imprimir igualmente", "Cancelar"};
    const struct {
        const char* accion;
        int esperado;
    } casos[] = {{"clic Imprimir igualmente", 0}, {"clic Cancelar", 1}, {"Esc", 1}, {"Intro", 0}};
    for (const auto& c : casos) {
        QStringList vistos;
        // Fires only once elegir's modal loop is running, so the box is already the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(caja, nullptr);
            for (QAbstractButton* b : caja->buttons())
                vistos << b->text();
            const QString accion = c.accion;
            if (accion == "Esc")
                QTest::keyClick(caja, Qt::Key_Escape);
            else if (accion == "Intro")
                QTest::keyClick(caja, Qt::Key_Return);
            else
                for (QAbstractButton* b : caja->buttons())
                    if (accion.endsWith(b->text()))
                        QTest::mouseClick(b, Qt::LeftButton);
        });
        EXPECT_EQ(qt.elegir("Aviso", "Etiquetas", Mensajes::Icono::Exclamacion, botones),
                  c.esperado)
            << c.accion;
        // Sorted, so that only the set of captions is checked and not the order buttons() lists
        // them in.
        vistos.sort();
        EXPECT_EQ(vistos, QStringList({"Cancelar", "Imprimir igualmente"})) << c.accion;
    }
}

// The list choice shows every option, however many: the arrows move, Enter or a double click
// chooses, Esc and "Cancelar" give -1. The recorder answers it from its script.
TEST(Mensajes, LaListaQtMuestraTodasLasOpcionesYSeManejaConElTeclado) {
    MensajesQt qt;
    QStringList hojas;
    for (int i = 1; i <= 12; ++i)
        hojas << QStringLiteral("Hoja %1").arg(i);
    const struct {
        const char* accion;
        int esperado;
    } casos[] = {{"Intro", 0},           {"abajo 9 Intro", 9}, {"Fin Intro", 11},  {"Esc", -1},
                 {"abajo Cancelar", -1}, {"doble clic 4", 3},  {"arriba Intro", 0}};
    for (const auto& c : casos) {
        int vistas = 0;
        QTimer::singleShot(0, [&] {
            QWidget* caja = QApplication::activeModalWidget();
            ASSERT_NE(caja, nullptr);
            // Whatever fails below, the box goes, so that the test ends.
            QTimer::singleShot(2000, caja, [caja] {
                if (auto* d = qobject_cast<QDialog*>(caja))
                    d->reject();
            });
            auto* lista = caja->findChild<QListWidget*>();
            ASSERT_NE(lista, nullptr);
            vistas = lista->count();
            // The keys below are sent to the list, so it must hold the focus as a user would find
            // it.
            EXPECT_EQ(caja->focusWidget(), lista); // the keys go to the list
            const QString accion = c.accion;
            // Checked before the plain "abajo", which it also starts with; nine Downs from row 0
            // end on index 9, End on 11, and Up at the top stays on 0.
            if (accion.startsWith("abajo 9"))
                for (int i = 0; i < 9; ++i)
                    QTest::keyClick(lista, Qt::Key_Down);
            else if (accion.startsWith("abajo"))
                QTest::keyClick(lista, Qt::Key_Down);
            else if (accion.startsWith("arriba"))
                QTest::keyClick(lista, Qt::Key_Up);
            else if (accion.startsWith("Fin"))
                QTest::keyClick(lista, Qt::Key_End);
            if (accion.endsWith("Intro"))
                QTest::keyClick(lista, Qt::Key_Return);
            else if (accion == "Esc")
                QTest::keyClick(lista, Qt::Key_Escape);
            else if (accion.endsWith("Cancelar")) {
                for (QPushButton* b : caja->findChildren<QPushButton*>())
                    if (b->text() == "Cancelar")
                        QTest::mouseClick(b, Qt::LeftButton);
            } else if (accion.startsWith("doble clic")) {
                // "doble clic 4" is the fourth sheet, index 3; the single click selects it before
                // the double click chooses it.
                const QRect r = lista->visualItemRect(lista->item(3));
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
            }
        });
        EXPECT_EQ(qt.elegirDeLista("¿De qué hoja?", "Datos", hojas), c.esperado) << c.accion;
        EXPECT_EQ(vistas, 12) << c.accion;
    }
    // The recorder answers elegirDeLista from elecciones, 11 and then -1, and records each list
    // with lista set and its options as rotulos.
    MensajesGrabadora g;
    g.elecciones = {11, -1};
    EXPECT_EQ(Mensajes::actual().elegirDeLista("¿De qué hoja?", "Datos", hojas), 11);
    EXPECT_EQ(Mensajes::actual().elegirDeLista("¿De qué hoja?", "Datos", hojas), -1);
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_TRUE(g.mostrados[0].lista);
    EXPECT_EQ(g.mostrados[0].rotulos, hojas);
}
