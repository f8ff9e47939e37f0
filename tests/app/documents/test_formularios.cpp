#include "components/flexgrid.h"
#include "conexion.h"
#include "datos/conflicto.h"
#include "documents/datosaves.h"
#include "documents/datoscesion.h"
#include "documents/datoscriador.h"
#include "esquemaprueba.h"
#include "lista.h"
#include "mensajes.h"
#include "motores.h"
#include "perfilini.h"
#include "shell/buscar.h"
#include "shell/comunes.h"
#include "shell/estado.h"
#include "shell/formulariokora.h"
#include "text/textkora.h"

#include "button/botonkora.h"
#include "button/optionkora.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The record forms on both engines: what they read and write must be the same on a file and on
// a server.
class Formularios : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        // Checked first because RutaPrograma and every ENVIOQVR.INI path the tests build come from
        // this directory, one per test, so no settings carry over between tests.
        ASSERT_TRUE(dir.isValid());
        KORA_EXIGIR_MOTOR(base);
        Global().RutaPrograma = dir.path();
        // A new connection per test replaces whatever Global() held; the forms built afterwards
        // find the database through Global(), so it must be open before any of them is
        // constructed.
        Global().Conexion = std::make_unique<Conexion>();
        base.abrir(*Global().Conexion);
    }
    // Closes the shared connection so the next test's SetUp starts from a new one.
    void TearDown() override { Global().cerrarBaseDatos(); }
    // Bound parameters let names such as "Ana O'Hara" go in verbatim; only Nombre and Localidad
    // are set.
    void criador(const QString& nombre, const QString& localidad) {
        Global().Conexion->ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                                    {nombre, localidad});
    }
    QStringList nombres(const char* tabla) {
        // Rows come back ordered by Nombre, so expected lists are written in name order; the table
        // name is pasted into the SQL and only receives "CRIADORES" or "AVES" here.
        Lista l(*Global().Conexion, QStringLiteral("SELECT * FROM %1 ORDER BY Nombre").arg(tabla));
        l.abrir();
        QStringList r;
        // Each row becomes "Nombre|Localidad"; for a table without Localidad, such as AVES, the
        // part after the bar is empty, so a bird reads "Canario|".
        for (; !l.eof(); l.moverSiguiente())
            r << l.texto("Nombre") + "|" +
                     (l.campos().contains("Localidad") ? l.texto("Localidad") : "");
        return r;
    }
    // Shows a form as the active window, so focus moves behave as for a user.
    static void activar(QWidget& w) {
        w.show();
        // Making the window active before processing events lets later setFocus calls and
        // simulated keys produce real focus changes, which is where the forms run their name
        // lookups.
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    // One temporary directory per test, holding the program path and the settings file.
    QTemporaryDir dir;
    BaseDeMotor base{GetParam()};
};

} // namespace

// Instantiates the fixture per engine; tests branch on GetParam() only where SQLite and PostgreSQL
// differ, such as how a database is made read-only.
KORA_AMBOS_MOTORES(Formularios);

TEST_P(Formularios, DestinatarioNuevoSeAnadeYElExistenteSeReescribe) {
    criador("Ana O'Hara", "Cuenca");
    MensajesGrabadora g;
    Datos_Criador f(true);
    activar(f);
    // Unsaved typing in Alf[3] must survive focus leaving the name field and coming back; it is
    // then cleared so the new record starts empty.
    f.Alf[3]->setText("algo");
    f.Alf[0]->setFocus();
    f.Alf[1]->setFocus();
    f.Alf[0]->setFocus(); // typing not yet saved stays when the name field is entered
    EXPECT_EQ(f.Alf[3]->Text(), "algo");
    f.Alf[3]->setText("");

    f.Alf[0]->setText("Luis Pérez");
    f.Alf[1]->setFocus(); // left towards the address: lookup
    // Tag "NO" marks a name the lookup did not find, so the next save inserts a new row.
    EXPECT_EQ(f.Alf[0]->property("Tag").toString(), "NO");
    f.Alf[3]->setText("Teruel");
    f.Graba->DoClick();
    // Ana's row is untouched and Luis is added with the Localidad typed after the lookup.
    EXPECT_EQ(nombres("CRIADORES"),
              (QStringList{"Ana O'Hara|Cuenca", QString::fromUtf8("Luis Pérez|Teruel")}));

    f.Alf[0]->setFocus();
    // Lower-case input still matches: the lookup ignores case, puts the stored spelling back in
    // the box, loads Cuenca and sets Tag to "SI".
    f.Alf[0]->setText("ana o'hara");
    f.Alf[1]->setFocus();
    EXPECT_EQ(f.Alf[0]->property("Tag").toString(), "SI");
    EXPECT_EQ(f.Alf[0]->Text(), "Ana O'Hara");
    EXPECT_EQ(f.Alf[3]->Text(), "Cuenca");
    f.Alf[3]->setText("Toledo");
    // With Tag "SI" the save rewrites the found row instead of adding a third one.
    f.Graba->DoClick();
    EXPECT_EQ(nombres("CRIADORES"),
              (QStringList{"Ana O'Hara|Toledo", QString::fromUtf8("Luis Pérez|Teruel")}));
    // The whole sequence, new record and existing one, raises no message.
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_P(Formularios, GrabarSinConsultaNoPisaOtroRegistro) {
    criador("Primero", "Avila");
    Datos_Criador f(true);
    activar(f);
    f.Alf[0]->setText("Nuevo");
    f.Graba->DoClick(); // straight from the name field, no lookup ran
    // Without a lookup the save still inserts: "Primero" keeps Avila and "Nuevo" has an empty
    // Localidad.
    EXPECT_EQ(nombres("CRIADORES"), (QStringList{"Nuevo|", "Primero|Avila"}));
}

TEST_P(Formularios, BorrarPideConfirmacionSoloTrasUnaConsulta) {
    criador("Ana", "Cuenca");
    MensajesGrabadora g;
    Datos_Criador f(true);
    activar(f);
    f.Alf[0]->setText("Ana");
    f.Borra->DoClick(); // no lookup: asks nothing, deletes nothing
    EXPECT_TRUE(g.mostrados.isEmpty());
    EXPECT_EQ(nombres("CRIADORES").size(), 1);

    f.Alf[0]->setFocus();
    f.Alf[0]->setText("Ana");
    f.Alf[1]->setFocus();
    // The queued answer replies No to the confirmation that follows.
    g.respuestas = {Mensajes::No};
    f.Borra->DoClick();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].titulo, " Control de Bajas");
    EXPECT_EQ(g.mostrados[0].texto, QString::fromUtf8("Confirme la Anulación del Registro"));
    EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::SiNo);
    // After No the focus goes to the field after the name and the row remains.
    EXPECT_EQ(QApplication::focusWidget(), f.Alf[1]);
    EXPECT_EQ(nombres("CRIADORES").size(), 1);

    g.respuestas = {Mensajes::Si};
    f.Borra->DoClick();
    EXPECT_TRUE(nombres("CRIADORES").isEmpty());
    // After Yes the row is gone and the focus returns to the name field, ready for another name.
    EXPECT_EQ(QApplication::focusWidget(), f.Alf[0]);
}

TEST_P(Formularios, BuscarDestinatarioConListaVaciaYConResultado) {
    MensajesGrabadora g;
    {
        Datos_Criador f(true);
        f.BuscarDestinatario();
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_TRUE(
            g.mostrados[0].texto.startsWith(QString::fromUtf8("No existe ningún Destinatario")));
        EXPECT_TRUE(g.mostrados[0].texto.contains("Graba Datos Criador"));
        EXPECT_EQ(g.mostrados[0].titulo, "Destinatario");
    }
    criador("Berta", "Soria");
    Datos_Criador f(true);
    activar(f);
    const auto busqueda = Buscar::sustituto.sustituir([](const QString& tabla) {
        EXPECT_EQ(tabla, "CRIADORES");
        return QStringLiteral("Berta");
    });
    f.Alf[0]->setFocus();
    f.BuscarDestinatario();
    EXPECT_EQ(f.Alf[3]->Text(), "Soria");
    EXPECT_EQ(QApplication::focusWidget(), f.Alf[1]);
}

TEST_P(Formularios, RemitenteLeeYGrabaElIni) {
    const QString ini = dir.filePath("ENVIOQVR.INI");
    PerfilIni::escribir(ini, "DATOS", "NombreCriador", "Juan");
    PerfilIni::escribir(ini, "DATOS", "Cpostal", "16001");
    // With false the form works on the DATOS section of ENVIOQVR.INI, filling its boxes at
    // construction: NombreCriador into Alf[0] and Cpostal into Alf[8].
    Datos_Criador f(false);
    EXPECT_EQ(f.windowTitle(), "Datos Criador");
    EXPECT_EQ(f.Alf[0]->Text(), "Juan");
    EXPECT_EQ(f.Alf[8]->Text(), "16001");
    f.Alf[7]->setText("ES-123");
    f.Graba->DoClick();
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "NumeroCriador"), "ES-123");
    // The two keys already present keep their place and the seven the save adds follow in the
    // form's order, nine keys in all.
    EXPECT_EQ(PerfilIni::claves(ini, "DATOS"),
              (QStringList{"NombreCriador", "Cpostal", "Domicilio", "Numero", "Localidad",
                           "Provincia", "Dni", "Telefono", "NumeroCriador"}));
}

TEST_P(Formularios, AvesAnadeYBusca) {
    MensajesGrabadora g;
    Datos_Aves f;
    activar(f);
    // Searching an empty AVES reports it instead of opening the list.
    f.BuscarAve();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, "No existe ninguna Ave");
    f.Alf[0]->setFocus();
    f.Alf[0]->setText("Canario");
    f.Graba->setFocus(); // leaving towards Graba runs the lookup
    EXPECT_EQ(f.Alf[0]->property("Tag").toString(), "NO");
    f.Graba->DoClick();
    EXPECT_EQ(nombres("AVES"), QStringList{"Canario|"});
}

TEST_P(Formularios, LogotipoCanceladoOQueNoEsJpg) {
    MensajesGrabadora g;
    QString devolver;
    Datos_Cesion f;
    {
        // Every file dialog returns devolver: first empty, as for a cancelled dialog, then a .png,
        // then a .JPG, whose acceptance shows the extension check ignores case.
        const auto dialogos =
            ProveedorDialogos.sustituir([&](const QString&, const QString&, const QString&,
                                            const QString&, bool) { return devolver; });
        f.ElegirLogotipo();
        devolver = "/tmp/logo.png";
        f.ElegirLogotipo();
        devolver = "/tmp/logo.JPG";
        f.ElegirLogotipo();
    }
    // Only the empty answer and the png raise a message; the JPG path lands in Alf[3] and Global()
    // records no cancellation.
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(g.mostrados[0].texto, "No seleccionado Foto");
    EXPECT_EQ(g.mostrados[1].texto, "El Logotipo tiene que ser jpg");
    EXPECT_EQ(f.Alf[3]->Text(), "/tmp/logo.JPG");
    EXPECT_EQ(Global().DialogoCancelado, "");
}

TEST_P(Formularios, BuscarListaFiltraYDevuelveLaPrimeraColumna) {
    for (const char* n : {"Canario", "Agapornis", "Calopsita", "Diamante"})
        Global().Conexion->ejecutar("INSERT INTO AVES (Nombre) VALUES (?)", {QString(n)});
    Global().TablaBusqueda = "AVES";
    {
        // A new Buscar reads Global().TablaBusqueda and loads all four birds before anything is
        // typed.
        Buscar b;
        EXPECT_EQ(b.lineasCargadas(), 4);
        // Typing filters by prefix: "Ca" keeps Calopsita and Canario, sorted, in grid rows 1 and
        // 2, the first data row being 1.
        QTest::keyClicks(b.txtTexto, "Ca");
        EXPECT_EQ(b.lineasCargadas(), 2);
        EXPECT_EQ(b.VSFlexGrid1->TextMatrix(1, 0), "Calopsita");
        EXPECT_EQ(b.VSFlexGrid1->TextMatrix(2, 0), "Canario");
        // Choosing on an empty line below gives the last line above it (the four lines of the
        // first list leave the grid with room below the two of this one).
        ASSERT_GT(b.VSFlexGrid1->Rows(), 3);
        b.VSFlexGrid1->setRow(b.VSFlexGrid1->Rows() - 1);
        ASSERT_TRUE(b.VSFlexGrid1->TextMatrix(b.VSFlexGrid1->Row(), 0).isEmpty());
        b.elegir();
        EXPECT_EQ(Global().ResultadoBusqueda, "Canario");
        // Choosing a filled row returns its own first column.
        b.VSFlexGrid1->setRow(1);
        b.elegir();
        EXPECT_EQ(Global().ResultadoBusqueda, "Calopsita");
    }
    Global().Conexion->ejecutar(
        "INSERT INTO CABECERAETIQUETAS (Codigo, Descripcion) VALUES ('B1', 'Sobres')");
    Global().Conexion->ejecutar(
        "INSERT INTO CABECERAETIQUETAS (Codigo, Descripcion) VALUES ('A2', 'Jaulas')");
    Global().TablaBusqueda = "CABECERAETIQUETAS";
    // For CABECERAETIQUETAS the second option is shown, captioned Nombre; it filters on
    // Descripcion so "Sob" finds only Sobres, yet elegir returns the first column, the code B1.
    Buscar b;
    ASSERT_TRUE(b.Opt[1]->isVisibleTo(&b));
    EXPECT_EQ(b.Opt[1]->Caption(), "Nombre");
    b.Opt[1]->setValue(true);
    QTest::keyClicks(b.txtTexto, "Sob");
    EXPECT_EQ(b.lineasCargadas(), 1);
    b.VSFlexGrid1->setRow(1);
    b.elegir();
    EXPECT_EQ(Global().ResultadoBusqueda, "B1");
    // Abandoning returns nothing.
    b.OpcBusca[1]->DoClick();
    EXPECT_EQ(Global().ResultadoBusqueda, "");
}

TEST_P(Formularios, BuscarEnUnaListaLargaNoEsperaATodaLaTabla) {
    Global().Conexion->empezarTransaccion();
    for (int i = 0; i < 5000; ++i)
        criador(QStringLiteral("Criador %1").arg(i, 5, 10, QLatin1Char('0')), "X");
    Global().Conexion->confirmar();
    Global().TablaBusqueda = "CRIADORES";
    Buscar b;
    QTest::keyClicks(b.txtTexto, "C");
    EXPECT_LT(b.lineasCargadas(), 5000); // the first lines at once...
    EXPECT_FALSE(b.cargaTerminada());
    // Up to 100 event turns are allowed for the remainder, which the search loads between events.
    for (int i = 0; i < 100 && !b.cargaTerminada(); ++i)
        QApplication::processEvents();
    EXPECT_TRUE(b.cargaTerminada()); // ...and the rest between events
    EXPECT_EQ(b.lineasCargadas(), 5000);
}

TEST_P(Formularios, BuscarNoLlenaLaListaDeUnaTablaEnteraYFinLlegaAlUltimo) {
    // A list longer than what is loaded ahead of the screen stops by itself; End goes at once to
    // the last line loaded and follows the end as the rest loads, to the last breeder.
    Global().Conexion->empezarTransaccion();
    for (int i = 0; i < 12500; ++i)
        criador(QStringLiteral("Criador %1").arg(i, 5, 10, QLatin1Char('0')), "X");
    Global().Conexion->confirmar();
    Global().TablaBusqueda = "CRIADORES";
    Buscar b;
    activar(b);
    QTest::keyClicks(b.txtTexto, "cri");
    // Even 2000 event turns do not finish: loading pauses once between 10000 and 12500 lines are
    // in, the bounds asserted next.
    for (int i = 0; i < 2000 && !b.cargaTerminada(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(b.cargaTerminada());
    EXPECT_LT(b.lineasCargadas(), 12500);
    EXPECT_GE(b.lineasCargadas(), 10000);
    // Down moves focus from the text box into the grid, where Ctrl+End is then sent.
    QTest::keyClick(b.txtTexto, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(b.VSFlexGrid1->Row(), b.lineasCargadas()); // at once, the last line loaded
    // Being at the end resumes loading; the current row follows each batch until the last breeder,
    // Criador 12499, is both loaded and selected.
    for (int i = 0; i < 2000 && !b.cargaTerminada(); ++i)
        QApplication::processEvents();
    EXPECT_TRUE(b.cargaTerminada());
    EXPECT_EQ(b.lineasCargadas(), 12500);
    EXPECT_EQ(b.VSFlexGrid1->TextMatrix(b.VSFlexGrid1->Row(), 0), "Criador 12499");
}

TEST_P(Formularios, TrasFinLaLineaSigueAlFinalMientrasCargaHastaQueElUsuarioSeMueve) {
    // After End the current line is the last line loaded at every turn of the loading, to the
    // last breeder; a key that moves it elsewhere leaves it there while more lines load, and End
    // again goes on to the last.
    Global().Conexion->empezarTransaccion();
    for (int i = 0; i < 12500; ++i)
        criador(QStringLiteral("Criador %1").arg(i, 5, 10, QLatin1Char('0')), "X");
    Global().Conexion->confirmar();
    Global().TablaBusqueda = "CRIADORES";
    Buscar b;
    activar(b);
    QTest::keyClicks(b.txtTexto, "cri");
    QTest::keyClick(b.txtTexto, Qt::Key_Down);
    QWidget* lista = QApplication::focusWidget();
    ASSERT_TRUE(b.VSFlexGrid1->isAncestorOf(lista));
    QTest::keyClick(lista, Qt::Key_End, Qt::ControlModifier);
    const QTableView* v = b.VSFlexGrid1->vista();
    // True when the current cell's rectangle overlaps the visible viewport, so the grid has
    // scrolled to keep the selected line on screen.
    auto alaVista = [&] {
        return v->visualRect(v->currentIndex()).intersects(v->viewport()->rect());
    };
    QApplication::processEvents();
    EXPECT_EQ(b.VSFlexGrid1->Row(), b.lineasCargadas());
    EXPECT_TRUE(alaVista());
    // Up moves to the line before the last; from then on new batches must not drag the row,
    // checked over 50 event turns.
    QTest::keyClick(lista, Qt::Key_Up);
    const int elegida = b.VSFlexGrid1->Row();
    EXPECT_EQ(elegida, b.lineasCargadas() - 1);
    for (int i = 0; i < 50; ++i) {
        QApplication::processEvents();
        ASSERT_EQ(b.VSFlexGrid1->Row(), elegida);
    }
    EXPECT_TRUE(alaVista());
    // End again resumes the following, through to the last breeder.
    QTest::keyClick(lista, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 2000 && !b.cargaTerminada(); ++i)
        QApplication::processEvents();
    EXPECT_TRUE(b.cargaTerminada());
    EXPECT_EQ(b.VSFlexGrid1->TextMatrix(b.VSFlexGrid1->Row(), 0), "Criador 12499");

    // Following the end turn by turn, from a list cut short again.
    QTest::keyClick(b.txtTexto, Qt::Key_Backspace);
    // Backspace then "i" retypes "cri", restarting the search with a new, shorter list, so the
    // following can be watched from the first batch.
    QTest::keyClicks(b.txtTexto, "i");
    QTest::keyClick(b.txtTexto, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 2000 && !b.cargaTerminada(); ++i) {
        QApplication::processEvents();
        // At every event turn the row equals the number of loaded lines, n lines giving row n, and
        // stays on screen.
        ASSERT_EQ(b.VSFlexGrid1->Row(), b.lineasCargadas());
        ASSERT_TRUE(alaVista());
    }
    EXPECT_TRUE(b.cargaTerminada());
    EXPECT_EQ(b.VSFlexGrid1->TextMatrix(b.VSFlexGrid1->Row(), 0), "Criador 12499");
}

TEST_P(Formularios, GrabarEnUnaBaseQueNoSePuedeEscribirSeInformaYConservaLoEscrito) {
    criador("Ana", "Cuenca");
    Datos_Criador f(true);
    activar(f);
    // The database refuses every write.
    const bool servidor = GetParam() == MotorPrueba::PostgreSQL;
    // Each engine's own switch makes the connection refuse writes while reads still work, so the
    // lookup below can still run.
    Global().Conexion->ejecutar(servidor ? "SET default_transaction_read_only = on"
                                         : "PRAGMA query_only = ON");
    QTest::mouseClick(f.Alf[0], Qt::LeftButton);
    QTest::keyClicks(f.Alf[0], "Luis");
    // Tab out of the name runs the lookup, which finds no Luis.
    QTest::keyClick(f.Alf[0], Qt::Key_Tab);
    ASSERT_EQ(f.Alf[0]->property("Tag").toString(), "NO");
    f.Alf[3]->setText("Teruel");
    {
        MensajesGrabadora g;
        QTest::mouseClick(f.Graba, Qt::LeftButton);
        QApplication::processEvents();
        // Exactly one message, with the form's wording and a translated reason rather than the
        // engine's raw text.
        ASSERT_EQ(g.mostrados.size(), 1);
        const QString texto = g.mostrados[0].texto;
        EXPECT_TRUE(texto.contains("No se han grabado los datos")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Permiso denegado")) << texto.toStdString();
        EXPECT_FALSE(texto.contains("readonly")) << texto.toStdString();
        EXPECT_EQ(f.Alf[0]->Text(), "Luis");
        EXPECT_EQ(f.Alf[3]->Text(), "Teruel");
        // Nothing was stored and the typed values stay for another try.
        EXPECT_EQ(nombres("CRIADORES"), QStringList{"Ana|Cuenca"});
    }
    // Once the database takes writes again, the same click stores what was kept.
    Global().Conexion->ejecutar(servidor ? "SET default_transaction_read_only = off"
                                         : "PRAGMA query_only = OFF");
    MensajesGrabadora g;
    // The same click now stores what the form kept, with no message.
    QTest::mouseClick(f.Graba, Qt::LeftButton);
    EXPECT_TRUE(g.mostrados.isEmpty());
    EXPECT_EQ(nombres("CRIADORES"), (QStringList{"Ana|Cuenca", "Luis|Teruel"}));
}

TEST_P(Formularios, RemitenteQueNoSePuedeGrabarSeInformaYElFormularioSigue) {
    // Whoever runs the tests, a folder in the settings file's place cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ENVIOQVR.INI"));
    MensajesGrabadora g;
    Datos_Criador f(false);
    activar(f);
    f.Alf[0]->setText("Juan");
    QTest::mouseClick(f.Graba, Qt::LeftButton);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("No se han grabado los datos"));
    // The failed save is reported and the form stays open with its text.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Alf[0]->Text(), "Juan");
}

TEST_P(Formularios, GrabarTrasCambiarElNombreNoReescribeElRegistroConsultado) {
    criador("Ana", "Cuenca");
    MensajesGrabadora g;
    Datos_Criador f(true);
    activar(f);
    // Click, keys and Tab run the lookup that finds Ana.
    QTest::mouseClick(f.Alf[0], Qt::LeftButton);
    QTest::keyClicks(f.Alf[0], "Ana");
    QTest::keyClick(f.Alf[0], Qt::Key_Tab);
    ASSERT_EQ(f.Alf[0]->property("Tag").toString(), "SI");
    ASSERT_EQ(f.Alf[3]->Text(), "Cuenca");
    // Back into the name field (the fields empty), another name, and straight to Graba.
    QTest::mouseClick(f.Alf[0], Qt::LeftButton);
    // Entering the name field again clears the other boxes, so no stale Cuenca is shown.
    ASSERT_EQ(f.Alf[3]->Text(), "");
    QTest::keyClicks(f.Alf[0], "Pedro");
    // Saving straight from the name field after a new name must insert Pedro rather than rewrite
    // Ana's found row.
    QTest::mouseClick(f.Graba, Qt::LeftButton);
    EXPECT_EQ(nombres("CRIADORES"), (QStringList{"Ana|Cuenca", "Pedro|"}));

    Global().Conexion->ejecutar("INSERT INTO AVES (Nombre) VALUES ('Canario')");
    Datos_Aves a;
    activar(a);
    a.Alf[0]->setText("canario");
    // Leer_Ave is called directly to look the bird up, marking it found.
    a.Leer_Ave();
    ASSERT_EQ(a.Alf[0]->property("Tag").toString(), "SI");
    a.Alf[0]->setText("Jilguero"); // changed without a new lookup
    a.Graba->DoClick();            // the focus stays in the name field: no lookup on leaving
    // The changed name is stored as a new bird; Canario stays.
    EXPECT_EQ(nombres("AVES"), (QStringList{"Canario|", "Jilguero|"}));
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_P(Formularios, ValoresLargosDelIniNoSeCortanNiAlMostrarNiAlGrabar) {
    // The settings reader yields up to 126 characters: every field on the way holds them.
    const QString ini = dir.filePath("ENVIOQVR.INI");
    // 120 letters plus "ñandú" make 125 characters, two outside ASCII; Numero uses the full 126.
    const QString largo = QString(120, 'd') + QString::fromUtf8("ñandú");
    PerfilIni::escribir(ini, "DATOS", "Domicilio", largo);
    PerfilIni::escribir(ini, "DATOS", "Numero", QString(126, '7'));
    Datos_Criador f(false);
    activar(f);
    EXPECT_EQ(f.Alf[1]->Text(), largo);
    QTest::mouseClick(f.Graba, Qt::LeftButton);
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Domicilio"), largo);
    // Saving rewrites both keys without cutting either value.
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Numero"), QString(126, '7'));
}

TEST_P(Formularios, LaListaDeBuscarSeManejaConElTeclado) {
    // Forty birds, "Ave 00" to "Ave 39", zero-padded so text order is numeric order.
    for (int i = 0; i < 40; ++i)
        Global().Conexion->ejecutar("INSERT INTO AVES (Nombre) VALUES (?)",
                                    {QStringLiteral("Ave %1").arg(i, 2, 10, QLatin1Char('0'))});
    Global().TablaBusqueda = "AVES";
    // Sends each key to whichever widget has focus, so the test follows focus between text box and
    // grid.
    auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    {
        Buscar b;
        activar(b);
        // A new Buscar starts with the focus in its text box.
        ASSERT_EQ(QApplication::focusWidget(), b.txtTexto);
        const int primera = b.VSFlexGrid1->Row();
        tecla(Qt::Key_Down); // from the text box into the list
        ASSERT_TRUE(b.VSFlexGrid1->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(b.VSFlexGrid1->Row(), primera + 1);
        tecla(Qt::Key_Down);
        EXPECT_EQ(b.VSFlexGrid1->Row(), primera + 2);
        tecla(Qt::Key_Up);
        EXPECT_EQ(b.VSFlexGrid1->Row(), primera + 1);
        tecla(Qt::Key_PageDown);
        EXPECT_GT(b.VSFlexGrid1->Row(), primera + 2);
        tecla(Qt::Key_Home);
        // Home goes to row 1, the first result.
        EXPECT_EQ(b.VSFlexGrid1->Row(), 1);
        tecla(Qt::Key_End);
        EXPECT_EQ(b.VSFlexGrid1->TextMatrix(b.VSFlexGrid1->Row(), 0), "Ave 39");
        tecla(Qt::Key_PageUp);
        // PageUp from the last of 40 lines moves above it.
        EXPECT_LT(b.VSFlexGrid1->Row(), 40);
        tecla(Qt::Key_End);
        tecla(Qt::Key_Up);
        // Return accepts the dialog with the current line, one above the last, so the result is
        // "Ave 38".
        tecla(Qt::Key_Return);
        EXPECT_EQ(b.result(), QDialog::Accepted);
        EXPECT_EQ(Global().ResultadoBusqueda, "Ave 38");
    }
    Buscar b;
    activar(b);
    tecla(Qt::Key_Down);
    ASSERT_TRUE(b.VSFlexGrid1->isAncestorOf(QApplication::focusWidget()));
    // Escape from the grid closes the dialog as rejected and leaves no result.
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(b.result(), QDialog::Rejected);
    EXPECT_EQ(Global().ResultadoBusqueda, "");
}

TEST_P(Formularios, VentanasFijasSinMaximizarConLupaYCtrlA) {
    Datos_Criador remitente(false), destinatario(true);
    Datos_Aves aves;
    Datos_Cesion cesion;
    for (FormularioKora* f :
         std::initializer_list<FormularioKora*>{&remitente, &destinatario, &aves, &cesion}) {
        activar(*f);
        // Checked per form and named by objectName on failure; each is hidden before the next is
        // activated.
        EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint)
            << f->objectName().toStdString();
        EXPECT_FALSE(f->isSizeGripEnabled()) << f->objectName().toStdString();
        EXPECT_EQ(f->minimumSize(), f->maximumSize()) << f->objectName().toStdString();
        f->hide();
    }
    // These three fields carry a button picture, the magnifier that is clicked to search.
    for (TextKora* t : {destinatario.Alf[0], aves.Alf[0], cesion.Alf[3]})
        EXPECT_FALSE(t->BotonPicture().isNull()) << t->objectName().toStdString();

    activar(remitente);
    QTest::mouseClick(remitente.Alf[1], Qt::LeftButton);
    QTest::keyClicks(remitente.Alf[1], "Calle Mayor");
    // Ctrl+A selects all 11 characters of "Calle Mayor" from 0, so the next typing replaces them.
    QTest::keyClick(remitente.Alf[1], Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(remitente.Alf[1]->SelStart(), 0);
    EXPECT_EQ(remitente.Alf[1]->SelLength(), 11);
    QTest::keyClicks(remitente.Alf[1], "Real");
    EXPECT_EQ(remitente.Alf[1]->Text(), "Real");
}

TEST_P(Formularios, TabYEnterRecorrenLosFormulariosEnElOrdenDeLectura) {
    // Presses the key n times on the focused widget and records the objectName reached after each
    // press.
    auto recorrido = [](int n, Qt::Key tecla) {
        QStringList r;
        for (int i = 0; i < n; ++i) {
            QTest::keyClick(QApplication::focusWidget(), tecla);
            r << QApplication::focusWidget()->objectName();
        }
        return r;
    };
    Datos_Criador remitente(false);
    activar(remitente);
    remitente.Alf[0]->setFocus();
    // The sender's order follows the boxes as read, so Alf_8 comes right after Alf_2 rather than
    // in index order, and Graba follows the last box.
    EXPECT_EQ(recorrido(9, Qt::Key_Tab), (QStringList{"Alf_1", "Alf_2", "Alf_8", "Alf_3", "Alf_4",
                                                      "Alf_5", "Alf_6", "Alf_7", "Graba"}));
    remitente.Alf[1]->setFocus();
    // Return moves on like Tab.
    EXPECT_EQ(recorrido(2, Qt::Key_Return), (QStringList{"Alf_2", "Alf_8"}));
    remitente.hide();
    Datos_Cesion cesion;
    activar(cesion);
    cesion.Alf[0]->setFocus();
    EXPECT_EQ(recorrido(4, Qt::Key_Tab), (QStringList{"Alf_1", "Alf_2", "Alf_3", "Graba"}));
}

TEST_P(Formularios, OtroPuestoGraboAntesYLaPreguntaNoPierdeLoEscrito) {
    criador("Ana", "Cuenca");
    Datos_Criador f(true);
    activar(f);
    QTest::mouseClick(f.Alf[0], Qt::LeftButton);
    QTest::keyClicks(f.Alf[0], "ana");
    QTest::keyClick(f.Alf[0], Qt::Key_Tab);
    ASSERT_EQ(f.Alf[3]->Text(), "Cuenca");
    {
        // Another workstation saves the same breeder meanwhile.
        Conexion otro;
        // A second connection on the same base stands for another workstation and changes Ana's
        // Localidad to Soria after this form read Cuenca.
        base.abrir(otro);
        Lista l(otro, "SELECT * FROM CRIADORES ORDER BY Nombre");
        l.abrir();
        ASSERT_TRUE(l.buscar("Nombre", "Ana"));
        l.asignar("Localidad", "Soria");
        l.actualizar();
    }
    f.Alf[3]->setText("Toledo");
    MensajesGrabadora g;
    g.respuestas = {Mensajes::No};
    // The save notices the row changed since the lookup and asks, quoting the other value; No
    // stores nothing.
    QTest::mouseClick(f.Graba, Qt::LeftButton);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.startsWith(
        QString::fromUtf8("El registro ha sido modificado en otro puesto. ¿Sobrescribir?")));
    EXPECT_TRUE(g.mostrados[0].texto.contains(QString::fromUtf8("Localidad: «Soria»")))
        << g.mostrados[0].texto.toStdString();
    EXPECT_EQ(nombres("CRIADORES"), QStringList{"Ana|Soria"});
    EXPECT_EQ(f.Alf[0]->Text(), "Ana"); // what was typed stays in the form
    EXPECT_EQ(f.Alf[3]->Text(), "Toledo");
    g.respuestas = {Mensajes::Si};
    // Yes overwrites with the form's values; one more message, two in all.
    QTest::mouseClick(f.Graba, Qt::LeftButton);
    EXPECT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(nombres("CRIADORES"), QStringList{"Ana|Toledo"});
}

namespace {
// Types a text key by key, accented letters included (QTest::keyClicks takes only ASCII).
void teclear(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        // Qt key codes for ASCII letters and digits equal their upper-case character codes, so "a"
        // goes as Key_A with text "a"; anything else, such as "í" or a space, goes as Key_unknown
        // carrying the character as text.
        const int tecla = c.isLetterOrNumber() && c.unicode() < 128
                              ? static_cast<int>(c.toUpper().unicode())
                              : static_cast<int>(Qt::Key_unknown);
        // Press and release are sent straight to the widget, so it need not hold the focus.
        QKeyEvent pulsa(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsa);
        QKeyEvent suelta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &suelta);
    }
}

// Every field of a stored breeder, in the form's order (Nombre ... Cpostal).
QStringList filaCriador(const QString& nombre) {
    // Matches the name exactly; with no such row the list is empty, which is how a deleted breeder
    // is checked.
    QSqlQuery q = Global().Conexion->ejecutar(
        "SELECT Nombre, Domicilio, Numero, Localidad, Provincia, Dni, Telefono, Ncriador, Cpostal "
        "FROM CRIADORES WHERE Nombre = ?",
        {nombre});
    QStringList r;
    if (q.next())
        for (int i = 0; i < 9; ++i)
            r << q.value(i).toString();
    return r;
}
// Nine values, one per column in filaCriador's order, so a row read back can be compared whole.
const QStringList Lucia = {QString::fromUtf8("Lucía Ortega Muñoz"),
                           "Calle Mayor",
                           "7",
                           "Soria",
                           "Soria",
                           "1234X",
                           "975111222",
                           "AB-1",
                           "42001"};
// Stores Lucía with every column filled, through bound parameters.
void guardarLucia() {
    Global().Conexion->ejecutar(
        "INSERT INTO CRIADORES (Nombre, Domicilio, Numero, Localidad, Provincia, Dni, Telefono, "
        "Ncriador, Cpostal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {Lucia[0], Lucia[1], Lucia[2], Lucia[3], Lucia[4], Lucia[5], Lucia[6], Lucia[7], Lucia[8]});
}
} // namespace

// A stored name typed into an empty form and saved without leaving the name field (a click on
// the button, or its access key): the lookup runs first and the record keeps every value.
TEST_P(Formularios, GrabarUnNombreGuardadoDesdeElFormularioVacioNoBorraSusDatos) {
    // Each case saves a different way; the loop builds a new form per case over the one stored
    // row.
    const struct {
        const char* camino;
        std::function<void(Datos_Criador&)> grabar;
    } casos[] = {
        {"clic", [](Datos_Criador& f) { QTest::mouseClick(f.Graba, Qt::LeftButton); }},
        {"Alt+G",
         [](Datos_Criador&) {
             // Alt+G is sent to the focused name field, reaching Graba through its access key.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
         }},
    };
    guardarLucia();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.camino);
        MensajesGrabadora g;
        Datos_Criador f(true);
        activar(f);
        QTest::mouseClick(f.Alf[0], Qt::LeftButton);
        // teclear is used because the name has accented letters.
        teclear(f.Alf[0], QString::fromUtf8("Lucía Ortega Muñoz"));
        ASSERT_EQ(QApplication::focusWidget(), f.Alf[0]);
        c.grabar(f);
        QApplication::processEvents();
        // The stored row must still hold all nine of Lucía's values, and the form's notice reads
        // Grabado.
        EXPECT_EQ(filaCriador(Lucia[0]), Lucia);
        EXPECT_EQ(f.aviso(), "Grabado");
        EXPECT_TRUE(g.mostrados.isEmpty()) << g.mostrados.value(0).texto.toStdString();
    }
}

// Emptying a field of a stored record and saving asks first (No by default); No keeps it.
TEST_P(Formularios, GrabarCamposVaciosSobreUnRegistroGuardadoPreguntaAntes) {
    guardarLucia();
    // No runs first, so the phone is still stored when the Yes round starts on a new form.
    for (const Mensajes::Respuesta r : {Mensajes::No, Mensajes::Si}) {
        Datos_Criador f(true);
        activar(f);
        QTest::mouseClick(f.Alf[0], Qt::LeftButton);
        teclear(f.Alf[0], QString::fromUtf8("lucía ortega muñoz"));
        QTest::keyClick(f.Alf[0], Qt::Key_Tab);
        ASSERT_EQ(f.Alf[6]->Text(), "975111222");
        f.Alf[6]->setFocus();
        // Ctrl+A then Delete empties the phone box as a user would.
        QTest::keyClick(f.Alf[6], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.Alf[6], Qt::Key_Delete);
        ASSERT_EQ(f.Alf[6]->Text(), "");
        MensajesGrabadora g;
        g.respuestas = {r};
        QTest::mouseClick(f.Graba, Qt::LeftButton);
        ASSERT_EQ(g.mostrados.size(), 1);
        // The question names the value that would be lost.
        EXPECT_TRUE(g.mostrados[0].texto.contains(QString::fromUtf8("«975111222» quedará vacío")))
            << g.mostrados[0].texto.toStdString();
        // No keeps 975111222 in the row, Yes stores it empty; the box stays empty either way.
        EXPECT_EQ(filaCriador(Lucia[0]).value(6), r == Mensajes::No ? "975111222" : "");
        EXPECT_EQ(f.Alf[6]->Text(), "");
    }
}

// After a deletion the form is empty, and the next breeder typed is stored alone, not merged
// into the deleted one's values.
TEST_P(Formularios, TrasBorrarLosCamposQuedanVaciosYElSiguienteNoSeMezcla) {
    guardarLucia();
    MensajesGrabadora g;
    Datos_Criador f(true);
    activar(f);
    QTest::mouseClick(f.Alf[0], Qt::LeftButton);
    teclear(f.Alf[0], Lucia[0]);
    QTest::keyClick(f.Alf[0], Qt::Key_Tab);
    ASSERT_EQ(f.Alf[1]->Text(), "Calle Mayor");
    g.respuestas = {Mensajes::Si};
    QTest::mouseClick(f.Borra, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(filaCriador(Lucia[0]).isEmpty());
    // Every one of the nine boxes must be empty, so nothing of Lucía can be saved with the next
    // name.
    for (const TextKora* c : f.Alf)
        EXPECT_EQ(c->Text(), "") << c->objectName().toStdString();
    EXPECT_EQ(f.aviso(), "Borrado");
    // The next one, typed field by field with the keyboard.
    QWidget* foco = QApplication::focusWidget();
    ASSERT_EQ(foco, f.Alf[0]);
    // Values in Tab order, where the postal code 28013 comes fourth; stored, it lands in Cpostal,
    // last in filaCriador's order.
    const QStringList valores = {"Pedro Gil", "Calle Nueva", "9",   "28013", "Madrid",
                                 "Madrid",    "5555Z",       "600", "CD-2"};
    for (const QString& v : valores) {
        QTest::keyClicks(QApplication::focusWidget(), v);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), f.Graba);
    // Space on the focused button clicks it.
    QTest::keyClick(f.Graba, Qt::Key_Space);
    EXPECT_EQ(filaCriador("Pedro Gil"), (QStringList{"Pedro Gil", "Calle Nueva", "9", "Madrid",
                                                     "Madrid", "5555Z", "600", "CD-2", "28013"}));
    EXPECT_EQ(f.aviso(), "Grabado");
}

// The search button clicked with typing not yet saved, then Escape in the search: the form is as
// it was.
TEST_P(Formularios, BuscarYEscapeDejanElFormularioComoEstaba) {
    guardarLucia();
    Datos_Criador f(true);
    activar(f);
    QTest::mouseClick(f.Alf[0], Qt::LeftButton);
    QTest::keyClicks(f.Alf[0], "Nuevo Criador");
    QTest::keyClick(f.Alf[0], Qt::Key_Tab);
    QTest::keyClicks(f.Alf[1], "Calle Sin Grabar");
    const auto busqueda = Buscar::sustituto.sustituir([](const QString&) { return QString(); });
    // The magnifier at the right end of the name field.
    QTest::mouseClick(f.Alf[0], Qt::LeftButton, {},
                      QPoint(f.Alf[0]->width() - 6, f.Alf[0]->height() / 2));
    // After the search returns nothing, the unsaved name and street are still in their boxes.
    QApplication::processEvents();
    EXPECT_EQ(f.Alf[0]->Text(), "Nuevo Criador");
    EXPECT_EQ(f.Alf[1]->Text(), "Calle Sin Grabar");
    // A shown record, unchanged: the search's Escape brings it back too.
    f.Alf[0]->setFocus();
    // Space on Graba stores Nuevo Criador with the street, making it a stored record.
    QTest::keyClick(f.Graba, Qt::Key_Space);
    f.Alf[1]->setFocus();
    f.Alf[0]->setFocus(); // emptied: a stored record, nothing unsaved
    ASSERT_EQ(f.Alf[1]->Text(), "");
    // F2 in the name field opens the search; its empty answer puts the record's street back.
    QTest::keyClick(f.Alf[0], Qt::Key_F2);
    EXPECT_EQ(f.Alf[1]->Text(), "Calle Sin Grabar");
}

// Two copies of the program edit the sender: each change survives, and a field both changed
// is asked about (No by default) showing the other copy's value.
TEST_P(Formularios, RemitenteCambiadoEnOtraCopiaNoSePierde) {
    const QString ini = dir.filePath("ENVIOQVR.INI");
    // Both keys are written together before either form opens.
    PerfilIni::escribirVarias(ini, "DATOS", {{"Telefono", "111"}, {"Dni", "1A"}});
    MensajesGrabadora g;
    {
        // Both forms read the file before either saves; the first changes Telefono, the second
        // Dni, and both changes survive.
        Datos_Criador a(false), b(false);
        a.Alf[6]->setText("222");
        a.Graba->DoClick();
        b.Alf[5]->setText("2B");
        b.Graba->DoClick();
        EXPECT_TRUE(g.mostrados.isEmpty());
        EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Telefono"), "222");
        EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Dni"), "2B");
    }
    // Now both change Telefono: the second save finds the first form's value in the file and asks,
    // quoting it.
    for (const Mensajes::Respuesta r : {Mensajes::No, Mensajes::Si}) {
        Datos_Criador a(false), b(false);
        a.Alf[6]->setText(r == Mensajes::No ? "333" : "444");
        a.Graba->DoClick();
        b.Alf[6]->setText("999");
        g.respuestas = {r};
        b.Graba->DoClick();
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_TRUE(g.mostrados[0].texto.startsWith(Conflicto::TextoModificado()));
        EXPECT_TRUE(g.mostrados[0].texto.contains(
            QString::fromUtf8("Telefono: «%1»").arg(r == Mensajes::No ? "333" : "444")))
            << g.mostrados[0].texto.toStdString();
        EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Telefono"), r == Mensajes::No ? "333" : "999");
        // The form closes as accepted only when Yes let its save through.
        EXPECT_EQ(b.result() == QDialog::Accepted, r == Mensajes::Si);
        EXPECT_EQ(b.Alf[6]->Text(), "999"); // what was typed stays in the form
        // Cleared so each round counts its own single message.
        g.mostrados.clear();
    }
}

// A table the record form cannot read is reported under the procedure that failed: the lookup
// leaves the name not looked up (never "new", so a save looks again and goes to the stored row),
// and the search says the failure, not that there is no recipient.
TEST_P(Formularios, UnaTablaIlegibleSeInformaYNoSeTomaPorVaciaNiPorNombreNuevo) {
    criador("Ana", "Cuenca");
    Datos_Criador f(true);
    activar(f);
    // Renaming the table makes every read of CRIADORES fail while the form is open.
    Global().Conexion->ejecutar("ALTER TABLE CRIADORES RENAME TO OTRA");
    MensajesGrabadora g;
    // Returns the text after "Procedimiento Error...: " up to the end of its line in message i, or
    // empty when there is no message i.
    auto procedimiento = [&g](int i) {
        return g.mostrados.value(i)
            .texto.section("Procedimiento Error...: ", 1)
            .section('\n', 0, 0);
    };
    QTest::mouseClick(f.Alf[0], Qt::LeftButton);
    QTest::keyClicks(f.Alf[0], "Ana");
    QTest::keyClick(f.Alf[0], Qt::Key_Tab);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].titulo, "Control Errores");
    EXPECT_EQ(procedimiento(0), "Leer_Criador");
    // After the failed read the Tag stays empty, neither "SI" nor "NO".
    EXPECT_EQ(f.Alf[0]->property("Tag").toString(), "");

    const auto busqueda = Buscar::sustituto.sustituir([](const QString&) {
        ADD_FAILURE() << "no search over a table that cannot be read";
        return QString();
    });
    f.Alf[0]->setFocus();
    QTest::keyClick(f.Alf[0], Qt::Key_F2);
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(procedimiento(1), "BuscarDestinatario");
    EXPECT_FALSE(g.mostrados[1].texto.contains(QString::fromUtf8("No existe ningún")));

    // Back: the save looks the name up again and goes to the stored row (asking, since it
    // replaces a value the form never showed).
    Global().Conexion->ejecutar("ALTER TABLE OTRA RENAME TO CRIADORES");
    f.Alf[0]->setText("Ana");
    f.Alf[3]->setText("Teruel");
    g.mostrados.clear();
    // Yes answers the question raised because Cuenca, never shown by the form, would be replaced.
    g.respuestas = {Mensajes::Si};
    QTest::mouseClick(f.Graba, Qt::LeftButton);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::SiNo);
    // The save found Ana's row again, so it was rewritten rather than duplicated.
    EXPECT_EQ(nombres("CRIADORES"), QStringList{"Ana|Teruel"});
}

// A record form opened without its database says so as it opens (a save would store nothing).
TEST_P(Formularios, SinBaseDeDatosElFormularioLoDiceAlAbrirse) {
    // Closed before the form is built, so its loading finds no database.
    Global().cerrarBaseDatos();
    MensajesGrabadora g;
    Datos_Aves f;
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].titulo, "Control Errores");
    // The message names the module and the Form_Load procedure that failed.
    EXPECT_TRUE(g.mostrados[0].texto.contains("Modulo Error..............: Datos_Aves"))
        << g.mostrados[0].texto.toStdString();
    EXPECT_TRUE(g.mostrados[0].texto.contains("Procedimiento Error...: Form_Load"));
}

// Each box of the breeders' forms goes to its own column (recipients) and key (sender), and comes
// back from it into the same box: a field and its column cannot drift apart unnoticed.
TEST_P(Formularios, CadaCampoDelCriadorVaASuColumnaYASuClave) {
    // Each row ties a box's accessible name to its CRIADORES column and its DATOS key.
    struct Fila {
        const char* rotulo;
        const char* columna;
        const char* clave;
    };
    const Fila filas[] = {{"Nombre", "Nombre", "NombreCriador"},
                          {"Domicilio", "Domicilio", "Domicilio"},
                          {"Nº", "Numero", "Numero"},
                          {"Código Postal", "Cpostal", "Cpostal"},
                          {"Localidad", "Localidad", "Localidad"},
                          {"Provincia", "Provincia", "Provincia"},
                          {"D.N.I.", "Dni", "Dni"},
                          {"Telefono", "Telefono", "Telefono"},
                          {"Nº Criador", "Ncriador", "NumeroCriador"}};
    // Finds a box by accessible name; the sender form, titled Datos Criador, labels its name box
    // "Nombre Criador", so that label is looked for there.
    auto caja = [](FormularioKora& f, QString rotulo) -> TextKora* {
        if (rotulo == "Nombre" && f.windowTitle() == "Datos Criador")
            rotulo = "Nombre Criador";
        for (TextKora* c : f.Alf)
            if (c->accessibleName() == rotulo)
                return c;
        return nullptr;
    };
    // Each field gets a value built from its column, e.g. "v-Cpostal", all distinct, so any two
    // swapped boxes show up.
    auto valor = [](const Fila& r) { return QString("v-") + QString::fromUtf8(r.columna); };

    // Recipients: typed, stored, read back by a lookup.
    {
        Datos_Criador f(true);
        activar(f);
        // The form must have exactly the nine boxes listed.
        ASSERT_EQ(f.Alf.size(), 9);
        QTest::mouseClick(f.Alf[0], Qt::LeftButton);
        for (const Fila& r : filas) {
            TextKora* c = caja(f, QString::fromUtf8(r.rotulo));
            ASSERT_NE(c, nullptr) << r.rotulo;
            c->setText(valor(r));
        }
        MensajesGrabadora g;
        QTest::mouseClick(f.Graba, Qt::LeftButton);
        EXPECT_TRUE(g.mostrados.isEmpty());
        // The single stored row is read by column name.
        QSqlQuery q = Global().Conexion->ejecutar("SELECT * FROM CRIADORES");
        ASSERT_TRUE(q.next());
        for (const Fila& r : filas)
            EXPECT_EQ(q.value(r.columna).toString(), valor(r)) << r.columna;
    }
    {
        Datos_Criador f(true);
        activar(f);
        QTest::mouseClick(f.Alf[0], Qt::LeftButton);
        // A lookup of "v-Nombre" must fill every box back from its column.
        QTest::keyClicks(f.Alf[0], "v-Nombre");
        QTest::keyClick(f.Alf[0], Qt::Key_Tab);
        for (const Fila& r : filas)
            EXPECT_EQ(caja(f, QString::fromUtf8(r.rotulo))->Text(), valor(r)) << r.rotulo;
    }
    // Sender: written under its keys, read back into the same boxes.
    const QString ini = dir.filePath("ENVIOQVR.INI");
    {
        Datos_Criador f(false);
        for (const Fila& r : filas)
            caja(f, QString::fromUtf8(r.rotulo))->setText(valor(r));
        // Saving the sender writes each box under its key in the settings file.
        f.Graba->DoClick();
        for (const Fila& r : filas)
            EXPECT_EQ(PerfilIni::leer(ini, "DATOS", r.clave), valor(r)) << r.clave;
    }
    // A new sender form reads the file back into the same boxes.
    Datos_Criador f(false);
    for (const Fila& r : filas)
        EXPECT_EQ(caja(f, QString::fromUtf8(r.rotulo))->Text(), valor(r)) << r.rotulo;
}
