/*
 * Connects the NumKora widget to its ModeloNumero. Property setters forward to the model and
 * repaint, the edit hooks inherited from CampoEditKora copy ReadOnly into the model before each
 * change, and the property table saves and loads the model's settings. The keypad decimal key
 * takes two calls: teclaCampo raises teclaDecimal_ and declines the key, and editarCaracter swaps
 * the character that follows for the field's separator.
 */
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

// The separators are reset as a pair, so that "," and "." can come back even when the current pair
// is ".", "," (setting "," alone would clash with the thousands ",").
void NumKora::reiniciarPropiedadesCampo() {
    copyPaste_ = true;
    modelo_.setNumDecimales(0);
    modelo_.setNumEnteros(5);
    modelo_.setSeparadores(QStringLiteral(","), QStringLiteral("."));
    modelo_.verCero = true;
    modelo_.setDigitos(QStringLiteral("0"));
    teclaDecimal_ = false;
}

const TablaPropiedades<NumKora>& NumKora::tabla() {
    using T = TablaPropiedades<NumKora>;
    using C = NumKora;
    // After the shared properties; what lives in the model goes in as the setters would.
    static const T t{
        {T::valor("CopyPaste", &C::copyPaste_, true), T::propia([](C& c, BolsaPropiedades& b) {
             // Saving writes the model's value; loading reads into the local and goes through
             // setNumDecimales, so a stored 12 becomes 10.
             int decimales = c.modelo_.numDecimales();
             b.intercambiar(QStringLiteral("NumDecimales"), decimales, 0);
             if (b.cargando())
                 c.modelo_.setNumDecimales(decimales);
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             int enteros = c.modelo_.numEnteros();
             b.intercambiar(QStringLiteral("NumEnteros"), enteros, 5);
             if (b.cargando())
                 c.modelo_.setNumEnteros(enteros);
         }),
         // The two separators go in together.
         T::propia([](C& c, BolsaPropiedades& b) {
             // Both are read before either exchange and applied together: with the current pair
             // ",", "." and a stored pair ".", ",", writing the decimal "." alone would be
             // refused.
             QString sepDecimal = c.SepDecimal();
             QString sepMiles = c.SepMiles();
             b.intercambiar(QStringLiteral("SeparadorDecimal"), sepDecimal, QStringLiteral(","));
             b.intercambiar(QStringLiteral("SeparadorMiles"), sepMiles, QStringLiteral("."));
             // Stored separators that could be confused leave the built-in ones.
             if (b.cargando() && !c.modelo_.setSeparadores(sepDecimal, sepMiles))
                 c.modelo_.setSeparadores(QStringLiteral(","), QStringLiteral("."));
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             // Any bool is a valid setting, so this one is exchanged straight into the model's
             // field.
             b.intercambiar(QStringLiteral("VerCero"), c.modelo_.verCero, true);
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             QString texto = c.Text();
             b.intercambiar(QStringLiteral("Text"), texto, QStringLiteral("0"));
             if (b.cargando()) {
                 // The stored text is the display string: it goes in as a Text write.
                 c.modelo_.setDigitos(QString());
                 // A stored text that is not a number changes nothing in setTexto, and the field
                 // then takes "0" rather than keeping the emptied string.
                 if (!c.modelo_.setTexto(texto))
                     c.modelo_.setDigitos(QStringLiteral("0"));
                 c.teclaDecimal_ = false;
             } else {
                 // Written for the old readers only: the digit string is the one source of the
                 // value.
                 double valor = c.modelo_.valor();
                 // Value is only written, never read on loading; Text alone decides the loaded
                 // number.
                 b.intercambiar(QStringLiteral("Value"), valor, 0.0);
             }
         })},
        {}};
    return t;
}

void NumKora::intercambiarPropiedades(BolsaPropiedades& b) {
    // The base class's properties go first and the table follows, in the same order on saving and
    // loading.
    CampoEditKora::intercambiarPropiedades(b);
    tabla().intercambiar(*this, b);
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
    // A refused separator throws ValorPropiedadNoValido and leaves the model and the display as
    // they were.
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
    // The repaint happens only when the model took the text, but anunciarTexto runs either way.
    if (modelo_.setTexto(v))
        update();
    anunciarTexto();
}

void NumKora::setValue(double v) {
    // The value goes through six decimals and then the Text rules, so 3.14159265 with NumDecimales
    // 2 becomes "3.14": cut, not rounded.
    if (modelo_.setValor(v))
        update();
    anunciarTexto();
}

QString NumKora::textoMostrado() const {
    // While editing the raw digit string shows, e.g. "-1234,5"; otherwise the grouped form, e.g.
    // "-1.234,50" with two decimals.
    return EnEdicion() ? modelo_.digitos() : modelo_.visualizacion();
}

// ---------------------------------------------------------------- editing

bool NumKora::editarCaracter(int codigo) {
    modelo_.readOnly = ReadOnly();
    // The selection is clamped to the digit string's length, so the model never works past its
    // end.
    modelo_.sel.limitar(static_cast<int>(modelo_.digitos().size()));
    // Suprimir passes unchanged and leaves the flag raised, so the next typed character still
    // becomes the separator.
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
    // The flag is raised for VK_DECIMAL and dropped on any other key, so a flag whose character
    // never arrived does not outlive the next key.
    teclaDecimal_ = codigo == VK_DECIMAL;
    if (teclaDecimal_)
        return false; // its character follows
    return CampoEditKora::teclaCampo(codigo, shift);
}

void NumKora::alRecibirFoco() {
    // FocusSelect decides whether the whole digit string starts selected.
    modelo_.prepararEdicion(FocusSelect());
}
