// Writes the AFM metric files the PDF writer reads, one per standard font, named after the base
// font name (Helvetica.afm, Times-Bold.afm ...). The widths come from the metric-compatible URW
// fonts that Debian ships (fonts-urw-base35). Those files number their characters in Adobe
// StandardEncoding, but the writer looks a width up by the byte it writes, which is a
// Windows-1252 (WinAnsiEncoding) code; so every metric line is re-numbered by its glyph name.
// Glyphs without a WinAnsi code are kept at the end with code -1 (the writer stops reading
// there). Fonts with their own symbol encoding (Symbol, ZapfDingbats) keep their codes, since
// their glyph names have no WinAnsi code at all. The copyright and notice lines are kept.
//
// Use: generador_afm <folder of the URW .afm files> <output folder>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Fuente {
    const char* base;   // base font name of the standard font
    const char* origen; // URW file with the same metrics
};

constexpr std::array<Fuente, 14> kFuentes{{
    {"Helvetica", "NimbusSans-Regular"},
    {"Helvetica-Bold", "NimbusSans-Bold"},
    {"Helvetica-Oblique", "NimbusSans-Italic"},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    {"Times-Roman", "NimbusRoman-Regular"},
    {"Times-Bold", "NimbusRoman-Bold"},
    {"Times-Italic", "NimbusRoman-Italic"},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
    {"Courier", "NimbusMonoPS-Regular"},
    {"Courier-Bold", "NimbusMonoPS-Bold"},
    {"Courier-Oblique", "NimbusMonoPS-Italic"},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
    {"Symbol", "StandardSymbolsPS"},
    {"ZapfDingbats", "D050000L"},
}};

// Glyph names of WinAnsiEncoding, codes 32 to 255 (empty where the code has no glyph).
const char* const kWinAnsi[224] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero",
    "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon",
    "less", "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
    "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft",
    "backslash", "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e", "f",
    "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y",
    "z", "braceleft", "bar", "braceright", "asciitilde", "",
    // 128
    "Euro", "", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", "", "Zcaron", "", "", "quoteleft",
    "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash", "tilde",
    "trademark", "scaron", "guilsinglright", "oe", "", "zcaron", "Ydieresis",
    // 160
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered",
    "macron", "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph",
    "periodcentered", "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter",
    "onehalf", "threequarters", "questiondown",
    // 192
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla", "Egrave",
    "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth",
    "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash",
    "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    // 224
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla", "egrave",
    "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis", "eth",
    "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide", "oslash",
    "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};

bool empieza(const std::string& s, const std::string& p) {
    return s.rfind(p, 0) == 0;
}

// The glyph name of a metric line ("C 32 ; WX 278 ; N space ; B ..."), empty when it has none.
std::string nombreGlifo(const std::string& linea) {
    const auto n = linea.find("; N ");
    if (n == std::string::npos)
        return {};
    const auto ini = n + 4;
    const auto fin = linea.find_first_of(" ;", ini);
    return linea.substr(ini, fin == std::string::npos ? std::string::npos : fin - ini);
}

// The metric line with its code replaced.
std::string conCodigo(const std::string& linea, int codigo) {
    const auto pc = linea.find(';');
    return "C " + std::to_string(codigo) + " " + linea.substr(pc);
}

bool generar(const std::filesystem::path& origen, const std::filesystem::path& destino,
             const Fuente& f) {
    std::ifstream ent(origen, std::ios::binary);
    if (!ent) {
        std::cerr << "generador_afm: cannot read " << origen << "\n";
        return false;
    }
    std::vector<std::string> cabecera, metricas, resto;
    bool propia = false;
    int fase = 0; // 0 header, 1 char metrics, 2 the rest
    for (std::string l; std::getline(ent, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (fase == 0) {
            if (empieza(l, "StartCharMetrics")) {
                fase = 1;
                continue;
            }
            if (empieza(l, "EncodingScheme") && l.find("FontSpecific") != std::string::npos)
                propia = true;
            cabecera.push_back(l);
        } else if (fase == 1) {
            if (empieza(l, "EndCharMetrics")) {
                fase = 2;
                resto.push_back(l);
                continue;
            }
            metricas.push_back(l);
        } else {
            resto.push_back(l);
        }
    }
    if (fase != 2) {
        std::cerr << "generador_afm: no character metrics in " << origen << "\n";
        return false;
    }

    std::vector<std::pair<int, std::string>> salida; // code, line
    std::vector<std::string> sinCodigo;
    if (propia) {
        for (const auto& l : metricas) {
            int c = -1;
            if (std::sscanf(l.c_str(), "C %d", &c) == 1 && c >= 0)
                salida.emplace_back(c, l);
            else
                sinCodigo.push_back(conCodigo(l, -1));
        }
    } else {
        std::map<std::string, std::vector<int>> codigos;
        for (int c = 32; c < 256; ++c)
            if (*kWinAnsi[c - 32])
                codigos[kWinAnsi[c - 32]].push_back(c);
        for (const auto& l : metricas) {
            const auto it = codigos.find(nombreGlifo(l));
            if (it == codigos.end()) {
                sinCodigo.push_back(conCodigo(l, -1));
                continue;
            }
            for (int c : it->second)
                salida.emplace_back(c, conCodigo(l, c));
            codigos.erase(it);
        }
        for (const auto& [nombre, cs] : codigos)
            std::cerr << "generador_afm: " << f.origen << " has no glyph " << nombre << "\n";
    }
    std::stable_sort(salida.begin(), salida.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::ofstream sal(destino, std::ios::binary | std::ios::trunc);
    for (const auto& l : cabecera) {
        if (empieza(l, "FontName "))
            sal << "FontName " << f.base << "\n";
        else if (empieza(l, "EncodingScheme ") && !propia)
            sal << "EncodingScheme WinAnsiEncoding\n";
        else
            sal << l << "\n";
        if (empieza(l, "StartFontMetrics"))
            sal << "Comment Metrics of " << f.origen << " from the URW base 35 fonts, "
                << (propia ? "codes as in the font" : "re-numbered into WinAnsiEncoding")
                << ".\nComment Licence: AGPL-3 with font exception (URW)++ Design & "
                   "Development; see the fonts-urw-base35 copyright.\n";
    }
    sal << "StartCharMetrics " << salida.size() + sinCodigo.size() << "\n";
    for (const auto& [c, l] : salida)
        sal << l << "\n";
    for (const auto& l : sinCodigo)
        sal << l << "\n";
    for (const auto& l : resto)
        sal << l << "\n";
    sal.close();
    if (!sal) {
        std::cerr << "generador_afm: cannot write " << destino << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "use: generador_afm <URW afm folder> <output folder>\n";
        return 2;
    }
    const std::filesystem::path origen = argv[1], destino = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(destino, ec);
    bool bien = true;
    for (const auto& f : kFuentes)
        bien = generar(origen / (std::string(f.origen) + ".afm"),
                       destino / (std::string(f.base) + ".afm"), f) &&
               bien;
    return bien ? 0 : 1;
}
