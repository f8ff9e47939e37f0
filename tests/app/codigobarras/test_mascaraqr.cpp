// A QR symbol given its mask by MejorMascaraQr is the one zint makes by trying all eight masks, and
// the matrix symbols drawn from their modules cover exactly what zint's vector output covers.

#include "labels/modelo/codigobarras.h"
#include "labels/modelo/mascaraqr.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Simbolo = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;

// A QR Code of texto (UTF-8) at level nivel, with mask mascara (-1: zint's own choice).
Simbolo qr(const std::string& texto, int nivel, int mascara) {
    Simbolo z(ZBarcode_Create(), ZBarcode_Delete);
    z->symbology = BARCODE_QRCODE;
    z->input_mode = UNICODE_MODE;
    z->option_1 = nivel;
    z->option_3 = mascara < 0 ? 0 : (mascara + 1) << 8;
    const bool ascii =
        std::all_of(texto.begin(), texto.end(), [](char c) { return (unsigned char)c < 128; });
    z->eci = ascii ? 0 : 26;
    EXPECT_LT(ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(texto.data()),
                              int(texto.size())),
              ZINT_ERROR)
        << texto;
    return z;
}

std::vector<unsigned char> modulos(const zint_symbol& z) {
    std::vector<unsigned char> m(size_t(z.rows) * z.width);
    for (int i = 0; i < z.rows; ++i)
        for (int j = 0; j < z.width; ++j)
            m[size_t(i) * z.width + j] = (z.encoded_data[i][j >> 3] >> (j & 7)) & 1;
    return m;
}

struct Texto {
    std::string texto;
    int nivel;
};

// Label contents (versions 3 and 4) and texts of every length up to version 40, at the four
// levels, numeric, alphanumeric, bytes and UTF-8 mixed.
std::vector<Texto> textos() {
    std::vector<Texto> t{{"A-00001", 2},
                         {"Juan P\xc3\xa9rez #1;ES-0000001-37", 2},
                         {"Criadero Los Jilgueros de Pe\xc3\xb1\xc3\xadscola #9;ES-0000009-33", 2},
                         {"982000123456789", 1},
                         {"HTTPS://EXAMPLE.ORG/CRIADOR/0042", 4},
                         {std::string(7000, '7'), 1}};
    std::mt19937 azar(31);
    for (int i = 0; i < 400; ++i) {
        const int largo = 1 + int(azar() % (i < 300 ? 150 : 1200));
        std::string s;
        for (int k = 0; k < largo; ++k) {
            const unsigned c = azar() % 100;
            if (c < 40)
                s += char('0' + azar() % 10);
            else if (c < 70)
                s += char('A' + azar() % 26);
            else if (c < 96)
                s += char(32 + azar() % 95);
            else
                s += "\xc3\xb1"; // ñ
        }
        t.push_back({s, 1 + int(azar() % 4)});
    }
    return t;
}

} // namespace

TEST(MascaraQr, EligeLaMismaMascaraQueZint) {
    std::vector<int> versiones(41, 0), mascaras(8, 0);
    for (const Texto& t : textos()) {
        const Simbolo suya = qr(t.texto, t.nivel, -1);
        for (int usada : {0, 3, 7}) {
            const Simbolo primera = qr(t.texto, t.nivel, usada);
            std::vector<unsigned char> nuestra = modulos(*primera);
            const int m = MejorMascaraQr(nuestra, primera->width, usada);
            ASSERT_GE(m, 0) << t.texto;
            ASSERT_EQ(nuestra, modulos(*suya))
                << "level " << t.nivel << ", " << t.texto.size() << " bytes, mask used " << usada;
            ++mascaras[m];
        }
        ++versiones[(suya->width - 17) / 4];
    }
    // The table reaches the largest version and every mask gets chosen.
    EXPECT_GT(versiones[1], 0);
    EXPECT_GT(versiones[40], 0);
    for (int m = 0; m < 8; ++m)
        EXPECT_GT(mascaras[m], 0) << "mask " << m;
}

TEST(MascaraQr, RejillaQueNoEsDeEsaMascaraNiDeQr) {
    const Simbolo z = qr("Criador 1234", 2, 3);
    const std::vector<unsigned char> m = modulos(*z);
    // Its format information is mask 3's, not mask 0's or 5's, at any level: left as it was.
    for (int otra : {0, 5}) {
        std::vector<unsigned char> copia = m;
        EXPECT_EQ(MejorMascaraQr(copia, z->width, otra), -1);
        EXPECT_EQ(copia, m);
    }
    // Not a QR size, a grid of another size, a mask out of range, nothing.
    std::vector<unsigned char> cuadrado(24 * 24), copia = m, vacia;
    EXPECT_EQ(MejorMascaraQr(cuadrado, 24, 3), -1);
    EXPECT_EQ(MejorMascaraQr(copia, z->width + 4, 3), -1);
    EXPECT_EQ(MejorMascaraQr(copia, z->width, 8), -1);
    EXPECT_EQ(MejorMascaraQr(vacia, 21, 0), -1);
    EXPECT_EQ(copia, m);
    EXPECT_GE(MejorMascaraQr(copia, z->width, 3), 0);
}

// QR Code, Data Matrix and Aztec drawn by CodigoBarras (from the modules) and zint's vector output
// of the same symbol, quiet zones included, at a whole number of pixels per module: the same
// pixels.
TEST(MascaraQr, MatricesDibujadasComoLaSalidaVectorialDeZint) {
    struct Caso {
        int formato, simbologia, opcion1, opcion3, blanco;
        std::string texto;
    };
    const std::vector<Caso> casos{
        {22, BARCODE_QRCODE, 2, 0, 0, "Ana;0042"},
        {22, BARCODE_QRCODE, 2, 0, 0, "Criadero El Jilguero #10;ES-0000010-70"},
        {22, BARCODE_QRCODE, 2, 0, 0, std::string(300, 'Q')},
        {23, BARCODE_DATAMATRIX, -1, DM_SQUARE, 0, "982000123456789"},
        {23, BARCODE_DATAMATRIX, -1, DM_SQUARE, 0, "Criador 1234;Sevilla"},
        {25, BARCODE_AZTEC, 2, 0, 1, "ANILLA 7"},
        {25, BARCODE_AZTEC, 2, 0, 1, std::string(120, 'z')},
    };
    constexpr int Px = 4; // pixels per module
    for (const Caso& c : casos) {
        Simbolo z(ZBarcode_Create(), ZBarcode_Delete);
        z->symbology = c.simbologia;
        z->input_mode = UNICODE_MODE;
        z->option_1 = c.opcion1;
        z->option_3 = c.opcion3;
        z->whitespace_width = z->whitespace_height = c.blanco;
        z->output_options |= BARCODE_QUIET_ZONES;
        z->show_hrt = 0;
        ASSERT_LT(ZBarcode_Encode_and_Buffer_Vector(
                      z.get(), reinterpret_cast<const unsigned char*>(c.texto.data()),
                      int(c.texto.size()), 0),
                  ZINT_ERROR);
        ASSERT_NE(z->vector, nullptr);
        // zint's vector output has two units per module (at scale 1).
        const qreal unidades = 2 * z->scale;
        QImage suya(qRound(z->vector->width / unidades * Px),
                    qRound(z->vector->height / unidades * Px), QImage::Format_RGB32);
        const qreal escala = suya.width() / qreal(z->vector->width);
        suya.fill(Qt::white);
        {
            QPainter p(&suya);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.scale(escala, escala);
            for (const zint_vector_rect* b = z->vector->rectangles; b; b = b->next)
                p.drawRect(QRectF(b->x, b->y, b->width, b->height));
        }
        QImage nuestra(suya.size(), QImage::Format_RGB32);
        nuestra.fill(Qt::white);
        {
            CodigoBarras b;
            b.setStyle(c.formato);
            b.setCaption(QString::fromStdString(c.texto));
            QPainter p(&nuestra);
            b.dibujar(p, QRectF(0, 0, nuestra.width(), nuestra.height()));
        }
        int distintos = 0;
        for (int y = 0; y < suya.height(); ++y)
            for (int x = 0; x < suya.width(); ++x)
                distintos += nuestra.pixel(x, y) != suya.pixel(x, y);
        EXPECT_EQ(distintos, 0) << "format " << c.formato << ", " << c.texto << ", " << suya.width()
                                << " x " << suya.height() << " pixels";
    }
}
