#pragma once

#include "module/exportaclases.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "columnasgrid.h"

class ClsIndices;
class FlexGrid;
class Tambor;

// The grid manager: turns a FlexGrid on a client form into one of five kinds of list (data entry,
// consultation, search, search over the record manager, edited in place), from a textual
// description of the columns. It places an edit box of the client's control arrays over or under
// each column and keeps them in step with the current line, copies between boxes and lines,
// inserts, deletes and saves lines, and pages through a record-manager table.
//
// The edit boxes and the companion controls are driven by member name only (MaxLength,
// NumDecimales, Text, Value, Move ...), so any control with those members serves.
class KORA_CLASES_EXPORT ClaseGrid : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Tabla READ Tabla WRITE setTabla)
    Q_PROPERTY(QObject* Flechas READ Flechas WRITE setFlechas)
    Q_PROPERTY(QObject* Boton READ Boton WRITE setBoton)
    Q_PROPERTY(QObject* LabelCont READ LabelCont WRITE setLabelCont)
    Q_PROPERTY(QObject* Forma READ Forma WRITE setForma)
    Q_PROPERTY(QObject* TamborVizov READ TamborVizov WRITE setTamborVizov)
    Q_PROPERTY(QObject* TamborDatos READ TamborDatos WRITE setTamborDatos)
    Q_PROPERTY(QObject* ClavesBusca READ ClavesBusca WRITE setClavesBusca)
    Q_PROPERTY(QObjectList CtrlTexto MEMBER ctrlTexto_)
    Q_PROPERTY(QObjectList CtrlNumero MEMBER ctrlNumero_)
    Q_PROPERTY(QObjectList CtrlFecha MEMBER ctrlFecha_)
    Q_PROPERTY(QObjectList CtrlCheck MEMBER ctrlCheck_)
    Q_PROPERTY(QVariant ImagenColumnaFija MEMBER imagenFija_)
    Q_PROPERTY(int FormatoGrid MEMBER formato_)
    Q_PROPERTY(int ConfigurarColumnaFija MEMBER columnaFija_)
    Q_PROPERTY(QString Titulos MEMBER titulos_)
    Q_PROPERTY(QString NumCar MEMBER numCar_)
    Q_PROPERTY(QString Alinear MEMBER alinear_)
    Q_PROPERTY(QString AlinearCab MEMBER alinearCab_)
    Q_PROPERTY(QString TipoCampo MEMBER tipoCampo_)
    Q_PROPERTY(QString Decimales MEMBER decimales_)
    Q_PROPERTY(QString MostrarCeroEnColumnas MEMBER mostrarCero_)
    Q_PROPERTY(int NumCol MEMBER numCol_)
    Q_PROPERTY(int ColInvisible MEMBER colInvisible_)
    Q_PROPERTY(int NumLineas MEMBER numLineas_)
    Q_PROPERTY(int NumLineasCargadas READ NumLineasCargadas WRITE setNumLineasCargadas)
    Q_PROPERTY(int PrimerText MEMBER primerText_)
    Q_PROPERTY(int PrimerNum MEMBER primerNum_)
    Q_PROPERTY(int PrimerFecha MEMBER primerFecha_)
    Q_PROPERTY(int PrimerCheck MEMBER primerCheck_)
    Q_PROPERTY(int AnchoColumnaFija MEMBER anchoFija_)
    Q_PROPERTY(int AlineaNumero MEMBER alineaNumero_)
    Q_PROPERTY(int AlineaImagen MEMBER alineaImagen_)
    Q_PROPERTY(int MaxLineasCaptura MEMBER maxLineas_)
    Q_PROPERTY(bool SinVincular MEMBER sinVincular_)
    Q_PROPERTY(bool AparienciaCajasAutomatica MEMBER apariencia_)
    Q_PROPERTY(int CampoControl MEMBER campoControl_)
    Q_PROPERTY(QString LimiteInferior MEMBER limiteInferior_)
    Q_PROPERTY(QString LimiteSuperior MEMBER limiteSuperior_)
    Q_PROPERTY(QString CamposTambor MEMBER camposTambor_)
    Q_PROPERTY(int LineaMouseUp MEMBER lineaMouseUp_)
    Q_PROPERTY(bool Buscando MEMBER buscando_)
    Q_PROPERTY(QString ColumnasConImagen MEMBER columnasConImagen_)
    Q_PROPERTY(double ColorLineaImpar MEMBER colorImpar_)
    Q_PROPERTY(double ColorLineaPar MEMBER colorPar_)
    Q_PROPERTY(double ForeColorGrid MEMBER tintaGrid_)
    Q_PROPERTY(double BackColorColFija MEMBER fondoFija_)
    Q_PROPERTY(double ForeColorColFija MEMBER tintaFija_)
    Q_PROPERTY(double BackColorCabecera MEMBER fondoCabecera_)
    Q_PROPERTY(double ForeColorCabecera MEMBER tintaCabecera_)
    Q_PROPERTY(double BackColorCapturaEnGrid MEMBER fondoCaptura_)
    Q_PROPERTY(double ForeColorCapturaEnGrid MEMBER tintaCaptura_)
public:
    enum TipoGrid {
        ConCapturaDeDatos = 0,
        ConsultaPorPantalla = 1,
        DeBusqueda = 2,
        BusquedaConTambor = 3,
        CapturaEnGrid = 4
    };
    Q_ENUM(TipoGrid)
    enum ColumnaFija {
        SinColumna = 0,
        ColumnaVacia = 1,
        ColumnaConNumero = 2,
        ColumnaConImagen = 3
    };
    Q_ENUM(ColumnaFija)
    enum Alineaciones { AlineaIzquierda = 1, AlineaCentro = 4, AlineaDerecha = 7 };
    Q_ENUM(Alineaciones)

    Q_INVOKABLE explicit ClaseGrid(QObject* parent = nullptr);
    ~ClaseGrid() override;
    // The implicit instance every client shares, for callers that never create one (a client
    // that manages several grids creates one instance per grid).
    static ClaseGrid& instanciaGlobal();

    QObject* Tabla() const;
    void setTabla(QObject* t);
    QObject* Flechas() const { return flechas_; }
    void setFlechas(QObject* o) { flechas_ = o; }
    QObject* Boton() const { return boton_; }
    void setBoton(QObject* o) { boton_ = o; }
    QObject* LabelCont() const { return labelCont_; }
    void setLabelCont(QObject* o) { labelCont_ = o; }
    QObject* Forma() const { return forma_; }
    void setForma(QObject* o) { forma_ = o; }
    QObject* TamborVizov() const;
    void setTamborVizov(QObject* o);
    QObject* TamborDatos() const;
    void setTamborDatos(QObject* o);
    // Created empty when first read.
    QObject* ClavesBusca();
    void setClavesBusca(QObject* o);
    int NumLineasCargadas() const { return cargadas_; }
    void setNumLineasCargadas(int);

    Q_INVOKABLE void Config_Grid();
    Q_INVOKABLE void CargaLineas(QVariantList& TablaDatos, int CargarEnLinea);
    Q_INVOKABLE void LeerTamborScroll();
    Q_INVOKABLE void Carga_Box();
    Q_INVOKABLE void Borra_Box();
    Q_INVOKABLE void Borra_Grid();
    Q_INVOKABLE bool BotonInsertarLinea(int ColumnaControl);
    Q_INVOKABLE void BotonSuprimirLinea();
    Q_INVOKABLE void BotonGrabarLinea();
    Q_INVOKABLE void MoverALineaConRaton(int OldRow, int OldCol, int NewRow, int NewCol);
    Q_INVOKABLE void GridKeyDown(int& KeyCode);
    Q_INVOKABLE void GridMouseUp();
    Q_INVOKABLE void LineaAtras();
    Q_INVOKABLE void LineaAlante();
    Q_INVOKABLE void MueveScroll();
    Q_INVOKABLE void ConfiguraBarrasScroll();
    Q_INVOKABLE void CentrarGrid(QObject* ConRelacionA);
    Q_INVOKABLE double SumarColumna(int ColSuma);
    Q_INVOKABLE void MoverColumnaBusqueda(int& DesdeCol, int& HastaCol);
    Q_INVOKABLE QVariant Text(int GLinea, int GColumna) const;
    Q_INVOKABLE void setText(int GLinea, int GColumna, const QVariant& valor);
    Q_INVOKABLE double Value(int GLinea, int GColumna) const;
    // Value is read only: writing shows a message and changes nothing.
    Q_INVOKABLE void setValue(int GLinea, int GColumna, double valor);
    Q_INVOKABLE void TextoAGrid(int L, int c, const QString& GTexto);
    Q_INVOKABLE QString GridATexto(int L, int c) const;
    Q_INVOKABLE QString FieldType(int Index) const;
    Q_INVOKABLE void CargaImagenes(QVariant& Imagen, const QString& Valor);
    // The image list of grid column Columna: its pictures, in order.
    Q_INVOKABLE void setListaDeImagenes(int Columna, const QVariantList& imagenes);

    // The pictures and texts appended by CargaImagenes.
    QVariantList imagenesCargadas() const { return imagenesValor_; }
    QStringList valoresCargados() const { return valoresImagen_; }
    // Width of a character of the grid's bold font, in twips.
    double anchoCaracter() const { return anchoCar_; }

private:
    struct Caja {
        int columna;   // grid column
        int dato;      // data column, from 0
        QObject* caja; // nullptr when the array has no box for it
    };
    // The boxes of the visible data columns, each the next of its kind's array.
    QList<Caja> cajas() const;
    int fijasC() const;
    int filasFijas() const;
    int datosVisibles() const { return datos_ - colInvisible_; }
    QString tipoDe(int dato) const { return columnas_.tipos.value(dato); }
    bool muestraCero(int dato) const;
    void ponerCaja(const Caja& c, int ultimaVisible);
    void moverCajas();
    void vaciarCaja(const Caja& c) const; // empty text, or unticked for a check box
    void pintarColumnaFija(int fila);
    void numerar(int fila);
    void beep() const;
    QVariant imagenDe(int columna, const QVariant& numero) const;
    bool rangoActivo() const { return !limiteSuperior_.isEmpty(); }
    static int comparar(const QVariant& a, const QString& b);
    double posicionDeLinea(int fila) const;
    void refrescarDesdeTambor();
    // End (ultimo) or Home over the record manager, kept inside the range when one is set.
    void irAlExtremoDelTambor(bool ultimo);
    // Config_Grid's steps: the description read from the texts, then applied to the grid.
    ColumnasGrid::Textos textos() const;
    void describirDesdeTambor();
    void ajustarRejilla(FlexGrid& g, bool captura);
    void ponerCabecera(FlexGrid& g, int fijas);
    int ponerColumnas(FlexGrid& g, int fijas, bool captura, const QList<Caja>& lista);
    void ponerCajasYCompaneros(FlexGrid& g, int fijas, const QList<Caja>& lista);
    void ponerTiposDeDatos(FlexGrid& g, int fijas);

    QPointer<FlexGrid> tabla_;
    QPointer<QObject> flechas_, boton_, labelCont_, forma_;
    QPointer<Tambor> vizov_, datosT_;
    QPointer<ClsIndices> claves_;
    QObjectList ctrlTexto_, ctrlNumero_, ctrlFecha_, ctrlCheck_;
    QVariant imagenFija_;
    int formato_ = 0, columnaFija_ = 0;
    QString titulos_, numCar_, alinear_, alinearCab_, tipoCampo_, decimales_, mostrarCero_;
    int numCol_ = 0, colInvisible_ = 0, numLineas_ = 0, cargadas_ = 0;
    int primerText_ = 0, primerNum_ = 0, primerFecha_ = 0, primerCheck_ = 0;
    int anchoFija_ = 300, alineaNumero_ = AlineaDerecha, alineaImagen_ = AlineaCentro;
    int maxLineas_ = 0;
    bool sinVincular_ = false, apariencia_ = true;
    int campoControl_ = 0;
    QString limiteInferior_, limiteSuperior_, camposTambor_, columnasConImagen_;
    int lineaMouseUp_ = 0;
    bool buscando_ = false;
    bool leyendo_ = false; // LeerTamborScroll running: the navigation's own moves do not reload
    double colorImpar_ = 0xC0FFC0, colorPar_ = 0xFFFFFF, tintaGrid_ = 0, fondoFija_ = 0x808000,
           tintaFija_ = 0xFFFFFF, fondoCabecera_ = 0xE0E0E0, tintaCabecera_ = 0,
           fondoCaptura_ = 0xFFC0C0, tintaCaptura_ = 0;

    // Built by Config_Grid.
    ColumnasGrid::Columnas columnas_;
    int datos_ = 0;          // data columns, hidden ones included
    int lineasVisibles_ = 0; // data lines shown
    double anchoCar_ = 0;
    int anchoScroll_ = 0;
    QMap<int, QVariantList> imagenesColumna_;
    QVariantList imagenesValor_;
    QStringList valoresImagen_;
};
