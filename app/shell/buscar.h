#pragma once

#include "datos/busqueda.h"
#include "shell/gancho.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class BotonKora;
class ClaseGrid;
class FlexGrid;
class FrameKora;
class OptionKORA;
class QTimer;
class TextKora;

// The generic search list: the rows of TablaBusqueda whose chosen field begins with the typed
// text, refreshed as the user types; Enter, a double click or "Selecciona Registro" returns the
// first column of the current line in ResultadoBusqueda.
class Buscar : public QDialog {
    Q_OBJECT
public:
    explicit Buscar(QWidget* padre = nullptr);
    ~Buscar() override;

    // Sets TablaBusqueda, shows the form modally and returns ResultadoBusqueda ("" when nothing
    // was chosen). Tests may replace what it does with a scripted answer.
    static QString mostrar(QWidget* padre, const QString& tabla);
    static Gancho<QString(const QString& tabla)> sustituto;

    QList<OptionKORA*> Opt;
    FrameKora* Marco = nullptr;
    TextKora* txtTexto = nullptr;
    FlexGrid* VSFlexGrid1 = nullptr;
    QList<BotonKora*> OpcBusca;

    // Lines loaded so far into the grid (the rest of a long list follows in the background).
    int lineasCargadas() const { return cargadas_; }
    bool cargaTerminada() const;
    void Opt_Click(int indice);
    void CargarGrid();
    void elegir();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    void configurarGrid();
    void cargarTanda(int cuantas);
    void cargarFondo();
    bool faltaCargar() const;
    void programarCarga();
    void irAlFinal();
    int ultimaVisible() const;
    void seguirCargando();
    void teclaTexto(short& codigo);
    void teclaGrid(int* codigo);
    void moverA(int fila);

    ConfigBusqueda config_;
    QString campo_;
    std::unique_ptr<ClaseGrid> gestor_;
    std::unique_ptr<ConsultaBusqueda> consulta_;
    QTimer* carga_ = nullptr;
    int cargadas_ = 0;
    bool centrado_ = false;
    bool alFinal_ = false; // the current line follows the end of the list as it loads
    int lineaFinal_ = 0;
};
