#include "clasevencimientos.h"

#include "errorqvr.h"
#include "module/exportaciones.h"
#include "module/registroclases.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

KCC_REGISTRAR_CLASE("KoraCClasesDLL.ClaseVencimientos", ClaseVencimientos,
                    "{6B0E2C1A-4F7D-4E8B-9A51-3C2D7E90F102}")

namespace {

constexpr double kPesetasPorEuro = 166.386;
constexpr qint64 kDiezMil = 10000;

// The 16-bit whole numbers of the interface.
int entero16(double v) {
    if (!(v >= -32768.5 && v < 32767.5))
        throw ErrorQVR(NumError::Desbordamiento);
    return int(std::nearbyint(v));
}

// A currency value: four decimals, halves to even, in ten-thousandths.
qint64 moneda(double v) {
    const double u = std::nearbyint(v * double(kDiezMil));
    if (!(std::fabs(u) < 9.2e18))
        throw ErrorQVR(NumError::Desbordamiento);
    return qint64(u);
}

// The leading number of a text, as the classic Val reads it: blanks anywhere are skipped, the
// decimal mark is always ".", reading stops at the first character that does not fit; 0 when
// there is no number.
double valNumerico(const QString& texto) {
    std::string a;
    bool digitos = false, punto = false, exponente = false;
    for (QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            continue;
        const char8_t ch = c.unicode() < 128 ? char8_t(c.unicode()) : 0;
        if (ch >= '0' && ch <= '9') {
            a += char(ch);
            if (!exponente)
                digitos = true;
        } else if ((ch == '-' || ch == '+') && (a.empty() || (exponente && (a.back() == 'e')))) {
            a += char(ch);
        } else if (ch == '.' && !punto && !exponente) {
            a += '.';
            punto = true;
        } else if ((ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D') && digitos && !exponente) {
            a += 'e';
            exponente = true;
        } else {
            break;
        }
    }
    // Drop an unfinished exponent or sign at the end.
    while (!a.empty() && (a.back() == 'e' || a.back() == '+' || a.back() == '-'))
        a.pop_back();
    if (!digitos || a.empty())
        return 0;
    const char* inicio = a.data();
    if (*inicio == '+')
        ++inicio;
    double v = 0;
    const auto r = std::from_chars(inicio, a.data() + a.size(), v);
    if (r.ec != std::errc())
        throw ErrorQVR(NumError::Desbordamiento);
    return v;
}

// A variant as text, numbers with the regional decimal separator.
QString comoTexto(const QVariant& v) {
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        char buf[64];
        const auto r =
            std::to_chars(buf, buf + sizeof buf, v.toDouble(), std::chars_format::general, 15);
        QString s = QString::fromLatin1(buf, int(r.ptr - buf));
        const bool punto = QLocale().decimalPoint() == QStringLiteral(".");
        if (!punto)
            s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    return v.toString();
}

QString escribirFecha(const QDate& d) {
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        throw ErrorQVR(NumError::LlamadaNoValida);
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

} // namespace

ClaseVencimientos::ClaseVencimientos(QObject* parent) : QObject(parent) {
    ServidorKCC::sumarObjeto();
}

ClaseVencimientos::~ClaseVencimientos() {
    ServidorKCC::restarObjeto(this);
}

ClaseVencimientos& ClaseVencimientos::instanciaGlobal() {
    static ClaseVencimientos global;
    static const bool descontada = (ServidorKCC::descontarImplicita(&global), true);
    Q_UNUSED(descontada);
    return global;
}

void ClaseVencimientos::setImporteFactura(double v) {
    importe_ = v;
}

void ClaseVencimientos::setFechaFra(const QString& v) {
    fechaFra_ = v;
}

void ClaseVencimientos::setVencimiento(int v) {
    vencimientos_.append(entero16(v));
}

void ClaseVencimientos::setDiaFijo(const QVariant& v) {
    diasFijos_.append(entero16(valNumerico(comoTexto(v))));
    ultimoDiaFijo_ = v;
}

void ClaseVencimientos::setTipoVencimiento(const QString& v) {
    tipoVencimiento_ = v;
}

void ClaseVencimientos::setDecimalesRedondeo(int v) {
    decimales_ = entero16(v);
}

QDate ClaseVencimientos::leerFecha(const QString& texto) {
    static const QRegularExpression dma(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,4})\\s*$"));
    static const QRegularExpression amd(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    QRegularExpressionMatch m = amd.match(texto);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = dma.match(texto);
    if (!m.hasMatch())
        return {};
    int anio = m.captured(3).toInt();
    if (m.captured(3).size() <= 2)
        anio += anio < 30 ? 2000 : 1900;
    return QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
}

void ClaseVencimientos::CalculaVencimiento() {
    tipoVto_.clear();
    const double factor = std::pow(10.0, decimales_);
    fechas_.clear();
    importes_.clear();
    if (vencimientos_.isEmpty())
        return;
    std::sort(diasFijos_.begin(), diasFijos_.end());

    int n = 0;
    while (n < vencimientos_.size() && vencimientos_[n] != 0)
        ++n;
    if (n == 0) {
        // A first offset of 0: one payment of the whole amount, with no due date. The inputs
        // stay, so the client clears them before the next invoice.
        numVtos_ = 1;
        tipoVto_ = QStringLiteral("R");
        importes_.append(moneda(importe_));
        fechas_.append(QString());
        return;
    }
    numVtos_ = n;
    tipoVto_ = QStringLiteral("G");

    // Equal shares cut down to the rounding decimals; what is left goes on the first one.
    const double x = double(moneda(importe_ / n * factor)) / double(kDiezMil);
    const qint64 parte = moneda(std::floor(x) / factor);
    const qint64 resto = moneda(importe_) - n * parte;
    for (int k = 0; k < n; ++k)
        importes_.append(k == 0 ? parte + resto : parte);

    const QString tipo = tipoVencimiento_.toUpper();
    QDate factura;
    if (tipo == QStringLiteral("D") || tipo == QStringLiteral("M")) {
        factura = leerFecha(fechaFra_);
        if (!factura.isValid())
            throw ErrorQVR(NumError::TiposNoCoinciden);
    }
    for (int k = 0; k < n; ++k) {
        const int o = vencimientos_[k];
        QDate fecha;
        if (tipo == QStringLiteral("D")) {
            fecha = factura.addDays(o);
        } else if (tipo == QStringLiteral("M")) {
            const int meses = o >= 30 ? o / 30 : 0;
            const int dias = o % 30;
            fecha = factura;
            if (meses > 0)
                fecha = factura.addMonths(meses);
            if (dias > 0)
                fecha = fecha.addDays(dias);
        } else {
            // No date was set, so there is no day to read.
            throw ErrorQVR(NumError::TiposNoCoinciden);
        }
        escribirFecha(fecha); // out of the calendar's range is an error of the call
        const int dia = fecha.day();

        // The payment day: the smallest positive fixed day at or after the due day, else the
        // smallest positive one (the next month's).
        int pago = 0;
        for (int f : diasFijos_) {
            if (f > 0 && f >= dia && !(pago >= dia))
                pago = f;
            else if (f > 0 && pago == 0)
                pago = f;
        }
        if (pago > 0) {
            if (dia > pago)
                fecha = fecha.addMonths(1);
            // The real calendar: the year-divisible-by-4 shortcut would write 29/02/2100.
            const int diasMes = fecha.daysInMonth();
            fecha = QDate(fecha.year(), fecha.month(), std::min(pago, diasMes));
        }
        fechas_.append(escribirFecha(fecha));
    }
    vencimientos_.clear();
    diasFijos_.clear();
    fechaFra_.clear();
}

void ClaseVencimientos::Clear() {
    vencimientos_.clear();
    diasFijos_.clear();
    fechaFra_.clear();
    importe_ = 0;
    numVtos_ = 0;
    fechas_.clear();
    importes_.clear();
}

int ClaseVencimientos::NumVtos() const {
    return numVtos_;
}

QString ClaseVencimientos::TipoVto() const {
    return tipoVto_;
}

void ClaseVencimientos::comprobarIndice(int Index) const {
    if (Index <= 0)
        throw ErrorQVR(9);
}

QString ClaseVencimientos::FechaVto(int Index) const {
    comprobarIndice(Index);
    return Index > fechas_.size() ? QString() : fechas_[Index - 1];
}

double ClaseVencimientos::ImpoVto(int Index) const {
    comprobarIndice(Index);
    return Index > importes_.size() ? 0.0 : double(importes_[Index - 1]) / double(kDiezMil);
}

double ClaseVencimientos::EurosVto(int Index) const {
    comprobarIndice(Index);
    if (Index > importes_.size())
        return 0.0;
    const double euros = double(importes_[Index - 1]) / double(kDiezMil) / kPesetasPorEuro;
    return std::round(euros * 100.0) / 100.0;
}
