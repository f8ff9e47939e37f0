#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Conexion;
class Lista;

// The program-wide state: one instance, alive for the whole run.
struct EstadoPrograma {
    QString RutaPrograma;
    QString BaseDatos;
    QString ComandoLector;
    // One row per printer: device name, and the part after its last separator.
    QList<QStringList> TablaImpresoras;
    std::unique_ptr<::Conexion> Conexion;
    bool PrimeraActivacion = false;
    QString ResultadoBusqueda;
    QString TablaBusqueda;
    // "SI" when the last file or printer dialog was cancelled.
    QString DialogoCancelado;

    // The lists the sheets search, opened afresh at every activation of the main window.
    std::unique_ptr<Lista> ListaCriadores;
    std::unique_ptr<Lista> ListaAves;

    EstadoPrograma();
    ~EstadoPrograma();
    void cerrarBaseDatos();
};

EstadoPrograma& Global();

// The settings file of the program folder.
QString ArchivoIni();
