#include "numkora.h"

#include "errorqvr.h"
#include "teclasvirtuales.h"

using namespace TeclasVirtuales;

namespace {
ValoresConfiguracion integradosNumero() {
    ValoresConfiguracion v;
    v.alineacion = 2; // numbers stand at the right
    return v;
}
} // namespace

NumKora::NumKora(QWidget* parent)
    : CampoEditKora(ConfiguracionKora::SeccionNumero, integradosNumero(), true, parent) {
    reiniciar();
}

void NumKora::reiniciarPropiedadesCampo() {
    copyPaste_ = true;
    modelo_.setNumDecimales(0);
    modelo_.setNumEnteros(5);
    modelo_.setSeparadores(QStringLiteral(","), QStringLiteral("."));
    modelo_.verCero = true;
    modelo_.setDigitos(QStringLiteral("0"));
    teclaDecimal_ = false;
}

void NumKora::intercambiarPropiedades(BolsaPropiedades& b) {
    CampoEditKora::intercambiarPropiedades(b);
    b.intercambiar(QStringLiteral("CopyPaste"), copyPaste_, true);
    int decimales = modelo_.numDecimales();
    int enteros = modelo_.numEnteros();
    QString sepDecimal = SepDecimal();
    QString sepMiles = SepMiles();
    bool verCero = modelo_.verCero;
    QString texto = Text();
    b.intercambiar(QStringLiteral("NumDecimales"), decimales, 0);
    b.intercambiar(QStringLiteral("NumEnteros"), enteros, 5);
    b.intercambiar(QStringLiteral("SeparadorDecimal"), sepDecimal, QStringLiteral(","));
    b.intercambiar(QStringLiteral("SeparadorMiles"), sepMiles, QStringLiteral("."));
    b.intercambiar(QStringLiteral("VerCero"), verCero, true);
    b.intercambiar(QStringLiteral("Text"), texto, QStringLiteral("0"));
    if (b.cargando()) {
        modelo_.setNumDecimales(decimales);
        modelo_.setNumEnteros(enteros);
        // Stored separators that could be confused leave the built-in ones.
        if (!modelo_.setSeparadores(sepDecimal, sepMiles))
            modelo_.setSeparadores(QStringLiteral(","), QStringLiteral("."));
        modelo_.verCero = verCero;
        // The stored text is the display string: it goes in as a Text write.
        modelo_.setDigitos(QString());
        if (!modelo_.setTexto(texto))
            modelo_.setDigitos(QStringLiteral("0"));
        teclaDecimal_ = false;
    } else {
        // Written for the old readers only: the digit string is the one source of the value.
        double valor = modelo_.valor();
        b.intercambiar(QStringLiteral("Value"), valor, 0.0);
    }
}

// ---------------------------------------------------------------- properties

void NumKora::setNumDecimales(int v) {
    modelo_.setNumDecimales(v);
    update();
}

void NumKora::setNumEnteros(int v) {
    modelo_.setNumEnteros(v);
    update();
}

void NumKora::setSepDecimal(const QString& v) {
    if (!modelo_.setSepDecimal(v))
        throw ErrorQVR(NumError::ValorPropiedadNoValido);
    update();
}

void NumKora::setSepMiles(const QString& v) {
    if (!modelo_.setSepMiles(v))
        throw ErrorQVR(NumError::ValorPropiedadNoValido);
    update();
}

void NumKora::setVerCero(bool v) {
    modelo_.verCero = v;
    update();
}

void NumKora::setText(const QString& v) {
    if (modelo_.setTexto(v))
        update();
}

void NumKora::setValue(double v) {
    if (modelo_.setValor(v))
        update();
}

QString NumKora::textoMostrado() const {
    return EnEdicion() ? modelo_.digitos() : modelo_.visualizacion();
}

// ---------------------------------------------------------------- editing

bool NumKora::editarCaracter(int codigo) {
    modelo_.readOnly = ReadOnly();
    modelo_.sel.limitar(static_cast<int>(modelo_.digitos().size()));
    if (teclaDecimal_ && codigo != ModeloNumero::Suprimir) {
        // The keypad's decimal key always types the field's decimal separator.
        teclaDecimal_ = false;
        codigo = modelo_.sepDecimal().unicode();
    }
    return modelo_.editar(codigo);
}

bool NumKora::pegarTexto(const QString& texto) {
    modelo_.readOnly = ReadOnly();
    return modelo_.pegar(texto);
}

bool NumKora::borrarSeleccion() {
    modelo_.readOnly = ReadOnly();
    return modelo_.borrarSeleccion();
}

bool NumKora::teclaCampo(int codigo, short shift) {
    teclaDecimal_ = codigo == VK_DECIMAL;
    if (teclaDecimal_)
        return false; // its character follows
    return CampoEditKora::teclaCampo(codigo, shift);
}

void NumKora::alRecibirFoco() {
    modelo_.prepararEdicion(FocusSelect());
}
