#include "timekora.h"

#include "teclasvirtuales.h"
#include "errorqvr.h"

using namespace TeclasVirtuales;

namespace {
ValoresConfiguracion integradosHora() {
    ValoresConfiguracion v;
    v.alineacion = 1; // centred
    return v;
}
} // namespace

TimeKora::TimeKora(QWidget* parent)
    : CampoEditKora(ConfiguracionKora::SeccionHora, integradosHora(), true, parent) {
    reiniciar();
}

void TimeKora::reiniciarPropiedadesCampo() {
    copyPaste_ = true;
    rellenarSiVacio_ = true;
    modelo_ = ModeloHora{};
}

void TimeKora::intercambiarPropiedades(BolsaPropiedades& b) {
    CampoEditKora::intercambiarPropiedades(b);
    b.intercambiar(QStringLiteral("CopyPaste"), copyPaste_, true);
    b.intercambiar(QStringLiteral("RellenarSiVacio"), rellenarSiVacio_, true);
    int formato = modelo_.formato();
    QString relleno = Relleno();
    QString separador = SepHora();
    QString texto = modelo_.texto();
    b.intercambiar(QStringLiteral("FormatoHora"), formato, int(ModeloHora::HH_MM_SS));
    b.intercambiar(QStringLiteral("RellenoFecha"), relleno, QStringLiteral("_"));
    b.intercambiar(QStringLiteral("SeparadorHora"), separador, QStringLiteral(":"));
    b.intercambiar(QStringLiteral("Text"), texto, QStringLiteral("__:__:__"));
    if (b.cargando()) {
        modelo_ = ModeloHora{};
        modelo_.setFormato(formato);
        modelo_.setCaracteres(relleno, separador); // confusable ones leave "_" and ":"
        modelo_.setTextoCargado(texto);
        modelo_.trasCargar();
    }
}

// ---------------------------------------------------------------- properties

void TimeKora::setRelleno(const QString& v) {
    if (!modelo_.setRelleno(v))
        throw ErrorQVR(NumError::ValorPropiedadNoValido);
    update();
}

void TimeKora::setSepHora(const QString& v) {
    if (!modelo_.setSeparador(v))
        throw ErrorQVR(NumError::ValorPropiedadNoValido);
    update();
}

void TimeKora::setText(const QString& v) {
    if (modelo_.setTexto(v))
        update();
}

void TimeKora::setFormatoHora(int v) {
    if (modelo_.setFormato(v))
        update();
}

QString TimeKora::SelText() const {
    const QString base = EnEdicion() ? modelo_.edicion() : modelo_.textoPropiedad();
    return base.mid(modelo_.sel.SelInicio, modelo_.sel.longitud());
}

bool TimeKora::EsVacio() const {
    return modelo_.esVacia(EnEdicion() ? modelo_.edicion() : modelo_.texto());
}

bool TimeKora::EsValido() const {
    const QString& t = EnEdicion() ? modelo_.edicion() : modelo_.texto();
    return !modelo_.esVacia(t) && modelo_.esHoraValida(t);
}

QString TimeKora::textoMostrado() const {
    return EnEdicion() ? modelo_.edicion() : modelo_.visualizacion();
}

int TimeKora::largoTexto() const {
    // The selection runs over the editing form, whose positions are those of the stored text.
    return static_cast<int>(EnEdicion() ? modelo_.edicion().size()
                                        : modelo_.textoPropiedad().size());
}

void TimeKora::escribirSelStart(int v) {
    const int largo = largoTexto();
    modelo_.sel.colapsar(std::clamp(v, 0, largo));
}

void TimeKora::escribirSelLength(int v) {
    const int largo = largoTexto();
    const int inicio = modelo_.sel.SelInicio;
    modelo_.sel.seleccionar(inicio, std::clamp(inicio + v, inicio, largo));
}

// ---------------------------------------------------------------- editing

bool TimeKora::editarCaracter(int codigo) {
    modelo_.readOnly = ReadOnly();
    const bool cambio = modelo_.editar(codigo);
    update();
    return cambio;
}

bool TimeKora::pegarTexto(const QString& texto) {
    modelo_.readOnly = ReadOnly();
    const bool cambio = modelo_.pegar(texto);
    update();
    return cambio;
}

bool TimeKora::borrarSeleccion() {
    modelo_.readOnly = ReadOnly();
    return modelo_.borrarSeleccion();
}

bool TimeKora::teclaCampo(int codigo, short shift) {
    const bool conShift = shift & BitShift;
    switch (codigo) {
    case VK_LEFT:
        modelo_.izquierda(conShift);
        update();
        return true;
    case VK_RIGHT:
        modelo_.derecha(conShift);
        update();
        return true;
    default:
        return CampoEditKora::teclaCampo(codigo, shift);
    }
}

bool TimeKora::campoLleno() const {
    return EnEdicion() && modelo_.sel.caret() == modelo_.edicion().size();
}

// ---------------------------------------------------------------- focus

void TimeKora::alRecibirFoco() {
    modelo_.entrar(FocusSelect());
}

void TimeKora::alPerderFoco() {
    if (!ReadOnly())
        modelo_.salir(rellenarSiVacio_, QTime::currentTime());
}
