#pragma once

#include "exportaplataforma.h"

#include <QFileDevice>
#include <QString>
#include <exception>
#include <string>

// The one error type the layers raise. It carries the system's own error numbers (53 file not
// found, 70 permission denied, 3051 cannot open the database ...) so that the reports show what
// users and the help texts know.
class PLATAFORMA_EXPORT ErrorQVR : public std::exception {
public:
    ErrorQVR(int numero, QString descripcion);
    explicit ErrorQVR(int numero); // with the standard description of the number

    int numero;
    QString descripcion;

    const char* what() const noexcept override { return texto_.c_str(); }

    // The standard Spanish description of a number ("" when the table has none).
    static QString descripcionDe(int numero);

    // The one table that maps real failures onto the system's numbers.
    static ErrorQVR desdeArchivo(QFileDevice::FileError error, const QString& ruta = {});
    static ErrorQVR desdeErrno(int errnoValor, const QString& ruta = {});

private:
    std::string texto_;
};

// The numbers the program and the libraries raise by name.
namespace NumError {
constexpr int LlamadaNoValida = 5;
constexpr int Desbordamiento = 6;
constexpr int SinMemoria = 7;
constexpr int TiposNoCoinciden = 13;
constexpr int ArchivoNoEncontrado = 53;
constexpr int ArchivoYaAbierto = 55;
constexpr int PermisoDenegado = 70;
constexpr int RutaNoEncontrada = 76;
constexpr int VariableObjetoNoEstablecida = 91;
constexpr int UsoNoValidoDeNull = 94;
constexpr int ValorPropiedadNoValido = 380;
constexpr int NoSoportadoEnDiseno = 387;
constexpr int NoEsImagen = 481;
constexpr int BaseNoEncontrada = 3024;
constexpr int RutaNoValida = 3044;
constexpr int NoSePuedeAbrir = 3051;
constexpr int ParametrosInsuficientes = 3061;
constexpr int BaseBloqueada = 3261;
constexpr int FormatoNoReconocido = 3343;
constexpr int BaseEnUso = 3356;
constexpr int ConexionPerdida = 3151; // the database server was lost
constexpr int ConversionTipos = 3421;
constexpr int ErrorSistema = 50003;
constexpr int Cancelado = 32755; // the user chose "Cancelar"
} // namespace NumError
