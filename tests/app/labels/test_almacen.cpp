#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "mensajes.h"
#include "motores.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

FormatoEtiqueta Cabecera(const QString& codigo) {
    FormatoEtiqueta f;
    f.Codigo = codigo;
    f.Descripcion = "Sobres de anillas";
    f.Nombretabla = "CRIADORES";
    f.Papel = 256;
    f.AltoHoja = 11;
    f.AnchoPapel = 8.5;
    f.UMedida = "P";
    f.Orientacion = "A";
    f.Ncolumnas = 3;
    f.NFilas = 8;
    f.AnchoEtiqueta = 70;
    f.SepHorizontal = 2;
    f.AltoEtiqueta = 37;
    f.SeparaVertical = 0.5;
    f.MargenIzda = 4.25;
    f.MargenSup = 1.5;
    return f;
}

PosicionObjeto Obj(int tipo, const QString& nombre, double x, double y, double w, double h) {
    return ObjetoDePrueba(tipo, nombre, x, y, w, h, 11);
}

// One object of every kind with every setting away from its default.
QList<PosicionObjeto> Todos() {
    PosicionObjeto campo = Obj(ObjCampo, "Nombre", 4, 3, 60, 5);
    campo.negrita = true;
    campo.multilinea = true;
    campo.alineacion = 2;
    campo.vincular = "Criador";
    PosicionObjeto texto = Obj(ObjTexto, "Criador: ", 1.5, 2, 20.25, 4.5);
    texto.cursiva = true;
    texto.subrayada = true;
    texto.fuente = "DejaVu Serif";
    texto.tamano = 9.5;
    PosicionObjeto variable = Obj(ObjVariable, "Anilla", 30, 10, 25, 4);
    variable.alineacion = 1;
    PosicionObjeto linea = Obj(ObjLinea, "", 10, 5, 40, 5);
    linea.anchoPluma = 3;
    linea.estiloPluma = 2;
    PosicionObjeto cuadro = Obj(ObjCuadro, "", 2, 2, 66, 33);
    cuadro.forma = FormaElipse;
    cuadro.estiloPluma = 4;
    cuadro.anchoPluma = 10;
    PosicionObjeto imagen = Obj(ObjImagen, "logo jaula ñ.png", 50, 20, 15, 10);
    PosicionObjeto barras = Obj(ObjCodigoBarras, "Ncriador", 4, 15, 62, 18);
    barras.formatoBarras = 18;
    barras.origenBarras = OrigenVariable;
    barras.alineacion = 2;
    return {campo, texto, variable, linea, cuadro, imagen, barras};
}

QStringList Filas(Conexion& c, const QString& codigo) {
    QStringList r;
    QSqlQuery q =
        c.ejecutar("SELECT Linea, Tipo, Nombrecampo, Ean, Anchocampo FROM DETALLEETIQUETAS "
                   "WHERE Codigo = ? ORDER BY Linea",
                   {codigo});
    while (q.next())
        r << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4).toString());
    return r;
}

// The format storage on both engines: a format saved on a file or on a server reads back the same.
class Almacen : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        KORA_EXIGIR_MOTOR(base);
        base.abrir(conexion);
    }
    bool servidor() const { return GetParam() == MotorPrueba::PostgreSQL; }
    BaseDeMotor base{GetParam()};
    Conexion conexion;
};

} // namespace

KORA_AMBOS_MOTORES(Almacen);

// Texts stored in number fields (older or hand-edited records) exist only in a file: a server's
// number columns cannot hold them, so these cases run on the file alone.
class AlmacenArchivo : public Almacen {};
INSTANTIATE_TEST_SUITE_P(Archivo, AlmacenArchivo, ::testing::Values(MotorPrueba::SQLite),
                         NombreMotor);

TEST_P(Almacen, UnFormatoDeCadaClaseVuelveIgual) {
    AlmacenEtiquetas a(conexion);
    const QString codigo = "O'Brien 1"; // an apostrophe in the key
    a.grabar(Cabecera(codigo), Todos());
    const auto leida = a.leerCabecera(codigo);
    ASSERT_TRUE(leida);
    EXPECT_EQ(*leida, Cabecera(codigo));
    const QList<PosicionObjeto> objetos = a.leerObjetos(codigo);
    ASSERT_EQ(objetos.size(), 7);
    // Read in the print order (Linea, PosicionX, PosicionY) = the order saved.
    const QList<PosicionObjeto> esperados = Todos();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(objetos[i], esperados[i]) << i;
    // A line (10,5)-(40,5) keeps its second end point: Anchocampo is 40, not 30.
    EXPECT_EQ(Filas(conexion, codigo)[3], "4 L   40");
    EXPECT_EQ(Filas(conexion, codigo)[6], "7 B Ncriador 182 62");
    // Saving the same again changes nothing.
    a.grabar(*leida, objetos);
    EXPECT_EQ(a.leerObjetos(codigo), objetos);
    EXPECT_EQ(a.listar().size(), 1);
}

TEST_P(Almacen, RenumeraYBorraLasFilasSobrantes) {
    AlmacenEtiquetas a(conexion);
    QList<PosicionObjeto> v = Todos();
    a.grabar(Cabecera("A"), v);
    // An older, longer version left a row beyond a gap: it must go too.
    conexion.ejecutar("INSERT INTO DETALLEETIQUETAS (Codigo, Linea, Tipo, Nombrecampo) "
                      "VALUES ('A', 12, 'T', 'perdido')");
    v[1].tipo = ObjBorrado;
    v[4].tipo = ObjBorrado;
    a.grabar(Cabecera("A"), v);
    EXPECT_EQ(Filas(conexion, "A"),
              (QStringList{"1 C Nombre  60", "2 V Anilla  25", "3 L   40",
                           "4 I logo jaula ñ.png  15", "5 B Ncriador 182 62"}));
    // Only deleted objects: the header stays, every row goes.
    for (auto& o : v)
        o.tipo = ObjBorrado;
    a.grabar(Cabecera("A"), v);
    EXPECT_TRUE(Filas(conexion, "A").isEmpty());
    EXPECT_TRUE(a.existe("A"));
    a.borrar("A");
    EXPECT_FALSE(a.existe("A"));
}

TEST_P(Almacen, RedondeaAlGrabar) {
    AlmacenEtiquetas a(conexion);
    PosicionObjeto o = Obj(ObjCuadro, "", 1.23456, 2.0005, 10.005, 3.333);
    o.anchoPluma = 3;
    a.grabar(Cabecera("R"), {o});
    QSqlQuery q = conexion.ejecutar("SELECT PosicionX, PosicionY, Anchocampo, Altocampo, "
                                    "Tamanoletra, Letranegrita, Letraitalica, Multilinea, Ean, "
                                    "Alineacion FROM DETALLEETIQUETAS");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1.235);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.001);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 10.01);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 3.33);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 3);
    EXPECT_EQ(q.value(5).toString(), "1"); // solid = border style 1
    EXPECT_EQ(q.value(6).toString(), "0"); // rectangle
    EXPECT_EQ(q.value(7).toString(), "");
    EXPECT_EQ(q.value(8).toString(), "");
    EXPECT_EQ(q.value(9).toString(), "");
}

TEST_P(AlmacenArchivo, RegistrosAntiguosYValoresSinSentido) {
    AlmacenEtiquetas a(conexion);
    conexion.ejecutar(
        "INSERT INTO CABECERAETIQUETAS (Codigo, Papel, Ncolumnas, AnchoEtiqueta, AltoEtiqueta) "
        "VALUES ('V', 'nueve', NULL, '70,5', -3)");
    const char* filas[] = {
        // An "EAN 13" bar code of an older version of the program.
        "(1, 'B', 'Ncriador', 'EAN 13', 4, 15, 62, 18, NULL, NULL, NULL, '')",
        "(2, 'X', 'desconocido', '', 0, 0, 0, 0, NULL, NULL, NULL, '')",
        // A text without font, numbers as text, nulls everywhere.
        "(3, 'T', 'Hola', NULL, 'abc', NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
        "(4, 'O', '', '', 1, 1, 5, 5, 99, '7', 'z', '')",
        "(5, 'B', 'x', '1', 0, 0, 10, 10, NULL, NULL, NULL, '9')",
    };
    for (const char* f : filas)
        conexion.ejecutar(QStringLiteral("INSERT INTO DETALLEETIQUETAS (Linea, Tipo, Nombrecampo, "
                                         "Ean, PosicionX, PosicionY, Anchocampo, Altocampo, "
                                         "Tamanoletra, Letranegrita, Letraitalica, Alineacion, "
                                         "Codigo) VALUES %1")
                              .arg(QString::fromLatin1(f).chopped(1) + ", 'V')"));
    const auto cab = a.leerCabecera("V");
    ASSERT_TRUE(cab);
    EXPECT_EQ(cab->Papel, 0);
    EXPECT_EQ(cab->Ncolumnas, 0);
    EXPECT_EQ(cab->AnchoEtiqueta, 70.5);
    EXPECT_EQ(cab->AltoEtiqueta, -3);
    QList<PosicionObjeto> v = a.leerObjetos("V");
    ASSERT_EQ(v.size(), 4); // the unknown kind is left out
    EXPECT_EQ(v[0].tipo, ObjCodigoBarras);
    EXPECT_EQ(v[0].formatoBarras, 13);
    EXPECT_EQ(v[0].origenBarras, OrigenCampo);
    EXPECT_TRUE(v[0].barrasAntiguo);
    EXPECT_EQ(v[1].fuente, "Arial");
    EXPECT_EQ(v[1].tamano, 8);
    EXPECT_EQ(v[1].x, 0);
    EXPECT_EQ(v[2].anchoPluma, 99);
    EXPECT_EQ(v[2].estiloPluma, 0); // border style 7 does not exist
    EXPECT_EQ(v[2].forma, FormaRectangulo);
    EXPECT_EQ(v[3].formatoBarras, 8);
    EXPECT_EQ(v[3].alineacion, 2);
    // Saved again, the old bar code is written as format 13, source 0.
    a.grabar(*cab, v);
    EXPECT_EQ(Filas(conexion, "V")[0], "1 B Ncriador 130 62");
}

// A pen style that does not exist is drawn solid, so it is stored solid: the format reads back
// as the designer and the printer showed it.
TEST_P(AlmacenArchivo, UnEstiloDePlumaQueNoExisteSeGrabaContinuo) {
    AlmacenEtiquetas a(conexion);
    QList<PosicionObjeto> v;
    for (const int estilo : {4, 5, 42, -1}) {
        PosicionObjeto o;
        o.tipo = ObjCuadro;
        o.ancho = 10;
        o.alto = 5;
        o.estiloPluma = estilo;
        v << o;
    }
    a.grabar(Cabecera("P"), v);
    const QList<PosicionObjeto> leidos = a.leerObjetos("P");
    ASSERT_EQ(leidos.size(), 4);
    EXPECT_EQ(leidos[0].estiloPluma, 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(leidos[i].estiloPluma, 0) << v[i].estiloPluma;
}

// The 2-D options (error-correction level in Letranegrita, text under the symbol in Multilinea)
// and a format number this version does not know come back as saved; a 1-D bar code's row keeps
// those columns empty, as it always did.
TEST_P(Almacen, CodigosDosDimensionesYFormatoDesconocidoVuelvenIguales) {
    AlmacenEtiquetas a(conexion);
    PosicionObjeto qr = Obj(ObjCodigoBarras, "{Nombre};{Ncriador}", 4, 4, 20, 20);
    qr.formatoBarras = 22;
    qr.origenBarras = OrigenTexto;
    qr.nivelBarras = 4;
    qr.textoBarras = true;
    PosicionObjeto aztec = Obj(ObjCodigoBarras, "Anilla", 30, 4, 20, 20);
    aztec.formatoBarras = 25;
    aztec.origenBarras = OrigenVariable;
    aztec.nivelBarras = 1;
    PosicionObjeto futuro = Obj(ObjCodigoBarras, "Ncriador", 4, 30, 20, 10);
    futuro.formatoBarras = 26;
    PosicionObjeto ean = Obj(ObjCodigoBarras, "Ncriador", 30, 30, 30, 10);
    ean.formatoBarras = 13;
    a.grabar(Cabecera("QR"), {qr, aztec, futuro, ean});
    const QList<PosicionObjeto> v = a.leerObjetos("QR");
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[0], qr);
    EXPECT_EQ(v[1], aztec);
    EXPECT_EQ(v[2], futuro);
    EXPECT_EQ(v[3], ean);
    QSqlQuery q = conexion.ejecutar("SELECT Ean, Letranegrita, Multilinea FROM DETALLEETIQUETAS "
                                    "WHERE Codigo = 'QR' ORDER BY Linea");
    QStringList filas;
    while (q.next())
        filas << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    EXPECT_EQ(filas, (QStringList{"221|4|S", "252|1|", "260||", "130||"}));
}

// Whole numbers stored as long texts (a hand-edited or damaged file) are read within range, as
// the largest or smallest value, instead of overflowing the conversion.
TEST_P(AlmacenArchivo, EnterosEnormesSeQuedanEnSuRango) {
    AlmacenEtiquetas a(conexion);
    conexion.ejecutar("INSERT INTO CABECERAETIQUETAS (Codigo) VALUES ('E')");
    conexion.ejecutar(
        "INSERT INTO DETALLEETIQUETAS (Codigo, Linea, Tipo, Nombrecampo, Tipoletra, Tamanoletra, "
        "Letranegrita, Letraitalica, Alineacion) VALUES "
        "('E', 1, 'O', '', NULL, 1, '99999999999', '-99999999999', ''), "
        "('E', 2, 'O', '', NULL, 1, '3', '-99999999999', ''), "
        "('E', 3, 'V', 'x', 'Arial', 10, NULL, NULL, '99999999999'), "
        "('E', 4, 'B', 'x', NULL, NULL, NULL, NULL, '-99999999999')");
    const QList<PosicionObjeto> v = a.leerObjetos("E");
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[0].estiloPluma, 0);
    EXPECT_EQ(v[0].forma, FormaRectangulo);
    EXPECT_EQ(v[1].estiloPluma, 2);
    EXPECT_EQ(v[1].forma, FormaRectangulo);
    EXPECT_EQ(v[2].alineacion, 2);
    EXPECT_EQ(v[3].alineacion, 0);
}

TEST_P(Almacen, UnFalloAMitadDejaElFormatoAnterior) {
    AlmacenEtiquetas a(conexion);
    a.grabar(Cabecera("F"), Todos());
    const QStringList antes = Filas(conexion, "F");
    // The database refuses the third object row of the next save.
    if (servidor()) {
        conexion.ejecutar("CREATE FUNCTION falla() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                          "IF NEW.Linea = 3 THEN RAISE EXCEPTION 'disco lleno'; END IF; RETURN "
                          "NEW; END $$");
        conexion.ejecutar("CREATE TRIGGER falla BEFORE INSERT ON DETALLEETIQUETAS FOR EACH ROW "
                          "EXECUTE FUNCTION falla()");
    } else {
        conexion.ejecutar("CREATE TRIGGER falla BEFORE INSERT ON DETALLEETIQUETAS "
                          "WHEN NEW.Linea = 3 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    }
    FormatoEtiqueta otra = Cabecera("F");
    otra.Descripcion = "Cambiada";
    QList<PosicionObjeto> menos = Todos();
    menos.removeFirst();
    try {
        a.grabar(otra, menos);
        FAIL() << "the save must fail";
    } catch (const AlmacenEtiquetas::FalloGrabacion& e) {
        EXPECT_EQ(e.procedimiento, "GrabaDetalle");
    }
    EXPECT_EQ(Filas(conexion, "F"), antes);
    EXPECT_EQ(a.leerCabecera("F")->Descripcion, "Sobres de anillas");
    // The connection is usable afterwards.
    conexion.ejecutar(servidor() ? "DROP TRIGGER falla ON DETALLEETIQUETAS" : "DROP TRIGGER falla");
    a.grabar(otra, menos);
    EXPECT_EQ(a.leerCabecera("F")->Descripcion, "Cambiada");
}

TEST_P(Almacen, CamposDeLaTablaConSuTamano) {
    AlmacenEtiquetas a(conexion);
    const auto campos = a.camposTabla("CRIADORES");
    ASSERT_EQ(campos.size(), 9);
    EXPECT_EQ(campos[0], qMakePair(QString("Nombre"), 50));
    EXPECT_EQ(campos[2], qMakePair(QString("Numero"), 10));
    EXPECT_TRUE(a.camposTabla("CRIADORES); DROP TABLE AVES; --").isEmpty());
    EXPECT_TRUE(a.camposTabla(Etiquetas::SinTabla).isEmpty());
    // Nombrecampo holds long texts and whole picture names.
    const QString largo(300, QChar(0x00F1));
    a.grabar(Cabecera("L"), {Obj(ObjImagen, largo, 0, 0, 1, 1)});
    EXPECT_EQ(a.leerObjetos("L")[0].nombre, largo);
}

TEST_P(Almacen, DosPuestosNoSePisanLosFormatos) {
    Conexion otra;
    base.abrir(otra);
    AlmacenEtiquetas a(conexion), b(otra);
    a.grabar(Cabecera("F"), Todos());
    ASSERT_TRUE(a.leerCabecera("F"));
    ASSERT_TRUE(b.leerCabecera("F"));
    FormatoEtiqueta deA = Cabecera("F"), deB = Cabecera("F");
    deA.Descripcion = "De A";
    deB.Descripcion = "De B";
    MensajesGrabadora g;
    EXPECT_TRUE(a.grabar(deA, Todos()));
    EXPECT_TRUE(g.mostrados.isEmpty());
    g.respuestas = {Mensajes::No};
    EXPECT_FALSE(b.grabar(deB, {}));
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto,
              QString::fromUtf8("El registro ha sido modificado en otro puesto. ¿Sobrescribir?"));
    EXPECT_EQ(a.leerCabecera("F")->Descripcion, "De A");
    EXPECT_EQ(a.leerObjetos("F").size(), Todos().size()); // nothing of B's save went in
    g.respuestas = {Mensajes::Si};
    EXPECT_TRUE(b.grabar(deB, {}));
    EXPECT_EQ(a.leerCabecera("F")->Descripcion, "De B");
    EXPECT_TRUE(a.leerObjetos("F").isEmpty());

    // Both add the same new code: one format, the second asked before going over the first.
    EXPECT_FALSE(a.existe("N"));
    EXPECT_FALSE(b.existe("N"));
    EXPECT_TRUE(a.grabar(Cabecera("N"), Todos()));
    g.respuestas = {Mensajes::No};
    EXPECT_FALSE(b.grabar(Cabecera("N"), {}));
    EXPECT_EQ(g.mostrados.size(), 3);
    QSqlQuery q = conexion.ejecutar("SELECT count(*) FROM CABECERAETIQUETAS WHERE Codigo = 'N'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);

    // Deleted at one workstation while the other holds it.
    ASSERT_TRUE(b.leerCabecera("N"));
    a.borrar("N");
    g.respuestas = {Mensajes::No};
    EXPECT_FALSE(b.grabar(Cabecera("N"), {}));
    EXPECT_EQ(g.mostrados.last().texto,
              QString::fromUtf8("El registro ha sido borrado en otro puesto. ¿Grabarlo de nuevo?"));
    EXPECT_FALSE(a.existe("N"));
}

namespace {

// The recorder, and while a question is on screen whatever the test does meanwhile (as another
// workstation would while this one's user thinks).
struct PreguntaAbierta : MensajesGrabadora {
    std::function<void()> mientras;
    using MensajesGrabadora::mostrar;
    Respuesta mostrar(const QString& texto, const QString& titulo, Icono icono, Botones botones,
                      int botonPorDefecto = 0) override {
        if (mientras) {
            auto f = std::move(mientras);
            mientras = nullptr;
            f();
        }
        return MensajesGrabadora::mostrar(texto, titulo, icono, botones, botonPorDefecto);
    }
};

// A connection that gives up on another's lock after a short wait, so that a held lock shows as
// a failed write rather than a test that never ends.
void EsperaCorta(Conexion& c) {
    if (c.esServidor())
        c.ejecutar("SET lock_timeout = '2s'");
    else
        c.ejecutar("PRAGMA busy_timeout = 1000");
}

} // namespace

TEST_P(Almacen, LaPreguntaDeSobrescribirNoBloqueaAOtrosPuestos) {
    Conexion otra, tercera;
    base.abrir(otra);
    base.abrir(tercera);
    EsperaCorta(tercera);
    AlmacenEtiquetas a(conexion), b(otra), c(tercera);
    a.grabar(Cabecera("F"), Todos());
    ASSERT_TRUE(b.leerCabecera("F"));
    FormatoEtiqueta deA = Cabecera("F"), deB = Cabecera("F");
    deA.Descripcion = "De A";
    deB.Descripcion = "De B";
    PreguntaAbierta g;
    ASSERT_TRUE(a.grabar(deA, Todos()));

    // While B's user reads the question, a third workstation adds a breeder and saves a format,
    // and A saves F once more: the answer then goes over a version it has not seen, so it is
    // asked again.
    bool escrito = false;
    QString fallo;
    g.mientras = [&] {
        try {
            tercera.insertar("INSERT INTO CRIADORES (Nombre) VALUES (?)", {QStringLiteral("Ana")});
            EXPECT_TRUE(c.grabar(Cabecera("G"), Todos()));
            deA.Descripcion = "De A otra vez";
            EXPECT_TRUE(a.grabar(deA, Todos()));
            escrito = true;
        } catch (const ErrorQVR& e) {
            fallo = e.descripcion;
        }
    };
    g.respuestas = {Mensajes::Si, Mensajes::Si};
    EXPECT_TRUE(b.grabar(deB, {}));
    EXPECT_TRUE(escrito) << fallo.toStdString();
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(a.leerCabecera("F")->Descripcion, "De B");
    EXPECT_TRUE(a.leerObjetos("F").isEmpty());
    EXPECT_TRUE(a.leerCabecera("G"));

    // A "No" leaves the other's save as it was, and nothing is held afterwards.
    ASSERT_TRUE(b.leerCabecera("G"));
    ASSERT_TRUE(c.grabar(Cabecera("G"), {}));
    g.mientras = [&] { EXPECT_NO_THROW(c.borrar("F")); };
    g.respuestas = {Mensajes::No};
    EXPECT_FALSE(b.grabar(Cabecera("G"), Todos()));
    EXPECT_TRUE(a.leerObjetos("G").isEmpty());
    EXPECT_FALSE(a.existe("F"));
    EXPECT_NO_THROW(c.grabar(Cabecera("H"), {}));
}

TEST_P(Almacen, ElBloqueoDeOtroPuestoSeAvisaSinColgarLaVentana) {
    // Held without end by another workstation (a transaction left open). Whatever the engine's
    // own limits, a save gives up with one Spanish message; the statement limit below only keeps
    // this test from hanging if that fails.
    if (servidor())
        conexion.ejecutar("SET statement_timeout = '60s'");
    Conexion otra;
    base.abrir(otra);
    otra.empezarTransaccion();
    if (servidor())
        otra.ejecutar("LOCK TABLE CABECERAETIQUETAS IN ACCESS EXCLUSIVE MODE");
    else
        otra.ejecutar("INSERT INTO AVES (Nombre) VALUES ('Canario')");
    AlmacenEtiquetas a(conexion);
    try {
        a.grabar(Cabecera("F"), Todos());
        ADD_FAILURE() << "saved under another workstation's lock";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, 3261);
        EXPECT_EQ(e.descripcion,
                  QString::fromUtf8("Otro puesto está grabando en la base de datos en este "
                                    "momento. Espere un poco y vuelva a intentarlo; lo escrito en "
                                    "la ventana se conserva."));
    }
    EXPECT_FALSE(conexion.perdida());
    otra.deshacer();
    // The same values saved again once the other is done.
    EXPECT_TRUE(a.grabar(Cabecera("F"), Todos()));
    EXPECT_EQ(a.leerObjetos("F").size(), Todos().size());
}

// Only a server connection can be lost.
class AlmacenServidor : public Almacen {};
INSTANTIATE_TEST_SUITE_P(Servidor, AlmacenServidor, ::testing::Values(MotorPrueba::PostgreSQL),
                         NombreMotor);

TEST_P(AlmacenServidor, SoloUnaConexionCortadaCuentaComoPerdida) {
    // Statements the client library refuses by itself come back without any SQLSTATE; the
    // connection is fine and stays in use.
    for (const char* sql : {" ", ";"}) {
        try {
            conexion.ejecutar(QString::fromLatin1(sql));
            ADD_FAILURE() << "'" << sql << "' ran";
        } catch (const ErrorQVR& e) {
            EXPECT_NE(e.numero, 3151) << sql;
        }
        EXPECT_FALSE(conexion.perdida()) << sql;
        QSqlQuery q = conexion.ejecutar("SELECT count(*) FROM CABECERAETIQUETAS");
        EXPECT_TRUE(q.next());
    }
}
