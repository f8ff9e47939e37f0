/*
 * Sits between CampoEditKora and the date and time kinds, and hands every editing hook to the mask
 * model that mascara() returns. Before each edit, paste or cut it copies ReadOnly into the model,
 * so the model's own tests see the current value. While the field is focused, the selection and
 * the shown string run over the model's editing form. Without focus, the selection runs over the
 * stored text and the field shows visualizacion(). CopyPaste and RellenarSiVacio are exchanged
 * right after the shared properties.
 */
#include "campomascarakora.h"

#include "errorqvr.h"
#include "teclasvirtuales.h"

using namespace TeclasVirtuales;

namespace {
// Built-in defaults differ from the plain ValoresConfiguracion only in the alignment; the
// constructor also passes true as leeSentido.
ValoresConfiguracion integradosMascara() {
    ValoresConfiguracion v;
    v.alineacion = 1; // centred
    return v;
}
} // namespace

CampoMascaraKora::CampoMascaraKora(const QString& seccion, QWidget* parent)
    : CampoEditKora(seccion, integradosMascara(), true, parent) {}

void CampoMascaraKora::reiniciarPropiedadesCampo() {
    copyPaste_ = true;
    rellenarSiVacio_ = true;
}

void CampoMascaraKora::intercambiarPropiedades(BolsaPropiedades& b) {
    using T = TablaPropiedades<CampoMascaraKora>;
    // After the shared properties, before the date's or the time's own.
    static const T t{{T::valor("CopyPaste", &CampoMascaraKora::copyPaste_, true),
                      T::valor("RellenarSiVacio", &CampoMascaraKora::rellenarSiVacio_, true)},
                     {}};
    CampoEditKora::intercambiarPropiedades(b);
    t.intercambiar(*this, b);
}

std::function<void(CampoMascaraKora&, BolsaPropiedades&)>
CampoMascaraKora::entradaCaracteres(const char* claveSeparador, const char* separadorPorDefecto) {
    // The key and its default are copied into QStrings, so the char pointers need not outlive this
    // call. The fill key is always "RellenoFecha", with "_" as its default. On load, both values
    // are read into locals first and then set on the model together by setCaracteres.
    return [clave = QString::fromUtf8(claveSeparador),
            porDefecto = QString::fromUtf8(separadorPorDefecto)](CampoMascaraKora& c,
                                                                 BolsaPropiedades& b) {
        QString relleno = c.Relleno();
        QString separador = QString(c.mascara().separador());
        b.intercambiar(QStringLiteral("RellenoFecha"), relleno, QStringLiteral("_"));
        b.intercambiar(clave, separador, porDefecto);
        if (b.cargando())
            c.mascara().setCaracteres(relleno, separador);
    };
}

// ---------------------------------------------------------------- properties

void CampoMascaraKora::setRelleno(const QString& v) {
    // A rejected fill character throws before update(), so nothing repaints.
    if (!mascara().setRelleno(v))
        throw ErrorQVR(NumError::ValorPropiedadNoValido);
    update();
}

void CampoMascaraKora::ponerSeparador(const QString& v) {
    if (!mascara().setSeparador(v))
        throw ErrorQVR(NumError::ValorPropiedadNoValido);
    update();
}

QString CampoMascaraKora::SelText() const {
    // The selection runs over the string being typed; without focus over the stored text in its
    // editing form, which has the same positions.
    const ModeloMascara& m = mascara();
    const QString base = EnEdicion() ? m.edicion() : m.textoPropiedad();
    // Example: base "12/05", SelInicio 3 and length 2 give "05".
    return base.mid(m.sel.SelInicio, m.sel.longitud());
}

bool CampoMascaraKora::EsVacio() const {
    // Unlike SelText, without focus this tests texto(), not textoPropiedad().
    return mascara().esVacia(EnEdicion() ? mascara().edicion() : mascara().texto());
}

bool CampoMascaraKora::EsValido() const {
    const QString& t = EnEdicion() ? mascara().edicion() : mascara().texto();
    // An empty mask is never valid, even when esValida() would accept it.
    return !mascara().esVacia(t) && esValida(t);
}

QString CampoMascaraKora::textoMostrado() const {
    return EnEdicion() ? mascara().edicion() : visualizacion();
}

int CampoMascaraKora::largoTexto() const {
    // The selection runs over the editing form, whose positions are those of the stored text.
    return static_cast<int>(EnEdicion() ? mascara().edicion().size()
                                        : mascara().textoPropiedad().size());
}

void CampoMascaraKora::escribirSelStart(int v) {
    const int largo = largoTexto();
    // Example: with largo 8, a v of 12 puts the caret at 8 and a v of -3 puts it at 0.
    mascara().sel.colapsar(std::clamp(v, 0, largo));
}

void CampoMascaraKora::escribirSelLength(int v) {
    const int largo = largoTexto();
    const int inicio = mascara().sel.SelInicio;
    // Example: inicio 2, v 10 and largo 8 select positions 2 to 8; a negative v leaves an empty
    // selection at inicio.
    mascara().sel.seleccionar(inicio, std::clamp(inicio + v, inicio, largo));
}

// ---------------------------------------------------------------- editing

bool CampoMascaraKora::editarCaracter(int codigo) {
    mascara().readOnly = ReadOnly();
    const bool cambio = mascara().editar(codigo);
    update(); // a separator key moves the caret without a change
    return cambio;
}

bool CampoMascaraKora::pegarTexto(const QString& texto) {
    mascara().readOnly = ReadOnly();
    const bool cambio = mascara().pegar(texto);
    update();
    return cambio;
}

bool CampoMascaraKora::borrarSeleccion() {
    mascara().readOnly = ReadOnly();
    return mascara().borrarSeleccion();
}

bool CampoMascaraKora::teclaCampo(int codigo, short shift) {
    const bool conShift = shift & BitShift;
    // Only Left and Right go to the model; every other key falls through to the base's
    // single-character moves.
    switch (codigo) {
    case VK_LEFT:
        mascara().izquierda(conShift);
        update();
        return true;
    case VK_RIGHT:
        mascara().derecha(conShift);
        update();
        return true;
    default:
        return CampoEditKora::teclaCampo(codigo, shift);
    }
}

bool CampoMascaraKora::campoLleno() const {
    // Full only while editing and with the caret at the end of the editing string; this is what
    // EOLTab checks.
    return EnEdicion() && mascara().sel.caret() == mascara().edicion().size();
}

void CampoMascaraKora::alRecibirFoco() {
    // With FocusSelect true, the model is asked to select on entry.
    mascara().entrar(FocusSelect());
}
